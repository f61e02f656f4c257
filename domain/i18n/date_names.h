// Weekday and month names and the short date forms the planner, insights and share card print, for "en" and
// "zh-CN". Fixed tables rather than the platform locale, so every machine draws the same labels in both
// languages whatever its own regional settings.
#pragma once

#include <chrono>
#include <string>

#include "domain/i18n/language.h"

namespace calmora::domain {

// "Mon" / "周一".
std::string shortWeekdayName(Language language, std::chrono::weekday day);

// "Mar" / "3月".
std::string shortMonthName(Language language, std::chrono::month month);

// The month's full name with its year: "December 2026" / "2026年12月" (the heading over the page titles).
std::string monthYearText(Language language, std::chrono::year_month month);

// Short month and numeric day: "Mar 3" / "3月3日" (the two ends of a week range label).
std::string shortMonthDay(Language language, std::chrono::year_month_day date);

// Numeric month and day: "3/2" in both languages (week points of the insights chart).
std::string numericMonthDay(Language language, std::chrono::year_month_day date);

// Short weekday with short month and day: "Mon, Mar 2" / "3月2日周一" (day points of the insights chart).
std::string weekdayMonthDay(Language language, std::chrono::year_month_day date);

// A local date and time to the second, in the language's usual order: "Mar 4, 2026, 09:05:20" /
// "2026年3月4日 09:05:20" (the focus timer's start and end).
std::string localDateTimeText(Language language, std::chrono::local_time<std::chrono::milliseconds> time);

} // namespace calmora::domain
