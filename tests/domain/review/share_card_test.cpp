// The share card's week summary, open time, rhythm bars, caption, file name and drawn content.
#include <gtest/gtest.h>

#include "domain/planner/week_summary.h"
#include "domain/review/share_card.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/domain/review/review_texts.h"

namespace calmora::domain {
namespace {

using domain::EventType;
using test::at;
using test::event;
using test::series;

// Builds a document holding only the given events, so the display range and every other setting
// keep their defaults.
AppData withEvents(std::vector<CalendarEvent> events) {
    AppData d;
    d.events = EventList(std::move(events));
    return d;
}

// Wednesday 25 March 2026, in the week of Monday 23 March.
const auto kNow = at(2026, 3, 25, 15);

// Summarises in English with the clock fixed at kNow, so the anchor alone moves the week while the
// current week stays that of 23 March 2026.
ShareWeekSummary summarize(const AppData& data, domain::LocalDateTime anchor = kNow) {
    return summarizeShareWeek(data, anchor, Language::English, kNow);
}

TEST(ShareWeek, OpenTimeOfTheDisplayRange) {
    struct Case {
        const char* name;
        std::vector<CalendarEvent> events;
        CalendarDisplay display;
        double minutes;
        int rate;
    };
    auto dailyRest = series("rest", "2026-01-01", domain::Frequency::Daily, "12:00");
    const Case cases[] = {
        {"empty week", {}, {"08:00", "21:00"}, 5460, 100},
        {"a daily hour of rest", {dailyRest}, {"08:00", "21:00"}, 5040, 92},
        {"focus never occupies",
         {event("f", "2026-03-24", "09:00", 180, EventType::Focus)},
         {"08:00", "21:00"},
         5460,
         100},
        {"cut to the range",
         {event("early", "2026-03-24", "06:00", 180), event("late", "2026-03-24", "21:00", 120)},
         {"08:00", "21:00"},
         5400,
         99},
        {"overlaps count once",
         {event("a", "2026-03-24", "10:00", 120), event("b", "2026-03-24", "11:00", 90, EventType::Health)},
         {"08:00", "21:00"},
         5310,
         97},
        {"another range", {}, {"09:00", "17:00"}, 3360, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = withEvents(c.events);
        data.calendarDisplay = c.display;
        const auto s = summarize(data);
        ASSERT_TRUE(s.openTime);
        EXPECT_DOUBLE_EQ(s.openTime->minutes, c.minutes);
        EXPECT_EQ(s.openTime->rate, c.rate);
        // The summary's figure must equal weekOpenTime for the same events, range and clock.
        EXPECT_EQ(s.openTime, weekOpenTime(data.events, data.calendarDisplay, kNow));
    }
    // 91 h / 100 % and 84 h / 92 % as the card writes them.
    const ShareCardOptions hours;
    auto rate = hours;
    rate.metric = OpenTimeMetric::Rate;
    const auto empty = summarize(AppData{});
    EXPECT_EQ(shareCardContent(empty, hours, "", test::reviewTexts()).openTime.value, "91h");
    EXPECT_EQ(shareCardContent(empty, rate, "", test::reviewTexts()).openTime.value, "100%");
    const auto rested = summarize(withEvents({dailyRest}));
    EXPECT_EQ(shareCardContent(rested, hours, "", test::reviewTexts()).openTime.value, "84h");
    EXPECT_EQ(shareCardContent(rested, rate, "", test::reviewTexts()).openTime.value, "92%");
}

// A stored range whose end is not after its start (or that cannot be read) has no displayed minutes: the
// energy card and the sidebar show no open time, and neither do the card and its caption, in either metric.
TEST(ShareWeek, ABrokenDisplayRangeGivesNoOpenTimeFigure) {
    // The 90 focus minutes leave something to share while reversed, empty and unreadable ranges
    // give no open time at all.
    auto data = withEvents(
        {event("f", "2026-03-24", "09:00", 90, EventType::Focus), event("r", "2026-03-24", "12:00", 60)});
    ShareCardOptions rate;
    rate.metric = OpenTimeMetric::Rate;
    ShareCardOptions noFocus;
    noFocus.parts.focus = false;
    ShareCardOptions chinese;
    chinese.language = Language::SimplifiedChinese;
    // For each range both functions give no open time. The card shows a dash in either metric, and
    // the caption drops its open-time clause, keeping the focus sentence or, with focus off, only
    // the brand line.
    for (const CalendarDisplay& display :
         {CalendarDisplay{"21:00", "08:00"}, CalendarDisplay{"09:00", "09:00"},
          CalendarDisplay{"nine", "17:00"}}) {
        SCOPED_TRACE(display.start + "–" + display.end);
        data.calendarDisplay = display;
        ASSERT_FALSE(weekOpenTime(data.events, data.calendarDisplay, kNow)) << "as the energy card shows it";
        const auto s = summarize(data);
        EXPECT_FALSE(s.openTime);
        for (const auto& options : {ShareCardOptions{}, rate})
            EXPECT_EQ(shareCardContent(s, options, "", test::reviewTexts()).openTime.value, "—");
        EXPECT_EQ(shareCaption(s, {}, test::reviewTexts()),
                  "This week I completed 1.5 hours of focus.\n\nCalmora · Vovudozeze");
        EXPECT_EQ(shareCaption(s, chinese, test::reviewTexts()),
                  "本周我完成了 1.5 小时专注。\n\n小留白 · Vovudozeze");
        EXPECT_EQ(shareCaption(s, noFocus, test::reviewTexts()), "Calmora · Vovudozeze");
        EXPECT_TRUE(canShare(s, {})) << "the week still has its focus and life time to share";
    }
}

// Anchored late on Sunday 03-29, the week is still 03-23 to 03-29. The Monday 03-30 event and the
// previous week's priority fall outside it, so there is no priority status even though focus and
// health minutes exist.
TEST(ShareWeek, DaysCategoriesAndPriorityOfTheAnchorsWeek) {
    auto data = withEvents({event("f", "2026-03-23", "09:00", 90, EventType::Focus),
                            event("h", "2026-03-29", "09:00", 30, EventType::Health),
                            event("outside", "2026-03-30", "09:00", 30)});
    data.priorities.push_back({"2026-03-16", "Last week", true});
    auto s = summarize(data, at(2026, 3, 29, 22));
    EXPECT_EQ(s.start, "2026-03-23");
    EXPECT_EQ(s.end, "2026-03-29");
    EXPECT_EQ(s.rangeLabel, "Mar 23 — Mar 29");
    EXPECT_DOUBLE_EQ(s.focusMinutes, 90);
    EXPECT_EQ(s.focusCount, 1);
    EXPECT_DOUBLE_EQ(s.days[0].focusMinutes, 90);
    EXPECT_DOUBLE_EQ(s.days[6].lifeMinutes, 30);
    EXPECT_DOUBLE_EQ(s.categories[1].minutes, 30);
    EXPECT_FALSE(s.priorityStatus);
    EXPECT_TRUE(s.hasRecordedContent);

    // A priority keyed to the week's Monday gives Progress until it is completed, then Completed.
    data.priorities.push_back({"2026-03-23", "This week", false});
    EXPECT_EQ(summarize(data).priorityStatus, PriorityStatus::Progress);
    data.priorities.back().completed = true;
    EXPECT_EQ(summarize(data).priorityStatus, PriorityStatus::Completed);
}

// Whether a week is current depends on the fixed clock, not the anchor. Both ends of 23–29 March
// 2026 are current, while the days on either side and the same date a year earlier are not. Only a
// current week gets a cutoff date and an as-of line naming the clock's weekday.
TEST(ShareWeek, AsOfLineOnlyOnTheCurrentWeek) {
    const std::pair<domain::LocalDateTime, bool> cases[] = {{at(2026, 3, 23, 0), true},
                                                            {at(2026, 3, 29, 23, 59), true},
                                                            {at(2026, 3, 22, 12), false},
                                                            {at(2026, 3, 30, 0), false},
                                                            {at(2025, 3, 25), false}};
    for (const auto& [anchor, current] : cases) {
        const auto s = summarize(AppData{}, anchor);
        EXPECT_EQ(s.isCurrentWeek, current) << s.start;
        EXPECT_EQ(s.cutoffDate.has_value(), current);
        const auto content = shareCardContent(s, {}, "", test::reviewTexts());
        EXPECT_EQ(content.asOf.has_value(), current);
        if (current) {
            EXPECT_EQ(*content.asOf, "As of Wed");
        }
    }
    // The as-of line follows the card's language option.
    ShareCardOptions chinese;
    chinese.language = Language::SimplifiedChinese;
    EXPECT_EQ(shareCardContent(summarize(AppData{}), chinese, "", test::reviewTexts()).asOf, "截至周三");
}

// The scale is the largest day figure, here the busy 600 minutes, which fill the track. A nonzero
// bar is raised to at least 5 percent (1 / 600 is under 0.2), while a zero bar stays zero.
TEST(ShareWeek, RhythmBarsHaveAFivePercentMinimum) {
    auto data = withEvents({event("tiny", "2026-03-23", "09:00", 1, EventType::Focus),
                            event("busy", "2026-03-24", "08:00", 600)});
    const auto s = summarize(data);
    EXPECT_DOUBLE_EQ(rhythmScale(s), 600);
    const auto content = shareCardContent(s, {}, "", test::reviewTexts());
    EXPECT_DOUBLE_EQ(content.days[0].focusPercent, 5);
    EXPECT_DOUBLE_EQ(content.days[0].lifePercent, 0);
    EXPECT_DOUBLE_EQ(content.days[1].lifePercent, 100);
    EXPECT_DOUBLE_EQ(content.days[2].focusPercent, 0);
    // The scale is at least an hour: 30 minutes fill half a track.
    EXPECT_DOUBLE_EQ(rhythmScale(summarize(withEvents({event("r", "2026-03-23", "09:00", 30)}))), 60);
    EXPECT_DOUBLE_EQ(rhythmBarPercent(30, 60), 50);
    EXPECT_EQ(content.days[0].weekday, "Mon");
}

// Every day of the week, even at 23:59, yields the Monday's key in the image name.
TEST(ShareWeek, FileNameIsTheMondayForAnyDayOfTheWeek) {
    for (unsigned day = 23; day <= 29; ++day)
        EXPECT_EQ(shareImageFileName(summarize(AppData{}, at(2026, 3, day, 23, 59)).start),
                  "calmora-week-2026-03-23.png");
}

// The caption parts, in order reflection, summary sentence and brand line, are joined by a blank
// line. The reflection is trimmed, a hidden part drops out even when its text is set, and the
// card's language option chooses the sentence's tables.
TEST(ShareCaption, PartsJoinedByABlankLine) {
    const auto focus = summarize(withEvents({event("f", "2026-03-24", "09:00", 90, EventType::Focus)}));
    struct Case {
        const char* name;
        ShareCardOptions options;
        std::string caption;
    };
    ShareCardOptions reflective;
    reflective.reflection = "  A slow week.\n ";
    ShareCardOptions noFocus;
    noFocus.parts.focus = false;
    noFocus.parts.brand = false;
    ShareCardOptions hiddenReflection = reflective;
    hiddenReflection.parts.reflection = false;
    hiddenReflection.metric = OpenTimeMetric::Rate; // the caption states hours whatever the metric
    ShareCardOptions chinese;
    chinese.language = Language::SimplifiedChinese;
    const Case cases[] = {
        {"focus sentence",
         {},
         "This week I completed 1.5 hours of focus and kept 91 hours open for life.\n\nCalmora · Vovudozeze"},
        {"reflection first, trimmed", reflective,
         "A slow week.\n\nThis week I completed 1.5 hours of focus and kept 91 hours open for life.\n\n"
         "Calmora · Vovudozeze"},
        {"focus hidden", noFocus, "This week I kept 91 hours open for life."},
        {"reflection hidden", hiddenReflection,
         "This week I completed 1.5 hours of focus and kept 91 hours open for life.\n\nCalmora · Vovudozeze"},
        {"card language", chinese,
         "本周我完成了 1.5 小时专注，为生活留出了 91 小时留白。\n\n小留白 · Vovudozeze"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shareCaption(focus, c.options, test::reviewTexts()), c.caption) << c.name;
    // A week with no focus minutes drops the focus clause but keeps the open-life clause and the
    // brand line.
    EXPECT_EQ(shareCaption(summarize(AppData{}), {}, test::reviewTexts()),
              "This week I kept 91 hours open for life.\n\nCalmora · Vovudozeze");
}

// A week with no recorded content can be shared only through a reflection. Whitespace alone does
// not count, the text is trimmed and set in curly quotes, and switching the reflection part off
// takes that away again.
TEST(ShareCard, WhatCanBeSharedAndWhatIsShown) {
    ShareCardOptions options;
    const auto empty = summarize(AppData{});
    EXPECT_FALSE(canShare(empty, options));
    options.reflection = "   ";
    EXPECT_FALSE(canShare(empty, options));
    options.reflection = " Kept Sunday free ";
    EXPECT_TRUE(canShare(empty, options));
    EXPECT_EQ(shareCardContent(empty, options, "", test::reviewTexts()).reflection,
              "\u201CKept Sunday free\u201D");
    options.parts.reflection = false;
    EXPECT_FALSE(canShare(empty, options));

    // Only a priority: shareable, a pill and the open time, no focus metric and no life section.
    AppData priorityOnly;
    // A completed priority alone makes the week shareable and fills the priority pill. The focus
    // and life sections stay absent with no minutes behind them, and a given name shows only when
    // its part is on.
    priorityOnly.priorities.push_back({"2026-03-23", "Secret plan", true});
    const auto p = summarize(priorityOnly);
    EXPECT_TRUE(canShare(p, ShareCardOptions{}));
    const auto content = shareCardContent(p, ShareCardOptions{}, "Ada", test::reviewTexts());
    ASSERT_TRUE(content.priority);
    EXPECT_EQ(content.priority->status, "Completed");
    EXPECT_FALSE(content.focus);
    EXPECT_FALSE(content.lifeHeading);
    EXPECT_FALSE(content.name) << "the name part is off by default";

    // With the name part on, the name is trimmed, and a blank one gives no name.
    ShareCardOptions named;
    named.parts.name = true;
    EXPECT_EQ(shareCardContent(p, named, " Ada ", test::reviewTexts()).name, "Ada");
    EXPECT_FALSE(shareCardContent(p, named, "  ", test::reviewTexts()).name);
}

// The focus metric reads hours and sessions from the single 90-minute session. Chips list only
// categories with minutes, here rest at 150 minutes (2.5h) and life, and skip health.
TEST(ShareCard, MetricsAndChipsFollowTheirParts) {
    const auto s = summarize(withEvents({event("f", "2026-03-24", "09:00", 90, EventType::Focus),
                                         event("r", "2026-03-24", "12:00", 150),
                                         event("l", "2026-03-25", "12:00", 60, EventType::Life)}));
    const auto shown = shareCardContent(s, {}, "", test::reviewTexts());
    ASSERT_TRUE(shown.focus);
    EXPECT_EQ(shown.focus->label, "Completed focus");
    EXPECT_EQ(shown.focus->value, "1.5h · 1 sessions");
    EXPECT_EQ(shown.lifeHeading, "Reserved for life");
    ASSERT_EQ(shown.chips.size(), 2u) << "categories without minutes have no chip";
    EXPECT_EQ(shown.chips[0].name, "Rest");
    EXPECT_EQ(shown.chips[0].hours, "2.5h");
    EXPECT_EQ(shown.chips[1].category, EventType::Life);

    // Turning off focus, life and brand removes the focus metric, the life heading along with
    // every chip, and the brand.
    ShareCardOptions hidden;
    hidden.parts.focus = false;
    hidden.parts.life = false;
    hidden.parts.brand = false;
    const auto bare = shareCardContent(s, hidden, "", test::reviewTexts());
    EXPECT_FALSE(bare.focus);
    EXPECT_FALSE(bare.lifeHeading);
    EXPECT_TRUE(bare.chips.empty());
    EXPECT_FALSE(bare.brand);
}

// Each theme and part name parses back to itself, and unknown names or metric words give nothing.
// characterCount counts code points, not bytes, so an ASCII letter, a CJK character and an emoji
// make 3.
TEST(ShareCard, OptionNamesParse) {
    for (auto theme : kShareThemes)
        EXPECT_EQ(parseShareTheme(shareThemeName(theme)), theme);
    for (auto part : kShareParts)
        EXPECT_EQ(parseSharePart(sharePartName(part)), part);
    EXPECT_FALSE(parseShareTheme("Calm"));
    EXPECT_FALSE(parseSharePart("title"));
    EXPECT_EQ(parseOpenTimeMetric("rate"), OpenTimeMetric::Rate);
    EXPECT_FALSE(parseOpenTimeMetric("percent"));
    EXPECT_EQ(characterCount("a文😀"), 3u);
}

} // namespace
} // namespace calmora::domain
