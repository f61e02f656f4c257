// Date names and short date forms in both languages.
#include <gtest/gtest.h>

#include "ui/i18n/date_names.h"

namespace calmora::ui {
namespace {

using namespace std::chrono;

TEST(DateNames, ShortFormsInBothLanguages) {
    const year_month_day monday = 2026y / March / 2; // a Monday
    const year_month_day sunday = 2026y / March / 29;
    // The day is not zero-padded in either language.
    EXPECT_EQ(shortMonthDay(Language::English, monday), "Mar 2");
    EXPECT_EQ(shortMonthDay(Language::SimplifiedChinese, monday), "3月2日");
    // The short form carries no year, so the last day of a year reads like any other day.
    EXPECT_EQ(shortMonthDay(Language::English, 2025y / December / 31), "Dec 31");
    EXPECT_EQ(numericMonthDay(Language::English, monday), "3/2");
    // The numeric form is the same in both languages.
    EXPECT_EQ(numericMonthDay(Language::SimplifiedChinese, monday), "3/2");
    EXPECT_EQ(weekdayMonthDay(Language::English, monday), "Mon, Mar 2");
    // Chinese puts the weekday after the date, while English puts it first, followed by a comma.
    EXPECT_EQ(weekdayMonthDay(Language::SimplifiedChinese, sunday), "3月29日周日");
    EXPECT_EQ(shortWeekdayName(Language::English, Sunday), "Sun");
    // Weekday names are checked for both ends of the week.
    EXPECT_EQ(shortWeekdayName(Language::SimplifiedChinese, Monday), "周一");
    EXPECT_EQ(shortMonthName(Language::English, January), "Jan");
    EXPECT_EQ(shortMonthName(Language::SimplifiedChinese, December), "12月");
}

} // namespace
} // namespace calmora::ui
