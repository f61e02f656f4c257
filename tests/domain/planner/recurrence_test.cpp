// Occurrences of series and scoped changes to a series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "domain/planner/calendar_edges.h"
#include "domain/planner/recurrence.h"
#include "tests/domain/planner/event_builders.h"

namespace calmora::domain {
namespace {

using test::detached;
using test::event;
using test::series;

// Collects the dates of the occurrences, in the order expansion returned them.
std::vector<std::string> dates(const std::vector<EventOccurrence>& occurrences) {
    std::vector<std::string> out;
    for (const auto& o : occurrences)
        out.push_back(o.date);
    return out;
}

// Collects occurrence ids; for a series these take the form "<series id>@<date>".
std::vector<std::string> ids(const std::vector<EventOccurrence>& occurrences) {
    std::vector<std::string> out;
    for (const auto& o : occurrences)
        out.push_back(o.id());
    return out;
}

// Collects the stored ids of a list, without expanding any series.
std::vector<std::string> ids(const EventList& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.id);
    return out;
}

// Events whose dates and starts collide often, `count` of them over the first `days` days of March 2025,
// with a daily series beside every eighth; ids repeat in a shuffled order.
std::vector<CalendarEvent> collidingEvents(int count, int days) {
    std::vector<CalendarEvent> list;
    // "09:00" appears twice among the five starts, so collisions on date and start are common and
    // the order has to fall back on ids.
    const char* starts[] = {"09:00", "09:00", "10:30", "23:45", "00:00"};
    for (int i = 0; i < count; ++i) {
        char date[11];
        std::snprintf(date, sizeof date, "2025-03-%02d", 1 + i % days);
        // Multiplying by 7 modulo count scatters the ids, so list order and id order differ.
        list.push_back(event("e" + std::to_string(i * 7 % count), date, starts[i % 5]));
        // Every eighth index adds a daily series starting before March, so it has an occurrence on
        // every day of any March range.
        if (i % 8 == 0)
            list.push_back(series("s" + std::to_string(i), "2025-02-20", Frequency::Daily, starts[i % 5]));
    }
    return list;
}

struct SeriesCase {
    const char* name;
    CalendarEvent series;
    const char* from;
    const char* to;
    std::vector<std::string> expected;
};

// Builds monthly series "m" from the given date. Month-end fallback is turned on only when asked.
CalendarEvent monthly(const char* date, bool fallback) {
    auto s = series("m", date, Frequency::Monthly);
    if (fallback)
        s.recurrence->monthEndFallback = true;
    return s;
}

// Empty exclusions leave the builder's list as it was, while the end is always overwritten, even
// with none.
CalendarEvent withRule(CalendarEvent s, std::vector<std::string> excluded,
                       std::optional<std::string> endsBefore) {
    if (!excluded.empty())
        s.recurrence->excludedDates = std::move(excluded);
    s.recurrence->endsBefore = std::move(endsBefore);
    return s;
}

class SeriesOccurrences : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesOccurrences, FallOnTheExpectedDates) {
    const auto& c = GetParam();
    // Expansion must give exactly the expected dates. Each of those dates must also pass occursOn,
    // so the two paths agree.
    EXPECT_EQ(dates(expandEvents(EventList{c.series}, c.from, c.to)), c.expected);
    for (const auto& d : c.expected)
        EXPECT_TRUE(occursOn(c.series, d)) << d;
}

