// Date names for the two interface languages.
#include "domain/i18n/date_names.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace calmora::domain {

namespace {

// Indexed by the ISO weekday minus one, so slot 0 is Monday in both weekday tables and the same
// index picks the same day in either language.
constexpr std::array<std::string_view, 7> kEnglishWeekdays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kChineseWeekdays{"周一", "周二", "周三", "周四",
                                                           "周五", "周六", "周日"};
constexpr std::array<std::string_view, 12> kEnglishMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only monthYearText reads the full names; shortMonthName uses the three-letter table above.
constexpr std::array<std::string_view, 12> kEnglishFullMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// A valid month gives 1 to 12; the English tables are indexed with this value minus one, so
// callers that index check month.ok() first.
unsigned monthNumber(std::chrono::month month) {
    return static_cast<unsigned>(month);
}

unsigned dayNumber(std::chrono::year_month_day date) {
    return static_cast<unsigned>(date.day());
}

} // namespace

// iso_encoding turns Sunday 0 into 7, so the subtraction never wraps below zero; only a weekday
// outside 0 to 6 lands at 7 or more and gets the empty string.
std::string shortWeekdayName(Language language, std::chrono::weekday day) {
    // iso_encoding: Monday 1 … Sunday 7, matching the weeks of the planner.
    const auto index = day.iso_encoding() - 1;
    if (index >= 7)
        return {};
    return std::string(language == Language::SimplifiedChinese ? kChineseWeekdays[index]
                                                               : kEnglishWeekdays[index]);
}

std::string shortMonthName(Language language, std::chrono::month month) {
    if (!month.ok())
        return {};
    // Chinese needs no table: the month number with 月, so March gives "3月".
    if (language == Language::SimplifiedChinese)
        return std::to_string(monthNumber(month)) + "月";
    return std::string(kEnglishMonths[monthNumber(month) - 1]);
}

std::string monthYearText(Language language, std::chrono::year_month month) {
    if (!month.ok())
        return {};
    // The year is printed as a plain number without padding, so year 2026 gives "2026" and year 5
    // gives "5".
    const std::string year = std::to_string(static_cast<int>(month.year()));
    if (language == Language::SimplifiedChinese)
        return year + "年" + std::to_string(monthNumber(month.month())) + "月";
    return std::string(kEnglishFullMonths[monthNumber(month.month()) - 1]) + " " + year;
}

// Built on shortMonthName, so Chinese is "3月" + "3" + "日" = "3月3日" and English "Mar" + " " + "3";
// an invalid month leaves only the day part.
std::string shortMonthDay(Language language, std::chrono::year_month_day date) {
    if (language == Language::SimplifiedChinese)
        return shortMonthName(language, date.month()) + std::to_string(dayNumber(date)) + "日";
    return shortMonthName(language, date.month()) + " " + std::to_string(dayNumber(date));
}

std::string numericMonthDay(Language, std::chrono::year_month_day date) {
    return std::to_string(monthNumber(date.month())) + "/" + std::to_string(dayNumber(date));
}

// The weekday comes from the date's day count. Chinese puts it last ("3月2日周一") and English first
// ("Mon, Mar 2").
std::string weekdayMonthDay(Language language, std::chrono::year_month_day date) {
    const std::chrono::weekday day{std::chrono::sys_days{date}};
    if (language == Language::SimplifiedChinese)
        return shortMonthDay(language, date) + shortWeekdayName(language, day);
    return shortWeekdayName(language, day) + ", " + shortMonthDay(language, date);
}

std::string localDateTimeText(Language language, std::chrono::local_time<std::chrono::milliseconds> time) {
    using namespace std::chrono;
    // floor rounds toward the past, so `time - day` is always within 0 to 24 hours, also for times
    // before the epoch.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    // Milliseconds are dropped, not rounded: 09:05:20.999 prints as 09:05:20.
    const hh_mm_ss clock{floor<seconds>(time - day)};
    // Room for "HH:MM:SS" and the terminator, since the hours stay below 24.
    char hms[16];
    std::snprintf(hms, sizeof hms, "%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()));
    const std::string year = std::to_string(static_cast<int>(date.year()));
    // Chinese: "2026年" + "3月4日" + " " + "09:05:20"; English: "Mar 4" + ", 2026, " + "09:05:20".
    if (language == Language::SimplifiedChinese)
        return year + "年" + shortMonthDay(language, date) + " " + hms;
    return shortMonthDay(language, date) + ", " + year + ", " + hms;
}

} // namespace calmora::domain
