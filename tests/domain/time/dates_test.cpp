// Date keys, weeks and times of day. Runs under zones with daylight saving (see CMakeLists).
#include <gtest/gtest.h>

#include "domain/time/dates.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

// Precondition: k must be a valid key, because the optional from parseDateKey is dereferenced
// without a check.
local_days key(const char* k) {
    return *parseDateKey(k);
}

TEST(Dates, DateKeysRoundTripAndRejectWhatIsNotADate) {
    EXPECT_EQ(toDateKey(local_days{year{2025} / 3 / 5}), "2025-03-05");
    // A time of day inside the date is dropped: 23:59 on 5 March still formats as the 5th, so the
    // key names the calendar day and is never rounded up.
    EXPECT_EQ(toDateKey(local_days{year{2025} / 3 / 5} + hours{23} + minutes{59}), "2025-03-05");
    EXPECT_EQ(toDateKey(key("2024-02-29")), "2024-02-29");
    // Each input fails for its own reason: a day past the month's end (2025 is not a leap year,
    // April has 30 days), a month outside 1..12, unpadded fields, a trailing time, missing or
    // other separators, empty text and letters. The failing input is printed through <<.
    for (const char* bad : {"2025-02-29", "2025-13-01", "2025-00-10", "2025-3-5", "2025-03-05T00:00",
                            "20250305", "2025/03/05", "", "abcd-ef-gh", "2025-04-31"})
        EXPECT_FALSE(parseDateKey(bad).has_value()) << bad;
}

TEST(Dates, DayArithmeticIsInCalendarDays) {
    struct Case {
        const char* from;
        int n;
        const char* to;
    };
    // Every case is checked both ways: adding n to from gives to, and daysBetween(from, to) gives
    // n back. The Europe and Sao Paulo dates are days whose local length is not 24 hours, yet one
    // step must still move exactly one date.
    const Case cases[] = {
        {"2025-03-29", 1, "2025-03-30"},    {"2025-03-30", 1, "2025-03-31"}, // Europe: spring forward
        {"2025-10-26", -1, "2025-10-25"},   {"2018-11-03", 1, "2018-11-04"}, // Sao Paulo: no midnight
        {"2024-02-28", 1, "2024-02-29"},    {"2024-12-31", 1, "2025-01-01"},
        {"2025-01-01", -366, "2024-01-01"}, {"2025-03-10", 0, "2025-03-10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addDaysToKey(c.from, c.n), c.to) << c.from << " + " << c.n;
        EXPECT_EQ(daysBetween(c.from, c.to), c.n) << c.from << " -> " << c.to;
    }
    // Stepping past 9999-12-31 leaves the four-digit key range, and two billion days is beyond any
    // year a key can hold, so both give nullopt and not a wrapped date.
    EXPECT_EQ(addDaysToKey("9999-12-31", 1), std::nullopt);
    EXPECT_EQ(addDaysToKey("not a date", 1), std::nullopt);
    EXPECT_EQ(addDaysToKey("2025-01-01", 2'000'000'000), std::nullopt);
    EXPECT_EQ(daysBetween("2025-01-01", "garbage"), std::nullopt);

    // A date-time keeps its clock time when moved: 22:15 on the 29th plus 2 days is 22:15 on the
    // 31st, across the European spring-forward day.
    const LocalDateTime evening = key("2025-03-29") + hours{22} + minutes{15};
    EXPECT_EQ(addDaysToDate(evening, 2), key("2025-03-31") + hours{22} + minutes{15});
}

TEST(Dates, WeeksRunMondayToSunday) {
    // Sunday 9 March belongs to the week of Monday 3 March, so weeks begin on Monday.
    EXPECT_EQ(weekStartOf(key("2025-03-09")), key("2025-03-03"));            // Sunday
    EXPECT_EQ(weekStartOf(key("2025-03-03") + hours{0}), key("2025-03-03")); // Monday
    // The last minute of Saturday still maps back to that Monday.
    EXPECT_EQ(weekStartOf(key("2025-03-08") + hours{23} + minutes{59}), key("2025-03-03"));
    // A week start may fall in the previous year: Wednesday 1 January 2025 gives Monday 30
    // December 2024.
    EXPECT_EQ(weekStartOf(key("2025-01-01")), key("2024-12-30"));

    // The week of the European spring change still has seven distinct consecutive dates.
    const auto week = weekDates(key("2025-03-30"));
    std::vector<std::string> keys;
    for (auto d : week)
        keys.push_back(toDateKey(d));
    EXPECT_EQ(keys, (std::vector<std::string>{"2025-03-24", "2025-03-25", "2025-03-26", "2025-03-27",
                                              "2025-03-28", "2025-03-29", "2025-03-30"}));
}

TEST(Dates, MinutesAndTheirText) {
    EXPECT_EQ(toMinutes("00:00"), 0);
    EXPECT_EQ(toMinutes("09:30"), 570);
    EXPECT_EQ(toMinutes("23:59"), 1439);
    // "24:00" is accepted as the end of the day, 1440 minutes, while "24:01" below is not.
    EXPECT_EQ(toMinutes("24:00"), 1440);
    // Rejected are a time past the end of the day, an unpadded hour, minute 60, a missing colon, a
    // seconds part, empty text and letters.
    for (const char* bad : {"24:01", "9:30", "09:60", "0930", "09:30:00", "", "ab:cd"})
        EXPECT_FALSE(toMinutes(bad).has_value()) << bad;

    EXPECT_EQ(formatMinutes(0), "00:00");
    EXPECT_EQ(formatMinutes(570), "09:30");
    EXPECT_EQ(formatMinutes(1440), "24:00");
    // Values are clamped to 0..1440 before formatting: 1530 gives "24:00" and -20 gives "00:00".
    EXPECT_EQ(formatMinutes(1530), "24:00");
    EXPECT_EQ(formatMinutes(-20), "00:00");
}

TEST(Dates, WeekRangeInBothLanguages) {
    const auto week = weekDates(key("2025-03-05"));
    EXPECT_EQ(formatWeekRange(week, "en"), "Mar 3 — Mar 9");
    EXPECT_EQ(formatWeekRange(week, "zh-CN"), "3月3日 — 3月9日");
    const auto turn = weekDates(key("2025-12-31"));
    // A week that spans the new year shows only month and day, so it reads Dec 29 — Jan 4 with no
    // year.
    EXPECT_EQ(formatWeekRange(turn, "en"), "Dec 29 — Jan 4");
}

} // namespace
} // namespace calmora::domain