// With fallback, a 31st start falls on the last day of shorter months; without it, those months
// are skipped. A 30th start gives 28 February but 30 March, not the 31st. A start on 29 February
// 2024 skips February 2025 without fallback and takes the 28th with it. The end date is exclusive,
// duplicate and unreadable exclusions are tolerated, and daily dates pass through a clock change.
const SeriesCase kSeriesCases[] = {
    {"MonthEndWithFallback",
     monthly("2025-01-31", true),
     "2025-01-01",
     "2025-05-31",
     {"2025-01-31", "2025-02-28", "2025-03-31", "2025-04-30", "2025-05-31"}},
    {"MonthEndWithoutFallback",
     monthly("2025-01-31", false),
     "2025-01-01",
     "2025-05-31",
     {"2025-01-31", "2025-03-31", "2025-05-31"}},
    {"MonthEndFallbackInLeapYear", monthly("2024-01-31", true), "2024-02-01", "2024-02-29", {"2024-02-29"}},
    {"ThirtiethFallsOnThirtiethInLongMonths",
     monthly("2025-01-30", true),
     "2025-02-01",
     "2025-03-31",
     {"2025-02-28", "2025-03-30"}},
    {"TwentyNinthFebruaryWithoutFallback",
     monthly("2024-02-29", false),
     "2024-12-01",
     "2025-03-31",
     {"2024-12-29", "2025-01-29", "2025-03-29"}},
    {"TwentyNinthFebruaryWithFallback",
     monthly("2024-02-29", true),
     "2025-01-01",
     "2025-03-31",
     {"2025-01-29", "2025-02-28", "2025-03-29"}},
    {"WeeklyOnWednesdaysFromItsDate",
     series("w", "2025-03-05", Frequency::Weekly),
     "2025-02-24",
     "2025-03-23",
     {"2025-03-05", "2025-03-12", "2025-03-19"}},
    {"EndsBeforeIsExclusive",
     withRule(series("d", "2025-03-01", Frequency::Daily), {}, "2025-03-10"),
     "2025-03-07",
     "2025-03-12",
     {"2025-03-07", "2025-03-08", "2025-03-09"}},
    {"ExclusionsDuplicatesAndJunk",
     withRule(series("d", "2025-03-01", Frequency::Daily), {"2025-03-08", "2025-03-08", "bogus"},
              std::nullopt),
     "2025-03-07",
     "2025-03-09",
     {"2025-03-07", "2025-03-09"}},
    {"DailyAcrossSpringForward",
     series("d", "2025-03-29", Frequency::Daily),
     "2025-03-29",
     "2025-03-31",
     {"2025-03-29", "2025-03-30", "2025-03-31"}},
};

