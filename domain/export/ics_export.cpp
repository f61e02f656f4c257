// The iCalendar export (see ics_export.h), built and printed with libical.
#include "domain/export/ics_export.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <libical/ical.h>

#include "domain/planner/recurrence.h"
#include "domain/time/dates.h"
#include "domain/time/local_time.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

constexpr int kMinutesPerDay = 24 * 60;

// A floating date-time: no zone, the wall-clock time wherever the reader is. A start of 24:00 is the
// next day's midnight, the only way the format can say it.
icaltimetype floatingTime(local_days day, int minute) {
    day += days{minute / kMinutesPerDay};
    minute %= kMinutesPerDay;
    const year_month_day ymd{day};
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = minute / 60;
    t.minute = minute % 60;
    return t;
}

// The document's save instant in UTC; the epoch for a text that is not an instant, so that the stamp
// stays stable either way.
icaltimetype stampOf(std::string_view savedAt) {
    const sys_seconds instant = floor<seconds>(parseDateTime(savedAt).value_or(Instant{}));
    const sys_days day = floor<days>(instant);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> clock{instant - day};
    icaltimetype t = icaltime_null_time();
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(clock.hours().count());
    t.minute = static_cast<int>(clock.minutes().count());
    t.second = static_cast<int>(clock.seconds().count());
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// A date-time line. libical's typed constructors turn a year after 3000 into 00000000T000000 (and drop
// the Z of a UTC time), while its text of a time is right for every four-digit year, and a date-time has
// nothing to escape or fold: the line is the property's name and that text. None for a time past the
// four-digit years (a start of 24:00 on 9999-12-31), which no reader takes.
void appendTime(std::string& out, std::string_view name, icaltimetype t) {
    if (t.year > 9999)
        return;
    char* text = icaltime_as_ical_string_r(t);
    out += name;
    out += ':';
    out += text;
    out += "\r\n";
    icalmemory_free_buffer(text);
}

icaldurationtype durationOf(double minutes) {
    const double seconds = std::clamp(std::round(minutes * 60), 0.0, static_cast<double>(INT_MAX));
    return icaldurationtype_from_int(static_cast<int>(seconds));
}

// An event that is shown at all: a readable date and start, and its kind shown (a focus record only
// when asked for; a record that is both series and detached occurrence never).
struct Placed {
    local_days date;
    int minute = 0;
};

std::optional<Placed> placed(const CalendarEvent& e, const CalendarExportOptions& options) {
    if (e.type == EventType::Focus && !options.includeFocusRecords)
        return std::nullopt;
    if (e.recurrence && e.recurrenceSourceId)
        return std::nullopt;
    const auto date = domain::parseDateKey(e.date);
    const auto minute = domain::toMinutes(e.start);
    if (!date || !minute || floatingTime(*date, *minute).year > 9999)
        return std::nullopt;
    return Placed{*date, *minute};
}

// The last day a series gives an occurrence on; none when it ends before it begins or its end cannot
// be read (Calmora shows nothing of it then), and the far future for a series without end.
std::optional<local_days> lastDayOf(const CalendarEvent& series, local_days first) {
    if (!series.recurrence->endsBefore)
        return local_days::max();
    const auto end = domain::parseDateKey(*series.recurrence->endsBefore);
    if (!end || *end - days{1} < first)
        return std::nullopt;
    return *end - days{1};
}

struct Series {
    std::size_t index;
    Placed at;
    local_days last;
    // The excluded days that a detached occurrence stands in for: no EXDATE, an override instead.
    std::vector<local_days> replaced;
    std::vector<std::size_t> overrides;
};

// The format knows one line break, written "\n"; a carriage return (pasted CRLF text, or a lone CR)
// would be dropped by the writer and join two lines, so it becomes that line break. Other control
// characters but the tab (ESC, BEL, NUL, DEL) are not allowed in its text at all, and a NUL would
// cut the text short on its way through libical: they are left out.
bool isCalendarText(const std::string& text) {
    return std::ranges::all_of(text, [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n';
    });
}

// The text as the format takes it, as a C string: `text` itself when it needs no change (almost every
// title and note), else written into `scratch`.
const char* calendarText(const std::string& text, std::string& scratch) {
    if (isCalendarText(text))
        return text.c_str();
    scratch.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n')
                scratch += '\n';
        } else if (c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n') {
            scratch += static_cast<char>(c);
        }
    }
    return scratch.c_str();
}

// libical's printed form of a component, which is then freed.
void appendPrinted(std::string& out, Component component) {
    char* text = icalcomponent_as_ical_string_r(component.get());
    if (text)
        out += text;
    icalmemory_free_buffer(text);
}

struct PropertyFree {
    void operator()(icalproperty* p) const { icalproperty_free(p); }
};
using Property = std::unique_ptr<icalproperty, PropertyFree>;

