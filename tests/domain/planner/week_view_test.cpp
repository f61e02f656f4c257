// The week view model: range and marks, groups, early and late lists, search.
#include <gtest/gtest.h>

#include "domain/planner/week_view.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"

namespace calmora::domain {
namespace {

using test::at;
using test::event;
using test::series;

// 2025-03-10 is a Monday.
AppData withEvents(std::vector<CalendarEvent> events) {
    AppData d;
    d.events = EventList(std::move(events));
    return d;
}

// The anchor is a Sunday, so the week is the one begun six days earlier; today's key comes from
// the last argument and need not match the anchor.
TEST(WeekView, WeekRunsMondayToSundayAndKnowsToday) {
    const auto v = buildWeekView(AppData{}, at(2025, 3, 16), "", at(2025, 3, 12, 9));
    EXPECT_EQ(v.weekStartKey, "2025-03-10");
    EXPECT_EQ(v.keys[6], "2025-03-16");
    EXPECT_EQ(v.todayKey, "2025-03-12");
}

// Height is 56 per hour of the display range: 08:00–21:00 is 780 minutes, 780 × 56 / 60 = 728, and
// 08:30–21:00 gives 700. Marks begin at the range start and then fall on each whole hour up to the
// end, so 08:30 gives 510, 540, 600 and still 14 marks in all.
TEST(WeekView, RangeGivesHeightAndTimeMarks) {
    struct Case {
        const char* start;
        const char* end;
        double height;
        std::vector<int> firstMarks;
        std::size_t markCount;
    };
    const Case cases[] = {
        {"08:00", "21:00", 728, {480, 540, 600}, 14},
        {"08:30", "21:00", 700, {510, 540, 600}, 14},
        {"00:00", "24:00", 24 * 56, {0, 60}, 25},
        // Unreadable or reversed ranges (hand-made documents) show the default instead of nothing.
        {"21:00", "08:00", 728, {480, 540}, 14},
        {"8am", "21:00", 728, {480, 540}, 14},
    };
    // In every case the last mark is the range end, and the latest start the view allows is five
    // minutes before that end.
    for (const auto& c : cases) {
        AppData d;
        d.calendarDisplay = {c.start, c.end};
        const auto v = buildWeekView(d, at(2025, 3, 10), "", at(2025, 3, 10));
        SCOPED_TRACE(std::string(c.start) + "-" + c.end);
        EXPECT_DOUBLE_EQ(v.calendarHeight, c.height);
        EXPECT_EQ(v.timeMarks.size(), c.markCount);
        EXPECT_TRUE(std::equal(c.firstMarks.begin(), c.firstMarks.end(), v.timeMarks.begin()));
        EXPECT_EQ(v.timeMarks.back(), v.calendarEndMinute);
        EXPECT_EQ(v.latestCalendarStartMinute, v.calendarEndMinute - 5);
    }
}

// With the default 08:00–21:00 range, an occurrence ending exactly at 08:00 counts as early and
// one starting exactly at 21:00 as late; one that starts inside and runs past 21:00 stays drawn.
TEST(WeekView, OccurrencesOutsideTheRangeGoToTheEarlierAndLaterLists) {
    const auto v = buildWeekView(withEvents({
                                     event("reaches-in", "2025-03-11", "07:00", 120),
                                     event("early", "2025-03-11", "06:00", 120),
                                     event("late", "2025-03-12", "21:00", 30),
                                     event("runs-over", "2025-03-13", "20:30", 90),
                                 }),
                                 at(2025, 3, 12), "", at(2025, 3, 12));
    ASSERT_EQ(v.earlyEvents.size(), 1u);
    EXPECT_EQ(v.earlyEvents[0].id(), "early");
    ASSERT_EQ(v.lateEvents.size(), 1u);
    EXPECT_EQ(v.lateEvents[0].id(), "late");
    // 06:00-08:00 and 07:00-09:00 chain into one group that reaches into the range.
    ASSERT_EQ(v.visibleEventGroups.size(), 2u);
    // The early occurrence is listed as early and also drawn, because it chains with one that
    // reaches into the range; the group starts at its 06:00, not at the range start.
    const auto& first = v.visibleEventGroups[0];
    EXPECT_EQ(first.events.size(), 2u);
    EXPECT_DOUBLE_EQ(first.startMinute, 6 * 60);
    EXPECT_EQ(v.visibleEventGroups[1].events[0].id(), "runs-over");
}

// A group lying wholly before the range is left out of the drawn groups and appears only in the
// early list.
TEST(WeekView, LoneEarlyEventIsNotDrawn) {
    const auto v = buildWeekView(withEvents({event("early", "2025-03-11", "06:00", 120)}), at(2025, 3, 12),
                                 "", at(2025, 3, 12));
    EXPECT_TRUE(v.visibleEventGroups.empty());
    EXPECT_EQ(v.earlyEvents.size(), 1u);
}

// a 09:00–10:00, b 09:30–11:00 and c 10:30–11:30 chain because each starts before the running
// group end, giving 540 to 690; d at 11:30 opens a fresh group, and e on the next date forms its
// own group after them.
TEST(GroupOverlaps, ChainsAndStopsAtTheGroupEnd) {
    auto events = EventList{event("a", "2025-03-10", "09:00", 60), event("b", "2025-03-10", "09:30", 90),
                            event("c", "2025-03-10", "10:30", 60), event("d", "2025-03-10", "11:30", 30),
                            event("e", "2025-03-11", "09:15", 30)};
    const auto groups = groupOverlaps(expandEvents(events, "2025-03-10", "2025-03-16"));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].events.size(), 3u);
    EXPECT_DOUBLE_EQ(groups[0].startMinute, 540);
    EXPECT_DOUBLE_EQ(groups[0].endMinute, 690);
    EXPECT_EQ(groups[1].events[0].id(), "d") << "starting exactly at the group end opens a new group";
    EXPECT_EQ(groups[2].date, "2025-03-11");
}