// Names each generated test after its case, so a failure names the rule that broke.
INSTANTIATE_TEST_SUITE_P(Cases, SeriesOccurrences, testing::ValuesIn(kSeriesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Expand, SortsByDateStartThenIdAsText) {
    // "z" is alone on the 4th. On the 5th, "c" at 08:00 comes first. The rest share 09:00 and
    // order by id text: "a", then "b-2", then "b@2025-03-05", since '-' is a smaller byte than
    // '@'.
    const EventList events{event("b-2", "2025-03-05", "09:00"), series("b", "2025-03-05", Frequency::Daily),
                           event("a", "2025-03-05", "09:00"), event("c", "2025-03-05", "08:00"),
                           event("z", "2025-03-04", "23:00")};
    EXPECT_EQ(ids(expandEvents(events, "2025-03-04", "2025-03-05")),
              (std::vector<std::string>{"z", "c", "a", "b-2", "b@2025-03-05"}));
    // A range whose start is after its end, or whose end cannot be read, gives no occurrences
    // rather than failing.
    EXPECT_TRUE(expandEvents(events, "2025-03-06", "2025-03-05").empty());
    EXPECT_TRUE(expandEvents(events, "2025-03-04", "March").empty());
}

// Ids of one moment order as their texts, however long they are and wherever they first differ: within
// their first eight bytes or after them, at a series' "@", or in bytes above ASCII.
TEST(Expand, IdsOfOneMomentOrderAsText) {
    const EventList events{series("0123456789ab", "2025-03-05", Frequency::Daily),
                           event("0123456789ab-2", "2025-03-05"),
                           event("0123456789ab", "2025-03-05"),
                           event("01234567", "2025-03-05"),
                           series("0123456", "2025-03-05", Frequency::Daily),
                           event("0123456@", "2025-03-05"),
                           event("01234568", "2025-03-05"),
                           event("\xc3\xa9-later-id", "2025-03-05"),
                           event("z-later-id", "2025-03-05"),
                           event("0123456789ab@2025-03-06", "2025-03-05")};
    // Builds the expected order without expanding: the stored ids are taken, the two series gain
    // their occurrence suffix, and the result is sorted by bytes.
    std::vector<std::string> texts = ids(events);
    texts[0] += "@2025-03-05";
    texts[4] += "@2025-03-05";
    std::sort(texts.begin(), texts.end());
    // Twelve weeks and ten years are sorted in two ways; both must give the texts' order.
    for (const char* from : {"2025-03-01", "2015-01-01"}) {
        SCOPED_TRACE(from);
        // The range ends on the 5th, and every event is on that date, so only the length of the
        // range changes between the two runs.
        EXPECT_EQ(ids(expandEvents(events, from, "2025-03-05")), texts);
    }
}

TEST(Expand, ManyCollidingOccurrencesSortAlikeOverShortAndLongRanges) {
    // Dates and starts collide often, so the order rests on the ids; a range of over ten years is sorted
    // another way than twelve weeks, and both must agree.
    const EventList events(collidingEvents(80, 28));
    // Orders by date, then start, then occurrence id, each compared as text.
    const auto inOrder = [](const EventOccurrence& a, const EventOccurrence& b) {
        return std::tuple(a.date, a.event->start, a.id()) < std::tuple(b.date, b.event->start, b.id());
    };
    const auto weeks = expandEvents(events, "2025-03-01", "2025-05-23");
    EXPECT_TRUE(std::is_sorted(weeks.begin(), weeks.end(), inOrder));
    // The range runs from 1 March to 23 May, which is 31 + 30 + 23 = 84 days. The 80 single events
    // all fall in March and stay. The 10 series (i = 0, 8, …, 72) add one occurrence a day each.
    EXPECT_EQ(weeks.size(), 80u + 10u * 84u);
    std::vector<std::string> years;
    // Keeps only the ten-year result's occurrences inside the twelve-week window, so both lists
    // must match id for id.
    for (const auto& o : expandEvents(events, "2015-01-01", "2026-12-31"))
        if (o.date >= "2025-03-01" && o.date <= "2025-05-23")
            years.push_back(o.id());
    EXPECT_EQ(years, ids(weeks));
}

TEST(Expand, OccurrencesCarryTheirSeriesAndOriginalDate) {
    auto s = series("s1", "2025-03-05", Frequency::Weekly);
    s.recurrence->excludedDates = {{"2025-03-12"}};
    // The series skips the 12th, d1 stands in for that date but sits on the 13th, and "orphan"
    // points at a series that is not stored.
    const EventList events{s, detached("d1", "s1", "2025-03-12", "2025-03-13"),
                           detached("orphan", "gone", "2025-03-14", "2025-03-15")};
    const auto occ = expandEvents(events, "2025-03-01", "2025-03-19");
    // Sorted by date, the list is: the series on the 5th, d1 on the 13th, orphan on the 15th, and
    // the series on the 19th.
    ASSERT_EQ(ids(occ), (std::vector<std::string>{"s1@2025-03-05", "d1", "orphan", "s1@2025-03-19"}));
    EXPECT_EQ(occ[0].sourceId(), "s1");
    EXPECT_EQ(occ[0].occurrenceDate, "2025-03-05");
    // A detached occurrence reports its series and the date it replaced, the 12th, while its own
    // date stays the 13th.
    EXPECT_EQ(occ[1].sourceId(), "s1");
    EXPECT_EQ(occ[1].occurrenceDate, "2025-03-12");
    EXPECT_EQ(occ[1].date, "2025-03-13");
    EXPECT_EQ(occ[2].date, "2025-03-15");

    // The JSON form carries the occurrence id, the source series, the event's title and the date
    // it stands for.
    const Json j = occ[0].toJson();
    EXPECT_EQ(j["id"], "s1@2025-03-05");
    EXPECT_EQ(j["sourceId"], "s1");
    EXPECT_EQ(j["title"], "t-s1");
    EXPECT_EQ(j["occurrenceDate"], "2025-03-05");
}

TEST(Expand, MalformedStoredTextsSkipOnlyTheirEvent) {
    auto badEnd = series("bad-end", "2025-03-01", Frequency::Daily);
    badEnd.recurrence->endsBefore = "soon";
    auto both = series("both", "2025-03-01", Frequency::Daily);
    both.recurrenceSourceId = "x";
    // Each malformed event fails a different check: date format, start format, a day that does not
    // exist, month 13, an unreadable end, or a series that also names a source. Only "good" must
    // survive, and the others must not stop it.
    const EventList events{event("bad-date", "2025-3-5"),
                           event("bad-start", "2025-03-05", "9:00"),
                           event("no-such-day", "2025-02-30"),
                           series("bad-series", "2025-13-01", Frequency::Weekly),
                           badEnd,
                           both,
                           event("good", "2025-03-05")};
    EXPECT_EQ(ids(expandEvents(events, "2025-03-01", "2025-03-31")), (std::vector<std::string>{"good"}));
    // An unreadable start has no end minute, and an event without one overlaps nothing.
    EXPECT_FALSE(eventEndMinute(events[1]).has_value());
    EXPECT_FALSE(eventsOverlap(events[1], events[6]));
}

// After a change to a list whose week is known, only the changed entries are read again: whatever the
// change, the result is what a full pass gives, occurrence for occurrence.
TEST(Reexpand, GivesWhatAFullPassGives) {
    const local_days from{std::chrono::year{2025} / 3 / 3};
    const local_days to{std::chrono::year{2025} / 3 / 9};
    // The list covers 12 days, so some of it lies outside the week of 3 to 9 March. Index 1 is
    // series s0, which the detached event below refers to.
    EventList base(collidingEvents(40, 12));
    base.push_back(detached("d", "s0", "2025-03-05", "2025-03-06", "07:00"));
    // This weekly series has an occurrence due on the 5th, but that date is excluded.
    auto excluded = series("w", "2025-02-26", Frequency::Weekly);
    excluded.recurrence->excludedDates = {{"2025-03-05"}};
    base.push_back(excluded);

    // Changes title, date and start of entry i while keeping its id and position. Every other
    // entry stays shared with the input.
    auto retitled = [](const EventList& l, std::size_t i, std::string date, std::string start) {
        CalendarEvent e = l[i];
        e.title += " again";
        e.date = std::move(date);
        e.start = std::move(start);
        EventList out = l;
        out.replace(i, std::move(e));
        return out;
    };
    auto without = [](EventList l, std::size_t i) {
        l.erase(i);
        return l;
    };
    // Inserts e before index i, or at the end when i is past the last entry. The other entries are
    // taken by pointer, so only e is a new object.
    auto withAt = [](const EventList& l, std::size_t i, CalendarEvent e) {
        EventList out;
        for (std::size_t k = 0; k < l.size(); ++k) {
            if (k == i)
                out.push_back(e);
            out.push_back(l.ptr(k));
        }
        if (i >= l.size())
            out.push_back(std::move(e));
        return out;
    };
    EventList twice = base; // one stored event listed twice, then one of the two changed
    twice.push_back(base.ptr(3));
    // Copies each event by value: every entry is a new object equal in content to the base entry,
    // so nothing can be recognised as unchanged by identity.
    EventList allNew;
    for (const auto& e : base)
        allNew.push_back(e);

    struct Case {
        const char* name;
        EventList before;
        EventList after;
    };
    const Case cases[] = {
        {"nothing changed", base, base},
        {"a block retitled in place", base, retitled(base, 5, base[5].date, base[5].start)},
        {"moved into the week's first minute", base, retitled(base, 2, "2025-03-03", "00:00")},
        {"moved out of the week", base, retitled(base, 4, "2025-04-01", "09:00")},
        {"a series edited", base, retitled(base, 1, "2025-02-27", "09:00")},
        {"a start no longer readable", base, retitled(base, 6, base[6].date, "9:00")},
        {"new at the front", base, withAt(base, 0, event("aa", "2025-03-04", "09:00"))},
        {"new in the middle", base, withAt(base, 20, series("ns", "2025-03-01", Frequency::Daily))},
        {"new at the end", base, withAt(base, base.size(), event("zz", "2025-03-09", "23:45"))},
        {"the first deleted", base, without(base, 0)},
        {"a series deleted", base, without(base, 1)},
        {"the last deleted", base, without(base, base.size() - 1)},
        {"undo of a deletion", without(base, 7), base},
        {"one event listed twice", twice, retitled(twice, 3, "2025-03-08", "10:30")},
        {"every entry new", base, allNew},
        {"from nothing", EventList{}, base},
        {"to nothing", base, EventList{}},
    };
    // Includes the event pointer, so an occurrence taken over from `known` must point at the entry
    // in `after`, not at an equal one from `before`.
    auto signature = [](const std::vector<EventOccurrence>& list) {
        std::vector<std::tuple<std::string, std::string, std::string, const CalendarEvent*>> out;
        for (const auto& o : list)
            out.emplace_back(o.id(), o.date, o.occurrenceDate, o.event.get());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The occurrences of the old list, passed in as the previous pass, are what reexpandEvents
        // can draw on.
        const auto known = expandEvents(c.before, from, to);
        EXPECT_EQ(signature(reexpandEvents(c.before, known, c.after, from, to)),
                  signature(expandEvents(c.after, from, to)));
    }
}

TEST(Expand, ToOccurrenceOfASeriesIsItsFirstDate) {
    const EventList events{series("s", "2025-03-05", Frequency::Monthly)};
    // A series turned directly into an occurrence takes its own first date, here the 5th.
    const auto o = toOccurrence(events.ptr(0));
    EXPECT_EQ(o.id(), "s@2025-03-05");
    EXPECT_EQ(o.sourceId(), "s");
}

TEST(Overlap, HalfOpenIntervalsOnTheSameDate) {
    struct Case {
        CalendarEvent a;
        CalendarEvent b;
        bool overlap;
    };
    // An end equal to the other's start does not overlap. A zero-length event strictly inside
    // another overlaps, but not one placed exactly at its start. Only events on the same date are
    // compared, so one running past midnight does not reach the next day.
    const Case cases[] = {
        {event("a", "2025-03-05", "09:00", 60), event("b", "2025-03-05", "10:00", 30), false},
        {event("a", "2025-03-05", "09:00", 60), event("b", "2025-03-05", "09:30", 60), true},
        {event("a", "2025-03-05", "09:00", 60), event("b", "2025-03-05", "09:30", 0), true},
        {event("a", "2025-03-05", "09:00", 60), event("b", "2025-03-05", "09:00", 0), false},
        {event("a", "2025-03-05", "23:30", 120), event("b", "2025-03-06", "00:00", 60), false},
        {event("a", "2025-03-05", "09:00", 60), event("b", "2025-03-06", "09:00", 60), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eventsOverlap(c.a, c.b), c.overlap) << c.a.start << " " << c.b.date << " " << c.b.start;
        // Swapping the arguments must give the same answer.
        EXPECT_EQ(eventsOverlap(c.b, c.a), c.overlap);
    }
    // 23:30 is minute 1410, plus 120 gives 1530, counted from the event's own midnight without
    // wrapping to the next day.
    EXPECT_EQ(eventEndMinute(event("a", "2025-03-05", "23:30", 120)), 1530);
}

// A weekly series on Wednesdays from 5 March 2025 with one exclusion, an end, one detached
// occurrence (26 March moved to the 27th) and an unrelated event before it.
class ScopeChange : public testing::Test {
  protected:
    // The list is x, then s, then d.
    ScopeChange() {
        auto s = series("s", "2025-03-05", Frequency::Weekly);
        s.recurrence->excludedDates = {{"2025-03-19"}};
        s.recurrence->endsBefore = "2025-04-30";
        events = EventList{event("x", "2025-03-06"), s, detached("d", "s", "2025-03-26", "2025-03-27")};
    }

    // A draft makes the command a save; without one it is a delete.
    static RecurrenceCommand command(const char* date, RecurrenceScope scope,
                                     std::optional<EventDraft> draft = {}) {
        RecurrenceCommand c;
        c.seriesId = "s";
        c.occurrenceDate = date;
        c.scope = scope;
        c.change.kind = draft ? RecurrenceChange::Kind::Save : RecurrenceChange::Kind::Delete;
        c.change.draft = std::move(draft);
        return c;
    }

    // Starts from the stored series, sets the date and the title "edited", and drops the rule when
    // the result should not repeat.
    EventDraft draft(const char* date, bool repeating) const {
        EventDraft d = draftFromEvent(events[1]);
        d.date = date;
        d.title = "edited";
        if (!repeating)
            d.recurrence.reset();
        return d;
    }

    // Assumes the id is present, since the index is read without a check.
    const CalendarEvent& find(const EventList& list, const char* id) const { return list[*list.indexOf(id)]; }

    EventList events;
};

TEST_F(ScopeChange, SingleDeleteExcludesTheDateOnce) {
    // Deleting one occurrence keeps all three entries and adds the 12th after the exclusion
    // already stored.
    auto out = applyRecurrenceCommand(events, command("2025-03-12", RecurrenceScope::Single), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s", "d"}));
    EXPECT_EQ(*find(out, "s").recurrence->excludedDates,
              (std::vector<std::string>{"2025-03-19", "2025-03-12"}));

    // The 19th is already excluded, so excluding it again leaves two entries, not three.
    out = applyRecurrenceCommand(out, command("2025-03-19", RecurrenceScope::Single), "n");
    EXPECT_EQ(find(out, "s").recurrence->excludedDates->size(), 2u);

    // The 26th has a detached occurrence, so deleting that date removes d itself.
    out = applyRecurrenceCommand(out, command("2025-03-26", RecurrenceScope::Single), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s"}));
}

TEST_F(ScopeChange, SingleSaveTwiceKeepsOneDetachedOccurrenceWithItsFirstId) {
    // The edited occurrence becomes a new non-repeating event n1 that records its series and the
    // 12th as its original date. The series keeps its weekly rule, and the new order is x, d, s,
    // n1.
    auto out = applyRecurrenceCommand(
        events, command("2025-03-12", RecurrenceScope::Single, draft("2025-03-14", true)), "n1");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "d", "s", "n1"}));
    const auto& n1 = find(out, "n1");
    EXPECT_EQ(n1.date, "2025-03-14");
    EXPECT_EQ(n1.recurrenceSourceId, "s");
    EXPECT_EQ(n1.recurrenceOriginalDate, "2025-03-12");
    EXPECT_FALSE(n1.recurrence);
    EXPECT_EQ(find(out, "s").recurrence->frequency, Frequency::Weekly);

    // Saving the same date again updates n1 in place and does not use "n2". The 12th stays
    // excluded once, and only n1, now on the 15th, shows in that week.
    out = applyRecurrenceCommand(
        out, command("2025-03-12", RecurrenceScope::Single, draft("2025-03-15", true)), "n2");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "d", "s", "n1"}));
    EXPECT_EQ(find(out, "n1").date, "2025-03-15");
    EXPECT_EQ(*find(out, "s").recurrence->excludedDates,
              (std::vector<std::string>{"2025-03-19", "2025-03-12"}));
    EXPECT_EQ(ids(expandEvents(out, "2025-03-10", "2025-03-16")), (std::vector<std::string>{"n1"}));

    // An existing detached occurrence keeps its id when saved again.
    out = applyRecurrenceCommand(
        events, command("2025-03-26", RecurrenceScope::Single, draft("2025-03-26", true)), "n3");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s", "d"}));
    EXPECT_EQ(find(out, "d").date, "2025-03-26");
}

