// Date keys, weeks and times of day for every planner view.
//
// Day arithmetic is calendar arithmetic on local dates (std::chrono::local_days), never multiples
// of 24 hours, so a week has seven distinct dates whatever the daylight-saving rules. A date key
// is YYYY-MM-DD; anything else, or a date that does not exist, is refused rather than guessed.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domain/time/local_time.h"

namespace calmora::domain {

using domain::LocalDateTime;
using std::chrono::local_days;

std::string toDateKey(local_days date);
std::string toDateKey(LocalDateTime dateTime);
// Local midnight of the key's date.
std::optional<local_days> parseDateKey(std::string_view key);
bool isDateKey(std::string_view key);

// n calendar days later (n may be negative). Fails for a malformed key or a result outside the
// four-digit years.
std::optional<std::string> addDaysToKey(std::string_view key, int n);
// The time of day stays as it was.
LocalDateTime addDaysToDate(LocalDateTime dateTime, int n);
std::optional<int> daysBetween(std::string_view fromKey, std::string_view toKey);

// The Monday of the week containing the date; a Sunday belongs to the week begun six days earlier.
local_days weekStartOf(LocalDateTime dateTime);
std::array<local_days, 7> weekDates(LocalDateTime dateTime);

// Minute value of HH:MM (00:00 to 24:00).
std::optional<int> toMinutes(std::string_view text);
// HH:MM of m after clamping to 0..1440, so 1440 and more give 24:00.
std::string formatMinutes(double m);

// First and last date as short month and day joined by " — ": "Mar 3 — Mar 9", "3月3日 — 3月9日".
// Any language other than "zh-CN" is written in English.
std::string formatWeekRange(std::span<const local_days> dates, std::string_view language);

} // namespace calmora::domain