// libical's printed form of a property: its lines, folded and escaped.
void appendPrinted(std::string& out, icalproperty* property) {
    char* text = icalproperty_as_ical_string_r(property);
    if (text)
        out += text;
    icalmemory_free_buffer(text);
}

std::string printed(icalproperty* property) {
    std::string text;
    appendPrinted(text, Property(property).get());
    return text;
}

// Writes events as the lines libical prints for a VEVENT component holding their properties, without
// building one: a tree of new properties built, printed and freed for each of ten thousand events was
// most of the export's time, spent in the allocator. The lines many events share (the stamp, the category
// of each kind, each duration) are printed once; the others by one property of each kind, given each
// event's value in turn.
class EventWriter {
  public:
    EventWriter(std::string& out, icaltimetype stamp) : out_(out) { appendTime(stamp_, "DTSTAMP", stamp); }

    // An event's lines up to the series' or instance's own; end() closes it.
    void begin(const CalendarEvent& e, const std::string& uid, Placed at) {
        out_ += "BEGIN:VEVENT\r\n";
        icalproperty_set_uid(uid_.get(), uid.c_str());
        appendPrinted(out_, uid_.get());
        out_ += stamp_;
        appendTime(out_, "DTSTART", floatingTime(at.date, at.minute));
        out_ += durationLine(e.duration);
        icalproperty_set_summary(summary_.get(), calendarText(e.title, scratch_));
        appendPrinted(out_, summary_.get());
        if (!e.note.empty()) {
            icalproperty_set_description(description_.get(), calendarText(e.note, scratch_));
            appendPrinted(out_, description_.get());
        }
        out_ += categoryLine(e.type);
    }
    void rule(const icalrecurrencetype& r) {
        icalproperty_set_rrule(rule_.get(), r);
        appendPrinted(out_, rule_.get());
    }
    void time(std::string_view name, icaltimetype t) { appendTime(out_, name, t); }
    void end() { out_ += "END:VEVENT\r\n"; }

  private:
    const std::string& durationLine(double minutes) {
        const icaldurationtype d = durationOf(minutes);
        const int seconds = icaldurationtype_as_int(d);
        auto [it, added] = durations_.try_emplace(seconds);
        if (added)
            it->second = printed(icalproperty_new_duration(d));
        return it->second;
    }
    const std::string& categoryLine(EventType type) {
        std::string& line = categories_[static_cast<std::size_t>(type)];
        if (line.empty())
            line = printed(icalproperty_new_categories(std::string(toString(type)).c_str()));
        return line;
    }

    std::string& out_;
    std::string stamp_;
    std::unordered_map<int, std::string> durations_;
    std::array<std::string, 4> categories_;
    Property uid_{icalproperty_new(ICAL_UID_PROPERTY)};
    Property summary_{icalproperty_new(ICAL_SUMMARY_PROPERTY)};
    Property description_{icalproperty_new(ICAL_DESCRIPTION_PROPERTY)};
    Property rule_{icalproperty_new(ICAL_RRULE_PROPERTY)};
    std::string scratch_;
};

icalrecurrencetype ruleOf(const Recurrence& rule, const Series& s) {
    icalrecurrencetype r;
    icalrecurrencetype_clear(&r);
    r.interval = 1;
    switch (rule.frequency) {
    case Frequency::Daily:
        r.freq = ICAL_DAILY_RECURRENCE;
        break;
    case Frequency::Weekly:
        r.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case Frequency::Monthly: {
        r.freq = ICAL_MONTHLY_RECURRENCE;
        const auto day = static_cast<short>(static_cast<unsigned>(year_month_day{s.at.date}.day()));
        if (rule.monthEndFallback.value_or(false) && day == 31) {
            // Every month's last day. Written as the last day rather than as the last of 28..31, which
            // calendar programs without BYSETPOS expand to four days a month.
            r.by_month_day[0] = -1;
            r.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        } else if (rule.monthEndFallback.value_or(false) && day > 28) {
            // The last existing day up to the series' day: of the days 28..day a month has, the last one
            // (28,29,30 for day 30 keeps the 30th and falls back to February's end; 28,29 for day 29 only
            // touches February). Only programs that read BYSETPOS get this right; no simpler form says it.
            short i = 0;
            for (short d = 28; d <= day; ++d)
                r.by_month_day[i++] = d;
            r.by_month_day[i] = ICAL_RECURRENCE_ARRAY_MAX;
            r.by_set_pos[0] = -1;
            r.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
        } else {
            // The plain day: months without it are skipped.
            r.by_month_day[0] = day;
            r.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        }
        break;
    }
    }
    if (s.last != local_days::max())
        r.until = floatingTime(s.last, s.at.minute);
    return r;
}

std::vector<local_days> exclusionsOf(const Recurrence& rule, const std::vector<local_days>& replaced) {
    std::vector<local_days> out;
    if (rule.excludedDates)
        for (const auto& key : *rule.excludedDates)
            if (const auto d = domain::parseDateKey(key); d && !std::ranges::binary_search(replaced, *d))
                out.push_back(*d);
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool isExcluded(const Recurrence& rule, local_days day) {
    if (rule.excludedDates)
        for (const auto& key : *rule.excludedDates)
            if (domain::parseDateKey(key) == day)
                return true;
    return false;
}

} // namespace