// A generated id that is empty or already used by "x" leaves the list exactly as given.
TEST_F(ScopeChange, SingleSaveNeverInventsOrReusesAnId) {
    const auto cmd = command("2025-03-12", RecurrenceScope::Single, draft("2025-03-12", true));
    EXPECT_EQ(applyRecurrenceCommand(events, cmd, ""), events);
    EXPECT_EQ(applyRecurrenceCommand(events, cmd, "x"), events);
}

TEST_F(ScopeChange, FutureDeleteCutsTheSeries) {
    // Cutting at the 26th makes it the exclusive end and removes d, which stood for that date. The
    // 19th falls before the cut, so its exclusion stays.
    auto out = applyRecurrenceCommand(events, command("2025-03-26", RecurrenceScope::Future), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s"}));
    const auto& rule = *find(out, "s").recurrence;
    EXPECT_EQ(rule.endsBefore, "2025-03-26");
    EXPECT_EQ(*rule.excludedDates, (std::vector<std::string>{"2025-03-19"}));

    // A later cut replaces the end; a cut after the end never lengthens the series.
    auto again = applyRecurrenceCommand(out, command("2025-03-12", RecurrenceScope::Future), "n");
    EXPECT_EQ(find(again, "s").recurrence->endsBefore, "2025-03-12");
    EXPECT_TRUE(find(again, "s").recurrence->excludedDates->empty());
    auto later = applyRecurrenceCommand(out, command("2025-04-09", RecurrenceScope::Future), "n");
    EXPECT_EQ(find(later, "s").recurrence->endsBefore, "2025-03-26");
}

TEST_F(ScopeChange, FutureAtTheFirstOccurrenceLeavesOnlyTheNewEvent) {
    // The cut falls at the first date, so nothing of the old series is left: s and d are gone. The
    // new event n carries the rule, including the exclusion of the 19th, and is a series of its
    // own.
    auto out = applyRecurrenceCommand(
        events, command("2025-03-05", RecurrenceScope::Future, draft("2025-03-05", true)), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "n"}));
    const auto& n = find(out, "n");
    EXPECT_EQ(n.title, "edited");
    ASSERT_TRUE(n.recurrence);
    EXPECT_EQ(n.recurrence->excludedDates, (std::vector<std::string>{"2025-03-19"}));
    EXPECT_FALSE(n.recurrenceSourceId);
}

