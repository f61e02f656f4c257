// Instants and the machine's local wall-clock time.
//
// This is the one place that asks the process time zone anything: instants (UTC, as written in
// documents) are turned into local dates and minutes here and back. Everything else in the domain
// works on date keys and minute values. The zone is the process's: TZ through the C library on POSIX
// systems, the system's zone through the Windows API on Windows.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace calmora::domain {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;
using LocalDateTime = std::chrono::local_time<std::chrono::milliseconds>;

// 2026-01-05T08:30:12.345Z
std::string formatInstant(Instant t);

// An ISO 8601 date (YYYY-MM-DD, read as UTC midnight) or date-time (YYYY-MM-DDTHH:MM, optional
// :SS, fraction and zone Z or +-HH:MM; without a zone it is local time). Anything else fails.
std::optional<Instant> parseDateTime(std::string_view text);

// Local wall-clock time of an instant; fails only outside the platform's range (on Windows, the
// years 1601 to 30827).
std::optional<LocalDateTime> toLocal(Instant t);

// The instant of a local wall-clock time. A time skipped by a daylight-saving change is moved
// forward by the gap; a time that occurs twice (clocks going back) is its second occurrence.
std::optional<Instant> fromLocal(LocalDateTime t);

} // namespace calmora::domain
