// The iCalendar export, read back by libical alone: every event's occurrences as libical's own recurrence
// iterator expands them (with EXDATE and RECURRENCE-ID applied here as RFC 5545 says) must be exactly the
// occurrences Calmora shows for the same year. Nothing of Calmora's recurrence code reads the file.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <libical/ical.h>

#include "domain/document/envelope.h"
#include "domain/export/ics_export.h"
#include "domain/planner/recurrence.h"
#include "tests/support/sample_document.h"

namespace calmora::domain {
namespace {

// (date, start minute, duration in minutes, title) of one occurrence.
using Occurrence = std::tuple<std::string, int, double, std::string>;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

std::string dateKey(const icaltimetype& t) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", t.year, t.month, t.day);
    return out;
}

Occurrence occurrenceOf(const icaltimetype& start, const icaldurationtype& duration, const char* title) {
    return {dateKey(start), start.hour * 60 + start.minute, icaldurationtype_as_int(duration) / 60.0,
            title ? title : ""};
}

bool sameTime(const icaltimetype& a, const icaltimetype& b) {
    return icaltime_compare(a, b) == 0;
}

// Every occurrence in [from, to] of the calendar text, as another calendar program would see it.
std::vector<Occurrence> libicalOccurrences(const std::string& text, const std::string& from,
                                           const std::string& to) {
    Component calendar(icalparser_parse_string(text.c_str()));
    EXPECT_TRUE(calendar) << "libical cannot parse the export";
    if (!calendar)
        return {};
    EXPECT_EQ(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);

    std::map<std::string, icalcomponent*> masters;
    std::multimap<std::string, icalcomponent*> overrides;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const std::string uid = icalcomponent_get_uid(e);
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            overrides.emplace(uid, e);
        else
            EXPECT_TRUE(masters.emplace(uid, e).second) << "two events with UID " << uid;
    }

    std::vector<Occurrence> out;
    auto keep = [&](const icaltimetype& start, const icaldurationtype& duration, const char* title) {
        const std::string key = dateKey(start);
        EXPECT_TRUE(start.zone == nullptr && !start.is_date) << "not a floating date-time on " << key;
        if (key >= from && key <= to)
            out.push_back(occurrenceOf(start, duration, title));
    };
    const auto durationOf = [](icalcomponent* e) {
        icalproperty* p = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY);
        EXPECT_TRUE(p) << "an event without DURATION";
        return p ? icalproperty_get_duration(p) : icaldurationtype_null_duration();
    };

    for (const auto& [uid, master] : masters) {
        const icaltimetype start = icalcomponent_get_dtstart(master);
        const icaldurationtype duration = durationOf(master);
        const char* title = icalcomponent_get_summary(master);
        icalproperty* rrule = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY);
        if (!rrule) {
            keep(start, duration, title);
            continue;
        }
        std::vector<icaltimetype> removed;
        for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY))
            removed.push_back(icalproperty_get_exdate(p));
        const auto [first, last] = overrides.equal_range(uid);
        for (auto it = first; it != last; ++it)
            removed.push_back(icalcomponent_get_recurrenceid(it->second));

        // The set of instances: DTSTART itself, then what the rule gives, up to the end of the range.
        std::vector<icaltimetype> instances{start};
        icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        EXPECT_TRUE(iterator) << "libical refuses the rule of " << uid;
        for (icaltimetype t = iterator ? icalrecur_iterator_next(iterator) : icaltime_null_time();
             !icaltime_is_null_time(t) && dateKey(t) <= to; t = icalrecur_iterator_next(iterator))
            if (!sameTime(t, start))
                instances.push_back(t);
        icalrecur_iterator_free(iterator);
        for (const auto& t : instances)
            if (std::none_of(removed.begin(), removed.end(), [&](const auto& r) { return sameTime(r, t); }))
                keep(t, duration, title);
    }
    for (const auto& [uid, instance] : overrides) {
        EXPECT_TRUE(masters.contains(uid)) << "an instance without its series: " << uid;
        keep(icalcomponent_get_dtstart(instance), durationOf(instance), icalcomponent_get_summary(instance));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The format has one line break: a title's CRLF or CR is the same break written as LF.
std::string withLineFeeds(std::string text) {
    for (std::size_t i = 0; (i = text.find('\r', i)) != std::string::npos;)
        if (i + 1 < text.size() && text[i + 1] == '\n')
            text.erase(i, 1);
        else
            text[i] = '\n';
    return text;
}

std::vector<Occurrence> calmoraOccurrences(const AppData& data, const std::string& from,
                                           const std::string& to, bool withFocus) {
    std::vector<Occurrence> out;
    for (const auto& o : domain::expandEvents(data.events, from, to))
        if (withFocus || o.event->type != EventType::Focus)
            out.emplace_back(o.date, *domain::toMinutes(o.event->start), o.event->duration,
                             withLineFeeds(o.event->title));
    std::sort(out.begin(), out.end());
    return out;
}

// The first differences, readable, instead of two vectors of thousands of entries.
std::string difference(const std::vector<Occurrence>& expected, const std::vector<Occurrence>& actual) {
    std::vector<Occurrence> missing, extra;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(missing));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::string text;
    auto list = [&](const char* what, const std::vector<Occurrence>& items) {
        for (std::size_t i = 0; i < std::min<std::size_t>(items.size(), 5); ++i) {
            const auto& [date, minute, duration, title] = items[i];
            text += std::string(what) + date + " " + std::to_string(minute) + " +" +
                    std::to_string(duration) + " " + title + "\n";
        }
    };
    list("only in Calmora: ", missing);
    list("only in the file: ", extra);
    return text;
}