// Occurrences built straight from the stored order (z, a, m) come out grouped by date, then by
// start, then by id when starts tie, so m on the ninth leads and a comes before z.
TEST(GroupOverlaps, SortsItsInputByDateStartAndId) {
    auto events = EventList{event("z", "2025-03-10", "09:00", 30), event("a", "2025-03-10", "09:00", 30),
                            event("m", "2025-03-09", "10:00", 30)};
    std::vector<EventOccurrence> occ;
    for (std::size_t i = 0; i < events.size(); ++i)
        occ.push_back(toOccurrence(events.ptr(i)));
    const auto groups = groupOverlaps(occ);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].events[0].id(), "m");
    EXPECT_EQ(groups[1].events[0].id(), "a");
    EXPECT_EQ(groups[1].events[1].id(), "z");
}

// Search ignores case, also for accented and Cyrillic capitals, and narrows only the drawn blocks.
// The walk matches but lies before the range, so nothing is drawn; the early list still shows it
// and the focus minutes keep the unmatched three hours.
TEST(WeekView, SearchFiltersBlocksButNotTheWeekFigures) {
    auto focus = event("f", "2025-03-11", "13:00", 180, domain::EventType::Focus);
    focus.title = "Deep work";
    auto walk = event("w", "2025-03-11", "07:00", 30);
    walk.title = "Morning WALK";
    auto cafe = event("c", "2025-03-12", "10:00", 30);
    cafe.title = "CAFÉ with Ана";
    const auto data = withEvents({focus, walk, cafe});

    const auto all = buildWeekView(data, at(2025, 3, 12), "", at(2025, 3, 12));
    EXPECT_EQ(all.visibleEventGroups.size(), 2u);
    EXPECT_EQ(all.earlyEvents.size(), 1u);

    const auto walks = buildWeekView(data, at(2025, 3, 12), "walk", at(2025, 3, 12));
    EXPECT_TRUE(walks.visibleEventGroups.empty());
    EXPECT_EQ(walks.earlyEvents.size(), 1u);
    EXPECT_DOUBLE_EQ(walks.focusMinutes, 180);

    const auto cafes = buildWeekView(data, at(2025, 3, 12), "café with ана", at(2025, 3, 12));
    ASSERT_EQ(cafes.visibleEventGroups.size(), 1u);
    EXPECT_EQ(cafes.visibleEventGroups[0].events[0].id(), "c");
}

// The weekly series appears once, as its first occurrence with the date appended to its id,
// followed by the single events in turn. The list is cut at six, so y5 to y7 are dropped; an empty
// query or no match gives nothing.
TEST(SearchEvents, FirstSixStoredEventsSeriesOnce) {
    std::vector<CalendarEvent> events;
    auto weekly = series("s", "2025-01-06", domain::Frequency::Weekly);
    weekly.title = "Yoga";
    events.push_back(weekly);
    for (int i = 0; i < 8; ++i) {
        auto e = event("y" + std::to_string(i), "2025-02-0" + std::to_string(i + 1));
        e.title = "yoga " + std::to_string(i);
        events.push_back(e);
    }
    const EventList list(std::move(events));
    const auto found = searchEvents(list, "YOGA");
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0].id(), "s@2025-01-06");
    EXPECT_EQ(found[5].id(), "y4");
    EXPECT_TRUE(searchEvents(list, "").empty());
    EXPECT_TRUE(searchEvents(list, "pilates").empty());
}

} // namespace
} // namespace calmora::domain
