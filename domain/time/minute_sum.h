// Sums of minutes for every summary (week, projects, insights, share card).
#pragma once

#include <algorithm>

namespace calmora::domain {

// The largest minute figure a sum holds. A valid document may give an event any finite duration, so every
// sum of minutes saturates here: it stays finite, and each figure made from it (tenths of hours, whole
// minutes, averages) fits the integers it is written with.
inline constexpr double kMaxMinuteSum = 1e15;

// total + minutes within 0..kMaxMinuteSum; a negative or non-number part adds nothing.
inline double addMinutes(double total, double minutes) {
    const auto bounded = [](double m) { return m > 0 ? std::min(m, kMaxMinuteSum) : 0.0; };
    return std::min(bounded(total) + bounded(minutes), kMaxMinuteSum);
}

} // namespace calmora::domain