AppData dataOf(const Json& document) {
    auto envelope = validateEnvelope(document);
    EXPECT_TRUE(envelope) << envelope.error();
    return envelope ? envelope->data.appData : AppData{};
}

struct Window {
    const char* from;
    const char* to;
};

TEST(IcsExport, LibicalExpandsExactlyTheOccurrencesCalmoraShows) {
    const AppData data = dataOf(calmora::testing::sample_series_document(2000, "ics"));
    // A calendar year, and a year that begins with series under way and holds February's end.
    for (const Window w : {Window{"2026-01-01", "2026-12-31"}, Window{"2026-06-15", "2027-06-14"}})
        for (const bool withFocus : {false, true}) {
            SCOPED_TRACE(std::string(w.from) +
                         (withFocus ? " with focus records" : " without focus records"));
            const std::string text = exportCalendar(data, "2026-12-16T07:00:00.000Z", {withFocus});
            const auto expected = calmoraOccurrences(data, w.from, w.to, withFocus);
            const auto actual = libicalOccurrences(text, w.from, w.to);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(expected == actual) << difference(expected, actual);
        }
}

Json event(std::string id, std::string date, Json recurrence = nullptr) {
    Json e = {{"id", std::move(id)}, {"date", std::move(date)}, {"start", "07:45"}, {"duration", 50},
              {"title", "Swim"},     {"type", "health"},        {"note", ""}};
    if (!recurrence.is_null())
        e["recurrence"] = std::move(recurrence);
    return e;
}

Json documentWith(Json events) {
    Json doc = calmora::testing::sample_document(0, "ics");
    doc["data"]["appData"]["events"] = std::move(events);
    return doc;
}

// Month ends through a leap year, and the detached occurrences that cannot replace an occurrence of
// their series (it ends before it begins, or the day is not one it gives, or it was never excluded).
TEST(IcsExport, MonthEndsAndStrayDetachedOccurrencesThroughALeapYear) {
    Json events = Json::array();
    for (const char* date : {"2027-01-29", "2027-01-30", "2027-01-31", "2027-03-31"})
        for (const bool fallback : {true, false})
            events.push_back(event(std::string(date) + (fallback ? "-fallback" : "-plain"), date,
                                   {{"frequency", "monthly"}, {"monthEndFallback", fallback}}));
    events.push_back(event("never", "2027-06-01", {{"frequency", "daily"}, {"endsBefore", "2027-06-01"}}));
    Json orphan = event("orphan", "2027-06-03");
    orphan["recurrenceSourceId"] = "never";
    orphan["recurrenceOriginalDate"] = "2027-06-02";
    events.push_back(orphan);
    events.push_back(
        event("weekly", "2027-06-07", {{"frequency", "weekly"}, {"excludedDates", {"2027-06-21"}}}));
    for (const auto& [id, original] :
         {std::pair{"off-rule", "2027-06-15"}, std::pair{"not-excluded", "2027-06-14"},
          std::pair{"claimed", "2027-06-21"}, std::pair{"second", "2027-06-21"}}) {
        Json d = event(id, "2027-06-16");
        d["recurrenceSourceId"] = "weekly";
        d["recurrenceOriginalDate"] = original;
        events.push_back(d);
    }
    // Ids a hand-made document gives twice: Calmora shows every one of these events.
    events.push_back(event("weekly", "2027-07-01"));
    events.push_back(event("weekly", "2027-07-02", {{"frequency", "monthly"}}));
    const AppData data = dataOf(documentWith(events));
    const std::string text = exportCalendar(data, "2026-12-16T07:00:00.000Z", {});
    const auto expected = calmoraOccurrences(data, "2027-01-01", "2028-12-31", false);
    const auto actual = libicalOccurrences(text, "2027-01-01", "2028-12-31");
    EXPECT_TRUE(expected == actual) << difference(expected, actual) << text;

    // Only the detached occurrence that stands for an excluded day of its series is that series' instance;
    // the others are events of their own.
    Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_TRUE(calendar);
    std::vector<std::string> instances, uids;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        uids.push_back(icalcomponent_get_uid(e));
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            instances.push_back(uids.back() + " " +
                                icaltime_as_ical_string(icalcomponent_get_recurrenceid(e)));
    }
    EXPECT_EQ(instances, std::vector<std::string>{"weekly 20270621T074500"});
    for (const char* id : {"orphan", "off-rule", "not-excluded", "second"})
        EXPECT_NE(std::find(uids.begin(), uids.end(), id), uids.end()) << id;
    EXPECT_EQ(std::find(uids.begin(), uids.end(), "never"), uids.end());
}

