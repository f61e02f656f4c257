// The insights summary: range bounds, points, totals and rounding, details, labels in both languages.
#include <gtest/gtest.h>

#include "domain/review/insights.h"
#include "domain/review/review_numbers.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/domain/review/review_texts.h"

namespace calmora::domain {
namespace {

using domain::EventType;
using test::at;
using test::event;
using test::series;

// Runs the range summary over the given events with the string tables read from the source tree,
// in English unless told otherwise.
InsightsSummary summarize(std::vector<CalendarEvent> events, domain::LocalDateTime anchor, int weeks,
                          Language language = Language::English) {
    return summarizeRange(EventList(std::move(events)), anchor, weeks, language, test::reviewTexts());
}

// Occurrence ids in the order returned, so selections can be compared as plain lists.
std::vector<std::string> ids(const std::vector<EventOccurrence>& list) {
    std::vector<std::string> out;
    for (const auto& o : list)
        out.push_back(o.id());
    return out;
}

// Each point's key, which for week points is that week's Monday.
std::vector<std::string> keys(const InsightsSummary& s) {
    std::vector<std::string> out;
    for (const auto& p : s.points)
        out.push_back(p.key);
    return out;
}

// The range starts on the Monday weeks − 1 weeks before the anchor's own Monday and ends on the
// anchor's Sunday. One week gives seven day points, and more weeks give one point per week. For
// example, anchor 2026-01-04 is a Sunday with Monday 2025-12-29, and seven weeks earlier is
// 2025-11-10.
TEST(SummarizeRange, RangeRunsFromTheFirstMondayToTheAnchorsSunday) {
    struct Case {
        domain::LocalDateTime anchor;
        int weeks;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        // A Sunday belongs to the week begun six days earlier.
        {at(2026, 3, 29, 23, 30), 1, "2026-03-23", "2026-03-29"},
        {at(2026, 3, 23, 0, 0), 1, "2026-03-23", "2026-03-29"},
        {at(2026, 3, 25), 4, "2026-03-02", "2026-03-29"},
        {at(2026, 1, 4), 8, "2025-11-10", "2026-01-04"},
        {at(2026, 3, 25), 12, "2026-01-05", "2026-03-29"},
    };
    for (const auto& c : cases) {
        const auto s = summarize({}, c.anchor, c.weeks);
        SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.weeks));
        EXPECT_EQ(s.start, c.start);
        EXPECT_EQ(s.end, c.end);
        EXPECT_EQ(s.points.size(), c.weeks == 1 ? 7u : static_cast<std::size_t>(c.weeks));
    }
    // The range label joins the first and last dates with a spaced dash.
    const auto four = summarize({}, at(2026, 3, 25), 4);
    EXPECT_EQ(keys(four), (std::vector<std::string>{"2026-03-02", "2026-03-09", "2026-03-16", "2026-03-23"}));
    EXPECT_EQ(four.rangeLabel, "Mar 2 — Mar 29");
}

// Anchor 2026-04-15 has Monday 2026-04-13, and eleven weeks back is 2026-01-26. Week keys are
// stepped as date keys, so each point stays seven days long across a clock change, and a daily
// series gives 7 per week and 84 in all.
TEST(SummarizeRange, TwelveWeeksAcrossADaylightSavingChangeAreTwelveMondaysOfSevenDates) {
    // Europe and North America change their clocks in March; the suite also runs under TZ with such rules.
    const auto s = summarize({series("daily", "2025-01-01", domain::Frequency::Daily)}, at(2026, 4, 15), 12);
    ASSERT_EQ(s.points.size(), 12u);
    EXPECT_EQ(s.start, "2026-01-26");
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        const auto expected = addDaysToKey(s.start, static_cast<int>(7 * i));
        EXPECT_EQ(s.points[i].key, expected);
        EXPECT_EQ(s.points[i].lifeCount, 7) << s.points[i].key;
    }
    EXPECT_EQ(s.lifeCount, 84);
}

