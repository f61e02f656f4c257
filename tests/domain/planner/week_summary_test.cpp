// Week summary: the union and clipping of covered minutes, the open time of a week within the display range,
// and the summary the weekly cards show. The weeks include the spring daylight-saving change of the zones
// CTest runs.
#include <gtest/gtest.h>

#include "domain/document/envelope.h"
#include "domain/planner/week_summary.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"

namespace calmora::domain {
namespace {

using test::at;
using test::event;

// Expands the events into occurrences between two inclusive dates, so each test can state its week
// as plain strings.
std::vector<EventOccurrence> occurrencesOf(const EventList& events, const char* from, const char* to) {
    return expandEvents(events, from, to);
}

// Intervals on the same date merge before they are summed. For example, 10:00 to 12:00 and 11:00
// to 12:30 give 150 minutes. The chain 09:00 to 10:00, 09:30 to 10:30 and 10:15 to 11:15 becomes
// 09:00 to 11:15, which is 135 minutes.
TEST(CoveredMinutes, UnionCountsOverlapsOncePerDate) {
    struct Case {
        const char* what;
        EventList events;
        double minutes;
    };
    const Case cases[] = {
        {"nothing", EventList{}, 0},
        {"overlapping",
         EventList{event("a", "2025-03-10", "10:00", 120), event("b", "2025-03-10", "11:00", 90)}, 150},
        {"touching", EventList{event("a", "2025-03-10", "09:00", 60), event("b", "2025-03-10", "10:00", 60)},
         120},
        {"contained",
         EventList{event("a", "2025-03-10", "09:00", 180), event("b", "2025-03-10", "10:00", 30)}, 180},
        {"chained",
         EventList{event("a", "2025-03-10", "09:00", 60), event("b", "2025-03-10", "09:30", 60),
                   event("c", "2025-03-10", "10:15", 60)},
         135},
        {"same times on two dates",
         EventList{event("a", "2025-03-10", "09:00", 60), event("b", "2025-03-11", "09:00", 60)}, 120},
        {"zero length", EventList{event("a", "2025-03-10", "09:00", 0)}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unionMinutes(occurrencesOf(c.events, "2025-03-10", "2025-03-16")), c.minutes) << c.what;

    // The order of the input does not matter.
    auto list = occurrencesOf(cases[5].events, "2025-03-10", "2025-03-16");
    auto more = occurrencesOf(cases[1].events, "2025-03-10", "2025-03-16");
    // Putting the overlapping pair in front, reversed, still gives 120 + 150 = 270.
    list.insert(list.begin(), more.rbegin(), more.rend());
    EXPECT_EQ(unionMinutes(list), 270);
}

// Each occurrence is cut to 08:00–21:00 on its own date. So 06:00 plus three hours keeps 60
// minutes, and a 24-hour event from 20:00 keeps only the hour up to 21:00.
TEST(CoveredMinutes, EachOccurrenceIsClippedToTheWindowOnItsOwnDate) {
    struct Case {
        const char* what;
        CalendarEvent e;
        double minutes;
    };
    const Case cases[] = {
        {"starts before the range", event("a", "2025-03-10", "06:00", 180), 60},
        {"starts at the range's end", event("a", "2025-03-10", "21:00", 120), 0},
        {"ends at the range's start", event("a", "2025-03-10", "07:00", 60), 0},
        {"inside", event("a", "2025-03-10", "12:00", 45), 45},
        {"across the range's end", event("a", "2025-03-10", "20:30", 60), 30},
        {"past midnight is not carried over", event("a", "2025-03-10", "20:00", 24 * 60), 60},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            occupiedMinutesWithin(occurrencesOf(EventList{c.e}, "2025-03-10", "2025-03-11"), 8 * 60, 21 * 60),
            c.minutes)
            << c.what;
}

class OpenTimeOfWeek : public testing::Test {
  protected:
    // Builds a daily series, starting on 2025-01-01, with the given length and type, so that it
    // covers every day of the test week.
    static CalendarEvent daily(std::string id, std::string start, double minutes, EventType type) {
        auto e = test::series(std::move(id), "2025-01-01", Frequency::Daily, std::move(start));
        e.duration = minutes;
        e.type = type;
        return e;
    }
    // Week of Monday 24 to Sunday 30 March 2025: Europe's clocks go forward on the Sunday.
    const LocalDateTime anchor = at(2025, 3, 27, 12);
    // 13 hours a day is 780 minutes, or 5460 minutes across seven days.
    CalendarDisplay range{"08:00", "21:00", Json::object()};
};

TEST_F(OpenTimeOfWeek, LifeCommitmentsInsideTheRangeTakeOpenTime) {
    EXPECT_EQ(weekOpenTime(EventList{}, range, anchor), (OpenTime{5460, 100}));

    const EventList events{daily("lunch", "12:00", 60, EventType::Rest),
                           event("gym", "2025-03-24", "12:30", 90, EventType::Health)};
    // Lunch takes 7 × 60 = 420 minutes. The gym session from 12:30 to 14:00 overlaps lunch for 30
    // minutes, so it adds only 60. That leaves 4980 open, and 4980/5460 is 91.2 %, shown as 91.
    EXPECT_EQ(weekOpenTime(events, range, anchor), (OpenTime{4980, 91}));

    // A focus record of three hours changes the focus hours, not the open time.
    EventList withFocus = events;
    withFocus.push_back(event("deep", "2025-03-26", "14:00", 180, EventType::Focus));
    EXPECT_EQ(weekOpenTime(withFocus, range, anchor), (OpenTime{4980, 91}));
    EXPECT_EQ(focusMinutesOf(occurrencesOf(withFocus, "2025-03-24", "2025-03-30")), 180);

    // Only the week of the anchor counts, Sunday included.
    EXPECT_EQ(weekOpenTime(EventList{event("sun", "2025-03-30", "08:00", 60, EventType::Life),
                                     event("next", "2025-03-31", "08:00", 60, EventType::Life)},
                           range, anchor),
              (OpenTime{5400, 99}));

    range = CalendarDisplay{"09:00", "17:00", Json::object()};
    // 8 hours × 7 = 3360 minutes. From that, 420 for lunch and 60 for the gym are taken, leaving
    // 2880, which is 85.7 %, shown as 86.
    EXPECT_EQ(weekOpenTime(events, range, anchor), (OpenTime{3360 - 7 * 60 - 60, 86}));
}

TEST_F(OpenTimeOfWeek, RateRoundsHalvesUpAndNeverGoesBelowZero) {
    // 08:00 to 11:20 shows 1400 minutes a week; 199 of every 200 taken leaves 7, a rate of exactly 0.5 %.
    range = CalendarDisplay{"08:00", "11:20", Json::object()};
    // Each day 199 of 200 minutes are taken, so 7 × 199 = 1393 and 1400 − 1393 = 7 are left.
    EXPECT_EQ(weekOpenTime(EventList{daily("long", "08:00", 199, EventType::Life)}, range, anchor),
              (OpenTime{7, 1}));
    // Events that fill every day cover the whole range, so the open time is 0 minutes and 0 %.
    EXPECT_EQ(weekOpenTime(EventList{daily("all", "00:00", 1440, EventType::Life)}, range, anchor),
              (OpenTime{0, 0}));
}

TEST_F(OpenTimeOfWeek, ARangeWithoutDisplayedMinutesHasNoValue) {
    const EventList events{daily("lunch", "12:00", 60, EventType::Rest)};
    // A range whose end comes before its start, one of zero length, and one with an unreadable
    // time all yield no open time.
    for (const auto& [start, end] :
         {std::pair{"17:00", "09:00"}, std::pair{"09:00", "09:00"}, std::pair{"nine", "17:00"}}) {
        EXPECT_EQ(weekOpenTime(events, CalendarDisplay{start, end, Json::object()}, anchor), std::nullopt)
            << start << "–" << end;
    }
}

TEST_F(OpenTimeOfWeek, SummaryOfTheWeekFromOneExpansion) {
    AppData data = domain::newAppData("Guest");
    data.projects = {Project{"p", "Garden", "", "#6f8d73", false, "2025-01-01T00:00:00.000Z", {}}};
    auto focus = [](std::string id, std::string date, double minutes) {
        auto e = event(std::move(id), std::move(date), "15:00", minutes, EventType::Focus);
        e.projectId = "p";
        return e;
    };
    data.events = EventList{daily("lunch", "12:00", 60, EventType::Rest), focus("f1", "2025-03-24", 50),
                            focus("f2", "2025-03-30", 25), focus("old", "2025-03-23", 40)};

    // There are 9 occurrences: seven lunches plus f1 and f2. The focus record "old" falls on the
    // previous Sunday. Focus time is 50 + 25 = 75 minutes. Open time is 5460 − 420 = 5040 minutes,
    // or 92 %, because focus records are not subtracted. With no stored priority, the given title
    // is used.
    auto s = weekSummary(data, anchor, "Choose the most important thing this week");
    EXPECT_EQ(s.weekStart, "2025-03-24");
    EXPECT_EQ(s.weekEnd, "2025-03-30");
    EXPECT_EQ(s.occurrences.size(), 9u);
    EXPECT_EQ(s.focusMinutes, 75);
    EXPECT_EQ(s.openTime, (OpenTime{5040, 92}));
    EXPECT_FALSE(s.priority.stored);
    EXPECT_EQ(s.priority.priority.title, "Choose the most important thing this week");
    EXPECT_FALSE(s.investment.project);

    data.priorities = {WeeklyPriority{"2025-03-24", "Plant", false, "p", {}}};
    data.calendarDisplay = CalendarDisplay{"21:00", "08:00", Json::object()};
    // A stored priority for the week's Monday links the project, so the investment collects that
    // project's two focus records in the week. Sunday at 23:59 still belongs to the same week. The
    // reversed display range removes only the open time.
    s = weekSummary(data, at(2025, 3, 30, 23, 59), "Choose");
    EXPECT_TRUE(s.priority.stored);
    EXPECT_EQ(s.priority.priority.title, "Plant");
    ASSERT_TRUE(s.investment.project);
    EXPECT_EQ(s.investment.focusRecords.size(), 2u);
    EXPECT_EQ(s.investment.focusMinutes, 75);
    EXPECT_EQ(s.openTime, std::nullopt);
}

// Minutes are divided by 60 and rounded to one decimal, with halves going up. For example, 9 gives
// 0.15, shown as 0.2, while 8.99 gives 0.1498, shown as 0.1. Likewise 22.5 gives 0.375, shown as
// 0.4. Negative minutes are shown as 0.0.
TEST(FocusHours, OneDecimalHalvesUp) {
    const struct {
        double minutes;
        const char* text;
    } cases[] = {{0, "0.0"},   {78, "1.3"}, {9, "0.2"},   {8.99, "0.1"},      {22.5, "0.4"},
                 {180, "3.0"}, {59, "1.0"}, {-30, "0.0"}, {600030, "10000.5"}};
    for (const auto& c : cases)
        EXPECT_EQ(focusHoursText(c.minutes), c.text) << c.minutes;
}

} // namespace
} // namespace calmora::domain