std::string exportCalendar(const AppData& data, std::string_view savedAt,
                           const CalendarExportOptions& options) {
    const EventList& events = data.events;
    const icaltimetype stamp = stampOf(savedAt);

    // The series that give occurrences, by id (the first of an id, as every lookup by id does).
    std::vector<Series> series;
    std::unordered_map<std::string_view, std::size_t> seriesById;
    std::vector<std::optional<Placed>> shown(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events[i];
        shown[i] = placed(e, options);
        if (!shown[i] || !e.isSeries())
            continue;
        const auto last = lastDayOf(e, shown[i]->date);
        if (!last) {
            shown[i].reset();
            continue;
        }
        if (seriesById.try_emplace(e.id, series.size()).second)
            series.push_back(Series{i, *shown[i], *last, {}, {}});
    }

    // A detached occurrence replaces its series' occurrence (RECURRENCE-ID) when it stands for a day the
    // series gives and has excluded for it, as a detached edit leaves it; otherwise Calmora shows both or
    // the series alone, and the occurrence is an event of its own.
    std::vector<bool> isOverride(events.size(), false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events[i];
        if (!shown[i] || !e.recurrenceSourceId || e.recurrence)
            continue;
        const auto it = seriesById.find(*e.recurrenceSourceId);
        if (it == seriesById.end())
            continue;
        Series& s = series[it->second];
        const CalendarEvent& master = events[s.index];
        const auto original = domain::parseDateKey(e.recurrenceOriginalDate.value_or(e.date));
        if (!original || *original < s.at.date || *original > s.last ||
            !domain::occursOn(master, domain::toDateKey(*original)) ||
            !isExcluded(*master.recurrence, *original) || std::ranges::binary_search(s.replaced, *original) ||
            floatingTime(*original, s.at.minute).year > 9999)
            continue;
        s.replaced.insert(std::ranges::upper_bound(s.replaced, *original), *original);
        s.overrides.push_back(i);
        isOverride[i] = true;
    }

    // The calendar's own lines, with the events written before its end: one tree of ten thousand events
    // would be built, printed and freed at once, mostly time spent in the allocator.
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(
        calendar.get(),
        icalproperty_new_prodid(("-//Calmora//Calmora " + std::string(APP_VERSION) + "//EN").c_str()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    std::string out;
    appendPrinted(out, std::move(calendar));
    constexpr std::string_view kEnd = "END:VCALENDAR\r\n";
    const bool ended = out.ends_with(kEnd);
    if (ended)
        out.resize(out.size() - kEnd.size());

    // Every shown event is a calendar event of its own with a UID of its own: a hand-made document may
    // give two events one id, and Calmora shows both. The ids are the events' own; only the few made up
    // for a repeated id are kept here.
    std::unordered_set<std::string_view> uids;
    uids.reserve(events.size());
    std::deque<std::string> madeUp;
    auto uniqueUid = [&](const CalendarEvent& e, std::size_t i) -> const std::string& {
        if (uids.insert(e.id).second)
            return e.id;
        for (int n = 0;; ++n) {
            std::string uid = e.id + '-' + std::to_string(i);
            if (n)
                uid += '-' + std::to_string(n);
            if (!uids.contains(uid)) {
                uids.insert(madeUp.emplace_back(std::move(uid)));
                return madeUp.back();
            }
        }
    };
    EventWriter writer(out, stamp);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events[i];
        if (!shown[i] || isOverride[i])
            continue;
        const std::string& uid = uniqueUid(e, i);
        if (!e.isSeries()) {
            writer.begin(e, uid, *shown[i]);
            writer.end();
            continue;
        }
        const auto it = seriesById.find(e.id);
        Series own{i, *shown[i], *lastDayOf(e, shown[i]->date), {}, {}};
        // Detached occurrences belong to the first series of an id, as every lookup by id finds it.
        const Series& s = series[it->second].index == i ? series[it->second] : own;
        writer.begin(e, uid, s.at);
        writer.rule(ruleOf(*e.recurrence, s));
        for (const local_days day : exclusionsOf(*e.recurrence, s.replaced))
            writer.time("EXDATE", floatingTime(day, s.at.minute));
        writer.end();
        for (const std::size_t k : s.overrides) {
            const CalendarEvent& detached = events[k];
            writer.begin(detached, uid, *shown[k]);
            const auto original =
                *domain::parseDateKey(detached.recurrenceOriginalDate.value_or(detached.date));
            writer.time("RECURRENCE-ID", floatingTime(original, s.at.minute));
            writer.end();
        }
    }
    if (ended)
        out += kEnd;
    return out;
}

} // namespace calmora::domain