// Wednesday occurrences on 03-04, 03-11 and 03-25 count in their weeks, while the excluded 03-18
// leaves the third week at zero; the 180 life minutes are three 60-minute occurrences.
TEST(SummarizeRange, AWeeklySeriesCountsOncePerWeekAndNotOnAnExcludedDate) {
    auto weekly = series("w", "2026-02-18", domain::Frequency::Weekly); // two weeks before the range
    weekly.recurrence->excludedDates = std::vector<std::string>{"2026-03-18"};
    const auto s = summarize({weekly}, at(2026, 3, 25), 4);
    std::vector<int> counts;
    for (const auto& p : s.points)
        counts.push_back(p.lifeCount);
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(s.lifeCount, 3);
    EXPECT_DOUBLE_EQ(s.lifeMinutes, 180);
}

// The average 75 / 2 = 37.5 rounds up to 38, and 75 minutes are 1.25 hours, shown as 1.3. With no
// sessions the average is 0 instead of a division by zero.
TEST(SummarizeRange, AverageAndHoursRoundHalvesUp) {
    const auto s = summarize({event("a", "2026-03-24", "09:00", 25, EventType::Focus),
                              event("b", "2026-03-25", "09:00", 50, EventType::Focus)},
                             at(2026, 3, 25), 1);
    EXPECT_EQ(s.focusCount, 2);
    EXPECT_DOUBLE_EQ(s.focusMinutes, 75);
    EXPECT_EQ(s.focusAverage, 38); // 37.5
    EXPECT_EQ(hoursOneDecimal(s.focusMinutes), "1.3");
    EXPECT_EQ(summarize({}, at(2026, 3, 25), 1).focusAverage, 0);
}

// Each percentage is one category's share of life minutes, rounded half up on its own. 1/1/1 gives
// 33 each (99 in all), and 150 and 90 of 240 give 62.5 and 37.5, so 63 and 38 (101). The focus
// minutes stay out of the total, and no life minutes gives 0 everywhere.
TEST(SummarizeRange, CategoryPercentagesAreOfLifeMinutesAndNeedNotAddUp) {
    struct Case {
        double rest, health, life;
        std::array<int, 3> percentages;
        std::array<const char*, 3> labelValues;
    };
    const Case cases[] = {
        {100, 200, 0, {33, 67, 0}, {"1.7 h", "3.3 h", "0.0 h"}},
        {1, 1, 1, {33, 33, 33}, {"0.0 h", "0.0 h", "0.0 h"}},
        {0, 0, 0, {0, 0, 0}, {"0.0 h", "0.0 h", "0.0 h"}},
        {150, 0, 90, {63, 0, 38}, {"2.5 h", "0.0 h", "1.5 h"}}, // 62.5 and 37.5
    };
    for (const auto& c : cases) {
        std::vector<CalendarEvent> events;
        // A category with zero minutes gets no event, yet the summary must still list all three
        // categories in kLifeCategories order.
        if (c.rest > 0)
            events.push_back(event("r", "2026-03-23", "09:00", c.rest, EventType::Rest));
        if (c.health > 0)
            events.push_back(event("h", "2026-03-24", "09:00", c.health, EventType::Health));
        if (c.life > 0)
            events.push_back(event("l", "2026-03-25", "09:00", c.life, EventType::Life));
        events.push_back(event("f", "2026-03-25", "12:00", 500, EventType::Focus)); // not a life minute
        const auto s = summarize(events, at(2026, 3, 25), 1);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(std::to_string(c.rest) + "/" + std::to_string(c.health) + " #" + std::to_string(i));
            EXPECT_EQ(s.categories[i].category, kLifeCategories[i]);
            EXPECT_EQ(s.categories[i].percentage, c.percentages[i]);
            EXPECT_EQ(s.categories[i].labelValue, c.labelValues[i]);
        }
    }
}

