// The ends of the calendar. Date keys name the days of the years 0000 to 9999 only, so a week or range
// that reaches past either end holds only the days inside it.
#pragma once

#include <chrono>
#include <vector>

#include "domain/planner/recurrence.h"

namespace calmora::domain {

inline constexpr local_days kFirstKeyedDay{std::chrono::year{0} / std::chrono::January / 1};
inline constexpr local_days kLastKeyedDay{std::chrono::year{9999} / std::chrono::December / 31};

// expandEvents for the days from..to: what lies on the days of the range that have date keys.
std::vector<EventOccurrence> expandEvents(const EventList& events, local_days from, local_days to);

} // namespace calmora::domain