// The rule as written. A day-31 series with the month-end fallback is every month's last day, in the one
// form that programs without BYSETPOS also read (a terminal calendar expanded 28,29,30,31;BYSETPOS=-1 to
// four days a month); days 29 and 30 have no such form and keep BYSETPOS.
TEST(IcsExport, MonthlyRulesAsWritten) {
    struct Case {
        const char* date;
        bool fallback;
        const char* rule;
    };
    const Case cases[] = {
        {"2027-01-31", true, "FREQ=MONTHLY;BYMONTHDAY=-1"},
        {"2027-03-31", true, "FREQ=MONTHLY;BYMONTHDAY=-1"},
        {"2027-01-30", true, "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1"},
        {"2027-01-29", true, "FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"},
        {"2027-01-28", true, "FREQ=MONTHLY;BYMONTHDAY=28"},
        {"2027-01-31", false, "FREQ=MONTHLY;BYMONTHDAY=31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.fallback ? " with the fallback" : ""));
        const AppData data = dataOf(documentWith(
            Json::array({event("m", c.date, {{"frequency", "monthly"}, {"monthEndFallback", c.fallback}})})));
        const std::string text = exportCalendar(data, "2026-12-16T07:00:00.000Z", {});
        EXPECT_NE(text.find("\r\nRRULE:" + std::string(c.rule) + "\r\n"), std::string::npos) << text;
    }
}

TEST(IcsExport, TextsSurviveEscapingAndFolding) {
    const std::string texts[] = {
        "Rent, water; power \\ paid \\n not a line break",
        "Line one\nline two\n\nline four",
        "Pasted\r\nlines\rof text",
        "Walk 🌳 by the river 🙂👨‍👩‍👧",
        "晚饭后散步，然后读书；不看手机。晚饭后散步，然后读书；不看手机。晚饭后散步，然后读书；不看手机。",
        std::string(200, 'x') + "é" + std::string(3, 'y') + "中文",
        "Quote \"this\" and ;;,, twice: a:b",
    };
    Json events = Json::array();
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        Json e = event("text-" + std::to_string(i), "2027-02-01");
        e["title"] = texts[i];
        e["note"] = texts[(i + 1) % std::size(texts)];
        events.push_back(e);
    }
    const std::string text = exportCalendar(dataOf(documentWith(events)), "2026-12-16T07:00:00.000Z", {});
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        EXPECT_LE(end - start, 75u) << "a line longer than 75 octets: " << text.substr(start, end - start);
        // Folding splits between characters, never inside one's UTF-8 bytes.
        if (text[start] == ' ' && start + 1 < end) {
            EXPECT_NE(static_cast<unsigned char>(text[start + 1]) & 0xC0, 0x80)
                << text.substr(start, end - start);
        }
    }

    Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_TRUE(calendar);
    std::size_t i = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT), ++i) {
        ASSERT_LT(i, std::size(texts));
        EXPECT_EQ(icalcomponent_get_summary(e), withLineFeeds(texts[i]));
        EXPECT_EQ(icalcomponent_get_description(e), withLineFeeds(texts[(i + 1) % std::size(texts)]));
    }
    EXPECT_EQ(i, std::size(texts));
}