TEST_F(ScopeChange, FutureSaveOneDayAppendsASingleEventAfterTheShortenedSeries) {
    // The series is cut at the 12th, so only its 5th remains. n is a one-off on the 13th, and x
    // falls on the 6th, so the expanded order is the series' 5th, x, then n.
    auto out = applyRecurrenceCommand(
        events, command("2025-03-12", RecurrenceScope::Future, draft("2025-03-13", false)), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s", "n"}));
    EXPECT_FALSE(find(out, "n").recurrence);
    EXPECT_EQ(ids(expandEvents(out, "2025-03-01", "2025-04-30")),
              (std::vector<std::string>{"s@2025-03-05", "x", "n"}));
}

TEST_F(ScopeChange, SeriesDeleteAndOneDayReplaceTheWholeSeries) {
    // Deleting the whole series also removes its detached occurrence d, leaving only x.
    auto out = applyRecurrenceCommand(events, command("2025-03-12", RecurrenceScope::Series), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x"}));

    out = applyRecurrenceCommand(
        events, command("2025-03-12", RecurrenceScope::Series, draft("2025-03-20", false)), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s"}));
    const auto& single = find(out, "s");
    EXPECT_EQ(single.date, "2025-03-20");
    EXPECT_FALSE(single.recurrence);
    EXPECT_FALSE(single.recurrenceSourceId);
    EXPECT_FALSE(single.recurrenceOriginalDate);
}

TEST_F(ScopeChange, SeriesSaveWithAMovedDateMovesEverythingByThoseDays) {
    // Opened on the 12th, the draft moves to the 13th, which is one day later. Everything moves by
    // that one day: the first date 5→6, the exclusion 19→20, the end 30 April→1 May, and d 27→28
    // with its original date 26→27. d keeps its own title.
    auto out = applyRecurrenceCommand(
        events, command("2025-03-12", RecurrenceScope::Series, draft("2025-03-13", true)), "n");
    EXPECT_EQ(ids(out), (std::vector<std::string>{"x", "s", "d"}));
    const auto& s = find(out, "s");
    EXPECT_EQ(s.date, "2025-03-06");
    EXPECT_EQ(s.title, "edited");
    EXPECT_EQ(*s.recurrence->excludedDates, (std::vector<std::string>{"2025-03-20"}));
    EXPECT_EQ(s.recurrence->endsBefore, "2025-05-01");
    const auto& d = find(out, "d");
    EXPECT_EQ(d.date, "2025-03-28");
    EXPECT_EQ(d.recurrenceOriginalDate, "2025-03-27");
    EXPECT_EQ(d.title, "t-d");
    EXPECT_EQ(&find(out, "x"), &find(events, "x")); // untouched events are shared, not copied

    // Opened on the detached occurrence, the move is measured from its original date (26th), not its
    // current one (27th).
    out = applyRecurrenceCommand(
        events, command("2025-03-26", RecurrenceScope::Series, draft("2025-03-28", true)), "n");
    EXPECT_EQ(find(out, "s").date, "2025-03-07");
}

TEST_F(ScopeChange, SeriesSaveTakesTheWholeDraftBesidesTheSeriesOwnDatesAndId) {
    // Every field of the draft changed, one unknown member added: the saved series is the draft, except
    // for what the series decides (id, first date, exclusions, end) and the unknown members only it has.
    auto withExtra = events[1];
    withExtra.extra["colourTag"] = "olive";
    withExtra.extra["shared"] = "series";
    events.replace(1, withExtra);
    EventDraft d = draft("2025-03-12", true);
    d.start = "07:15";
    d.duration = 22.5;
    d.type = EventType::Health;
    d.note = "outside";
    d.projectId = "p";
    d.recurrence->monthEndFallback = true;
    d.extra = Json{{"shared", "draft"}, {"reminder", 10}};
    // The draft is dated the occurrence date, the 12th, so no shift applies and the first date
    // stays the 5th.
    const auto out = applyRecurrenceCommand(events, command("2025-03-12", RecurrenceScope::Series, d), "n");

    EventDraft expected = d;
    expected.date = "2025-03-05";
    expected.recurrence->excludedDates = events[1].recurrence->excludedDates;
    expected.recurrence->endsBefore = events[1].recurrence->endsBefore;
    // Where both have the same extra member, the draft's value wins. Members that only the series
    // has are kept.
    expected.extra = Json{{"colourTag", "olive"}, {"shared", "draft"}, {"reminder", 10}};
    EXPECT_EQ(find(out, "s"), eventFromDraft(expected, "s"));
}

TEST_F(ScopeChange, CommandsOnWhatIsNotASeriesChangeNothing) {
    auto cmd = command("2025-03-12", RecurrenceScope::Series);
    // An unknown id, an id naming a one-off event, and an unreadable occurrence date each leave
    // the list exactly as it was.
    cmd.seriesId = "gone";
    EXPECT_EQ(applyRecurrenceCommand(events, cmd, "n"), events);
    cmd.seriesId = "x"; // a single event
    EXPECT_EQ(applyRecurrenceCommand(events, cmd, "n"), events);
    cmd.seriesId = "s";
    cmd.occurrenceDate = "12 March";
    EXPECT_EQ(applyRecurrenceCommand(events, cmd, "n"), events);

    // A detached occurrence whose series is gone is an ordinary event; a command for it does nothing.
    EventList orphan{detached("o", "s", "2025-03-12", "2025-03-13")};
    EXPECT_EQ(ids(expandEvents(orphan, "2025-03-13", "2025-03-13")), (std::vector<std::string>{"o"}));
    EXPECT_EQ(applyRecurrenceCommand(orphan, command("2025-03-12", RecurrenceScope::Single), "n"), orphan);
}

} // namespace
} // namespace calmora::domain