// For one week only Monday 03-23 to Sunday 03-29 counts, so the Sunday before and the early-March
// event are left out. Over four weeks, Sunday 03-22 belongs to the week of 03-16 and the early
// event falls in the first week.
TEST(SummarizeRange, PointsCountTheirOwnDayOrWeek) {
    const std::vector<CalendarEvent> events{event("mon", "2026-03-23", "09:00", 30, EventType::Focus),
                                            event("mon2", "2026-03-23", "10:00", 45),
                                            event("sun", "2026-03-29", "09:00", 20, EventType::Health),
                                            event("before", "2026-03-22", "09:00", 60), // the Sunday before
                                            event("early", "2026-03-02", "09:00", 15, EventType::Focus)};
    const auto day = summarize(events, at(2026, 3, 25), 1);
    EXPECT_EQ(day.events.size(), 3u);
    EXPECT_DOUBLE_EQ(day.points[0].focusMinutes, 30);
    EXPECT_DOUBLE_EQ(day.points[0].lifeMinutes, 45);
    EXPECT_EQ(day.points[6].lifeCount, 1);
    // A day point is labelled by its weekday, and its range label gives the weekday with the date.
    EXPECT_EQ(day.points[0].label, "Mon");
    EXPECT_EQ(day.points[0].rangeLabel, "Mon, Mar 23");

    const auto weeks = summarize(events, at(2026, 3, 25), 4);
    EXPECT_EQ(weeks.points[0].focusCount, 1);
    EXPECT_EQ(weeks.points[2].lifeCount, 1);
    EXPECT_EQ(weeks.points[3].lifeCount, 2);
    // A week point is labelled month/day of its Monday, and its range label gives the
    // Monday-to-Sunday span.
    EXPECT_EQ(weeks.points[3].label, "3/23");
    EXPECT_EQ(weeks.points[3].rangeLabel, "Mar 23 — Mar 29");
}

// Labels come from the requested language's tables whatever the machine's locale; the third
// tooltip line carries the rest event's 60 minutes.
TEST(SummarizeRange, LabelsFollowTheLanguageNotTheMachinesLocale) {
    const auto s = summarize({event("r", "2026-03-23")}, at(2026, 3, 25), 1, Language::SimplifiedChinese);
    EXPECT_EQ(s.rangeLabel, "3月23日 — 3月29日");
    EXPECT_EQ(s.points[0].label, "周一");
    EXPECT_EQ(s.points[0].rangeLabel, "3月23日周一");
    EXPECT_EQ(s.categories[0].label, "休息");
    const auto lines = pointTooltipLines(s.points[0], Language::SimplifiedChinese, test::reviewTexts());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "3月23日周一");
    EXPECT_NE(lines[2].find("60"), std::string::npos);
}

// The lines are the point's range label, then focus minutes with sessions, then life minutes with
// commitments. A count of one takes the singular and zero takes the plural.
TEST(SummarizeRange, TooltipsGiveRangeFocusAndLifeLines) {
    const auto s = summarize({event("f", "2026-03-24", "09:00", 25, EventType::Focus)}, at(2026, 3, 25), 4);
    EXPECT_EQ(pointTooltipLines(s.points[3], Language::English, test::reviewTexts()),
              (std::vector<std::string>{"Mar 23 — Mar 29", "25 minutes · 1 focus session",
                                        "0 minutes · 0 commitments"}));
    // A point with no range label falls back to its short label for the first line.
    InsightsPoint bare;
    bare.label = "3/2";
    bare.focusMinutes = 1;
    bare.focusCount = 2;
    bare.lifeMinutes = 2;
    bare.lifeCount = 1;
    EXPECT_EQ(pointTooltipLines(bare, Language::English, test::reviewTexts()),
              (std::vector<std::string>{"3/2", "1 minute · 2 focus sessions", "2 minutes · 1 commitment"}));
    EXPECT_EQ(pointTooltipLines(bare, Language::SimplifiedChinese, test::reviewTexts()),
              (std::vector<std::string>{"3/2", "1 分钟 · 2 次专注", "2 分钟 · 1 项安排"}));
    // A category tooltip gives the category name, its minutes with its percentage of life minutes,
    // and how many life commitments it holds.
    const auto rest = summarize({event("r", "2026-03-24", "09:00", 90)}, at(2026, 3, 25), 1).categories[0];
    EXPECT_EQ(categoryTooltipLines(rest, Language::English, test::reviewTexts()),
              (std::vector<std::string>{"Rest", "90 minutes · 100%", "1 life commitment"}));
}

