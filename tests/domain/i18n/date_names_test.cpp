// Date names and short date forms in both languages.
#include <gtest/gtest.h>

#include "domain/i18n/date_names.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

TEST(DateNames, ShortFormsInBothLanguages) {
    const year_month_day monday = 2026y / March / 2; // a Monday
    const year_month_day sunday = 2026y / March / 29;
    // English uses the short month name and the day, while Chinese uses month 月 day 日. Neither
    // pads with leading zeros.
    EXPECT_EQ(shortMonthDay(Language::English, monday), "Mar 2");
    EXPECT_EQ(shortMonthDay(Language::SimplifiedChinese, monday), "3月2日");
    EXPECT_EQ(shortMonthDay(Language::English, 2025y / December / 31), "Dec 31");
    // The numeric form is month/day in both languages.
    EXPECT_EQ(numericMonthDay(Language::English, monday), "3/2");
    EXPECT_EQ(numericMonthDay(Language::SimplifiedChinese, monday), "3/2");
    EXPECT_EQ(weekdayMonthDay(Language::English, monday), "Mon, Mar 2");
    // Chinese puts the weekday after the date, while English puts it first followed by a comma.
    EXPECT_EQ(weekdayMonthDay(Language::SimplifiedChinese, sunday), "3月29日周日");
    EXPECT_EQ(shortWeekdayName(Language::English, Sunday), "Sun");
    EXPECT_EQ(shortWeekdayName(Language::SimplifiedChinese, Monday), "周一");
    EXPECT_EQ(shortMonthName(Language::English, January), "Jan");
    EXPECT_EQ(shortMonthName(Language::SimplifiedChinese, December), "12月");
    // English uses the full month name before the year, while Chinese puts the year first.
    EXPECT_EQ(monthYearText(Language::English, 2026y / December), "December 2026");
    EXPECT_EQ(monthYearText(Language::English, 2026y / May), "May 2026");
    EXPECT_EQ(monthYearText(Language::SimplifiedChinese, 2026y / December), "2026年12月");
}

// Milliseconds are truncated rather than rounded: 20.999 s prints as 20. Hours, minutes and
// seconds are zero-padded to two digits.
TEST(DateNames, LocalDateTimeToTheSecond) {
    const struct {
        Language language;
        local_time<milliseconds> time;
        const char* text;
    } cases[] = {
        {Language::English, local_days{2026y / March / 4} + 9h + 5min + 20s + 999ms, "Mar 4, 2026, 09:05:20"},
        {Language::SimplifiedChinese, local_days{2026y / March / 4} + 9h + 5min + 20s,
         "2026年3月4日 09:05:20"},
        {Language::English, local_days{2025y / December / 31} + 23h + 59min + 59s, "Dec 31, 2025, 23:59:59"},
        {Language::SimplifiedChinese, local_days{2026y / January / 1}, "2026年1月1日 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localDateTimeText(c.language, c.time), c.text);
}

} // namespace
} // namespace calmora::domain
