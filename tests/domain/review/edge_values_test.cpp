// Documents that validate but hold values at the edges of the format: durations near the largest finite
// number, and weeks that reach past the first or last day a date key can name. Every summary that adds
// minutes (week, projects, insights, share card) must stay finite with labels that read as numbers, and a
// week at either end of the calendar shows what lies inside it.
#include <limits>

#include <gtest/gtest.h>

#include "domain/planner/project_rules.h"
#include "domain/planner/week_summary.h"
#include "domain/planner/week_view.h"
#include "domain/review/insights.h"
#include "domain/review/review_numbers.h"
#include "domain/review/share_card.h"
#include "domain/time/minute_sum.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/domain/review/review_texts.h"

namespace calmora::domain {
namespace {

using domain::EventType;
using test::at;
using test::event;

constexpr double kLargest = std::numeric_limits<double>::max();

CalendarEvent linked(CalendarEvent e) {
    e.projectId = "p";
    return e;
}

AppData documentOf(std::vector<CalendarEvent> events, const std::string& monday) {
    AppData data;
    data.events = EventList(std::move(events));
    data.projects.push_back(Project{"p", "Book", "", "#6f8d73", false, "2025-01-01T00:00:00.000Z", {}});
    data.priorities.push_back(WeeklyPriority{monday, "Write", false, "p", Json::object()});
    return data;
}

// One record of the largest duration, and three of them, in one week: each sum is the saturated figure,
// and every label made from it is that figure's hours (before, a sum of three was infinite and failed to
// print, and a single one gave "-922337203685477580.-8 h").
TEST(EdgeValues, DurationsNearTheLargestNumberGiveFiniteSumsAndLabels) {
    const std::string saturatedHours = "16666666666666.7"; // kMaxMinuteSum minutes
    for (const int records : {1, 3}) {
        SCOPED_TRACE(std::to_string(records) + " records");
        std::vector<CalendarEvent> events;
        for (int i = 0; i < records; ++i) {
            events.push_back(
                linked(event("f" + std::to_string(i), "2026-03-24", "09:00", kLargest, EventType::Focus)));
            events.push_back(
                event("l" + std::to_string(i), "2026-03-25", "10:00", kLargest, EventType::Life));
        }
        const AppData data = documentOf(events, "2026-03-23");

        const WeekSummary week = weekSummary(data, at(2026, 3, 25), "Default");
        EXPECT_EQ(week.focusMinutes, kMaxMinuteSum);
        EXPECT_EQ(focusHoursText(week.focusMinutes), saturatedHours);
        EXPECT_EQ(week.investment.focusMinutes, kMaxMinuteSum);
        EXPECT_EQ(projectStats(data.events, "p").focusMinutes, kMaxMinuteSum);
        ASSERT_TRUE(week.openTime);
        EXPECT_EQ(week.openTime->minutes, 7 * 13 * 60 - 11 * 60); // 08:00–21:00, less 10:00–21:00 of one day
        EXPECT_EQ(unionMinutes(week.occurrences), kMaxMinuteSum);

        const InsightsSummary insights =
            summarizeRange(data.events, at(2026, 3, 25), 4, Language::English, test::reviewTexts());
        EXPECT_EQ(insights.focusMinutes, kMaxMinuteSum);
        EXPECT_EQ(insights.lifeMinutes, kMaxMinuteSum);
        EXPECT_EQ(insights.focusAverage, roundHalfUp(kMaxMinuteSum / records));
        EXPECT_EQ(insights.points.back().focusMinutes, kMaxMinuteSum);
        const auto& life = insights.categories[2];
        EXPECT_EQ(life.minutes, kMaxMinuteSum);
        EXPECT_EQ(life.percentage, 100);
        EXPECT_EQ(life.labelValue, saturatedHours + " h");
        for (const auto& line :
             pointTooltipLines(insights.points.back(), Language::English, test::reviewTexts()))
            EXPECT_EQ(line.find('-'), std::string::npos) << line;

        const ShareWeekSummary share =
            summarizeShareWeek(data, at(2026, 3, 25), Language::English, at(2026, 3, 25));
        EXPECT_EQ(share.focusMinutes, kMaxMinuteSum);
        EXPECT_EQ(share.categories[2].minutes, kMaxMinuteSum);
        EXPECT_EQ(share.days[1].focusMinutes, kMaxMinuteSum);
        EXPECT_EQ(hoursCompact(share.focusMinutes), saturatedHours);
    }
    // The conversions themselves, given any figure.
    EXPECT_EQ(hoursOneDecimal(kLargest), saturatedHours);
    EXPECT_EQ(hoursCompact(kLargest), saturatedHours);
    EXPECT_EQ(roundHalfUp(kLargest), 1'000'000'000'000'000'000LL);
    EXPECT_EQ(roundHalfUp(-kLargest), -1'000'000'000'000'000'000LL);
    EXPECT_EQ(addMinutes(kMaxMinuteSum, 1), kMaxMinuteSum);
    EXPECT_EQ(addMinutes(5, std::numeric_limits<double>::quiet_NaN()), 5);
}

// The week of 9999-12-31 ends in year 10000 and the week of 0000-01-01 begins in the year before: each
// summarises its days that have date keys (before, both summarised to nothing).
TEST(EdgeValues, WeeksAtTheEndsOfTheCalendarSummariseWhatLiesInside) {
    struct Case {
        const char* date;
        domain::LocalDateTime anchor;
        std::size_t day; // the date's place in its week
    };
    const Case cases[] = {{"9999-12-31", at(9999, 12, 31), 4}, {"0000-01-01", at(0, 1, 1), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const AppData data = documentOf({linked(event("f", c.date, "09:00", 45, EventType::Focus)),
                                         event("l", c.date, "10:00", 30, EventType::Health)},
                                        toDateKey(weekStartOf(c.anchor)));
        const WeekSummary week = weekSummary(data, c.anchor, "Default");
        EXPECT_EQ(week.occurrences.size(), 2u);
        EXPECT_EQ(week.focusMinutes, 45);
        EXPECT_EQ(week.investment.focusMinutes, 45);
        ASSERT_TRUE(week.openTime);
        EXPECT_EQ(week.openTime->minutes, 7 * 13 * 60 - 30);
        std::size_t shown = 0;
        for (const auto& group : buildWeekView(data, c.anchor, "", c.anchor).visibleEventGroups)
            shown += group.events.size();
        EXPECT_EQ(shown, 2u);

        for (const int weeks : {1, 12}) {
            const InsightsSummary insights =
                summarizeRange(data.events, c.anchor, weeks, Language::English, test::reviewTexts());
            EXPECT_EQ(insights.focusMinutes, 45) << weeks;
            EXPECT_EQ(insights.lifeMinutes, 30) << weeks;
            const auto& point = weeks == 1 ? insights.points[c.day] : insights.points.back();
            EXPECT_EQ(point.focusMinutes, 45) << weeks;
            EXPECT_EQ(point.lifeCount, 1) << weeks;
        }

        const ShareWeekSummary share = summarizeShareWeek(data, c.anchor, Language::English, c.anchor);
        EXPECT_EQ(share.focusMinutes, 45);
        EXPECT_EQ(share.days[c.day].focusMinutes, 45);
        EXPECT_EQ(share.days[c.day].lifeMinutes, 30);
        EXPECT_TRUE(share.hasRecordedContent);
    }
}

} // namespace
} // namespace calmora::domain