// Events without a type count as Rest here. All details of the one-week range come sorted by date,
// start and id, with the Sunday series occurrence last, and d on 03-10 lies outside. A category
// selection keeps only that category, so the focus b and the health c drop out.
TEST(SelectDetails, PicksADayAWeekOrACategoryInOrder) {
    const std::vector<CalendarEvent> events{
        event("b", "2026-03-24", "09:00", 30, EventType::Focus), event("a", "2026-03-24", "09:00", 30),
        event("c", "2026-03-23", "18:00", 30, EventType::Health), event("d", "2026-03-10", "08:00", 30),
        series("s", "2026-03-01", domain::Frequency::Weekly, "07:00")}; // Sundays
    const auto week = summarize(events, at(2026, 3, 25), 1);
    EXPECT_EQ(ids(selectDetails(week, DetailSelection::all())),
              (std::vector<std::string>{"c", "a", "b", "s@2026-03-29"}));
    EXPECT_EQ(ids(selectDetails(week, DetailSelection::period("2026-03-24"))),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ids(selectDetails(week, DetailSelection::ofCategory(EventType::Rest))),
              (std::vector<std::string>{"a", "s@2026-03-29"}));

    // With week points a period key names a whole week: 2026-03-09 takes d on the Tuesday and the
    // series occurrence on Sunday 03-15.
    const auto eight = summarize(events, at(2026, 3, 25), 8);
    EXPECT_EQ(ids(selectDetails(eight, DetailSelection::period("2026-03-09"))),
              (std::vector<std::string>{"d", "s@2026-03-15"}));
}

// The text form is "period:" plus a date key or "category:" plus a life category name. Parsing
// rejects empty text, an empty or non-date key, the focus type (not a life category), and "All"
// capitalised.
TEST(DetailSelection, TextFormRoundTrips) {
    for (const auto& s : {DetailSelection::all(), DetailSelection::period("2026-03-02"),
                          DetailSelection::ofCategory(EventType::Health)})
        EXPECT_EQ(DetailSelection::parse(s.text()), s) << s.text();
    EXPECT_EQ(DetailSelection::period("2026-03-02").text(), "period:2026-03-02");
    EXPECT_EQ(DetailSelection::ofCategory(EventType::Life).text(), "category:life");
    for (const char* bad : {"", "period:", "period:March", "category:focus", "category:", "All"})
        EXPECT_FALSE(DetailSelection::parse(bad)) << bad;
}

// Minutes become hours rounded half up to one decimal, and the compact form drops a trailing .0.
// So 9 minutes (0.15 h) give 0.2, 597 minutes (9.95 h) give 10.0 and 10, 2.9 minutes give 0.0, and
// negative minutes give 0.0 with no minus sign.
TEST(HoursText, OneDecimalOrCompactWithHalvesUp) {
    struct Case {
        double minutes;
        const char* oneDecimal;
        const char* compact;
    };
    const Case cases[] = {{0, "0.0", "0"},      {75, "1.3", "1.3"},   {9, "0.2", "0.2"},
                          {120, "2.0", "2"},    {150, "2.5", "2.5"},  {738, "12.3", "12.3"},
                          {5460, "91.0", "91"}, {5040, "84.0", "84"}, {2.9, "0.0", "0"},
                          {-5, "0.0", "0"},     {597, "10.0", "10"}};
    for (const auto& c : cases) {
        EXPECT_EQ(hoursOneDecimal(c.minutes), c.oneDecimal) << c.minutes;
        EXPECT_EQ(hoursCompact(c.minutes), c.compact) << c.minutes;
    }
}

} // namespace
} // namespace calmora::domain