// Control characters the format does not allow are left out; the tab and line breaks stay, and a NUL
// does not cut the rest of the text off.
TEST(IcsExport, ControlCharactersAreLeftOut) {
    Json e = event("controls", "2027-02-01");
    e["title"] = std::string("Bell\a esc\x1b[31m\ttab\0after nul\x7f", 29);
    e["note"] = "one\x01\r\ntwo";
    const std::string text =
        exportCalendar(dataOf(documentWith(Json::array({e}))), "2026-12-16T07:00:00.000Z", {});
    for (const unsigned char c : text)
        EXPECT_TRUE(c >= 0x20 ? c != 0x7F : c == '\t' || c == '\r' || c == '\n') << int(c);
    Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_TRUE(calendar);
    icalcomponent* exported = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    ASSERT_TRUE(exported);
    EXPECT_EQ(std::string(icalcomponent_get_summary(exported)), "Bell esc[31m\ttabafter nul");
    EXPECT_EQ(std::string(icalcomponent_get_description(exported)), "one\ntwo");
}

// Every four-digit year a document may hold is written as it is: libical's own constructors turned the
// years after 3000 into 00000000T000000 and dropped DTSTAMP's Z. A start of 24:00 on the last day there
// is would be in year 10000, which the format cannot say: that event is left out, as unreadable ones are.
TEST(IcsExport, DatesAtTheEdgesOfTheFourDigitYears) {
    Json late = event("late", "9999-12-31");
    late["start"] = "23:15";
    Json midnight = event("midnight", "9999-12-31");
    midnight["start"] = "24:00";
    Json series = event("series", "5000-03-01",
                        {{"frequency", "weekly"}, {"excludedDates", {"5000-03-15", "5000-03-22"}}});
    Json detached = event("detached", "5000-03-16");
    detached["recurrenceSourceId"] = "series";
    detached["recurrenceOriginalDate"] = "5000-03-15";
    const Json events = Json::array({event("first", "0000-01-01"), late, midnight, series, detached});
    const std::string text = exportCalendar(dataOf(documentWith(events)), "9999-12-31T23:59:58.000Z", {});

    EXPECT_EQ(text.find("00000000T"), std::string::npos) << text;
    EXPECT_EQ(text.find("UID:midnight"), std::string::npos) << text;
    for (const char* line : {"DTSTAMP:99991231T235958Z", "DTSTART:00000101T074500", "DTSTART:99991231T231500",
                             "DTSTART:50000301T074500", "EXDATE:50000322T074500",
                             "RECURRENCE-ID:50000315T074500", "DTSTART:50000316T074500"})
        EXPECT_NE(text.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line << "\n" << text;

    Component calendar(icalparser_parse_string(text.c_str()));
    ASSERT_TRUE(calendar);
    std::vector<std::string> starts;
    for (icalcomponent* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        EXPECT_EQ(icalcomponent_get_dtstamp(e).year, 9999);
        EXPECT_TRUE(icaltime_is_utc(icalcomponent_get_dtstamp(e)));
        starts.push_back(dateKey(icalcomponent_get_dtstart(e)));
    }
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, (std::vector<std::string>{"0000-01-01", "5000-03-01", "5000-03-16", "9999-12-31"}));
}

// What leaves and what does not: focus records only when asked, never a project or a priority, and the
// same text for the same document.
TEST(IcsExport, LeavesOutWhatIsNotAsked) {
    Json events = Json::array({event("life", "2027-02-01"), event("focus", "2027-02-01")});
    events[1]["type"] = "focus";
    events[0]["projectId"] = "11111111-2222-4333-8444-555555555555";
    Json doc = documentWith(events);
    doc["data"]["appData"]["priorities"] =
        Json::array({{{"weekStart", "2027-02-01"}, {"title", "Ship the garden plan"}, {"completed", false}}});
    const AppData data = dataOf(doc);

    const std::string without = exportCalendar(data, "2026-12-16T07:00:00.000Z", {});
    const std::string with = exportCalendar(data, "2026-12-16T07:00:00.000Z", {true});
    EXPECT_EQ(without.find("UID:focus"), std::string::npos);
    EXPECT_NE(with.find("UID:focus"), std::string::npos);
    for (const std::string& text : {without, with}) {
        EXPECT_NE(text.find("UID:life"), std::string::npos);
        EXPECT_NE(text.find("DTSTAMP:20261216T070000Z"), std::string::npos);
        EXPECT_EQ(text.find("Calm writing"), std::string::npos);
        EXPECT_EQ(text.find("garden plan"), std::string::npos);
        EXPECT_EQ(text.find("11111111-2222"), std::string::npos);
    }
    EXPECT_EQ(without, exportCalendar(data, "2026-12-16T07:00:00.000Z", {}));
}

} // namespace
} // namespace calmora::domain
