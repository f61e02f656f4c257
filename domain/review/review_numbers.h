// Hours as the insights page and the share card write them. Tenths are rounded halves up from the minutes
// (75 minutes are 1.25 h and read 1.3), never through a float that would land just below the half.
#pragma once

#include <string>

namespace calmora::domain {

// Nearest whole number, halves up (2.5 → 3, -2.5 → -2): the rounding of every figure the review pages show.
long long roundHalfUp(double value);
// part / whole × 100 rounded halves up; 0 when whole is not above 0. Multiplies before dividing, so exact
// halves such as 7 of 40 (17.5 %) stay exact.
int wholePercent(double part, double whole);

// Exactly one decimal: 75 → "1.3", 0 → "0.0", 600 → "10.0". Negative or non-finite minutes read as 0.
std::string hoursOneDecimal(double minutes);

// At most one decimal and no trailing zero (the card's form): 120 → "2", 150 → "2.5", 738 → "12.3".
std::string hoursCompact(double minutes);

} // namespace calmora::domain
