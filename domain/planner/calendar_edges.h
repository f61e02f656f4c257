// The ends of the calendar. Date keys name the days of the years 0000 to 9999 only, so a week or range
// that reaches past either end holds only the days inside it.
#pragma once

#include <chrono>
#include <span>
#include <vector>

#include "domain/planner/recurrence.h"

namespace calmora::domain {

inline constexpr local_days kFirstKeyedDay{std::chrono::year{0} / std::chrono::January / 1};
inline constexpr local_days kLastKeyedDay{std::chrono::year{9999} / std::chrono::December / 31};

// expandEvents for the days from..to: what lies on the days of the range that have date keys.
std::vector<EventOccurrence> expandEvents(const EventList& events, local_days from, local_days to);

// The same for a later version of a list whose occurrences in the same days are known: `expanded` is
// what expandEvents gave for `before` over from..to. Only the events that `events` does not share with
// `before` (the same stored event, by pointer) are read again; the rest are taken from `expanded`. An
// edit, an undo or a new event changes one or two entries of a list of thousands, so this costs a look
// at the pointers instead of a pass over every event. Gives exactly what expandEvents gives.
std::vector<EventOccurrence> reexpandEvents(const EventList& before,
                                            std::span<const EventOccurrence> expanded,
                                            const EventList& events, local_days from, local_days to);

} // namespace calmora::domain
