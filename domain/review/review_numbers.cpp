// Hour texts of the review pages (see review_numbers.h).
#include "domain/review/review_numbers.h"

#include <algorithm>
#include <cmath>

#include "domain/time/minute_sum.h"

namespace calmora::domain {

long long roundHalfUp(double value) {
    // Saturated well inside the integer's range, so a figure made from any duration stays defined.
    constexpr double kLimit = 1e18;
    if (std::isnan(value))
        return 0;
    return static_cast<long long>(std::clamp(std::floor(value + 0.5), -kLimit, kLimit));
}

int wholePercent(double part, double whole) {
    if (!(whole > 0) || !std::isfinite(part))
        return 0;
    return static_cast<int>(roundHalfUp(part * 100 / whole));
}

namespace {

long long tenthsOfHour(double minutes) {
    if (!std::isfinite(minutes) || minutes < 0)
        return 0;
    // A tenth of an hour is 6 minutes; minutes / 6 is exact at every half of a whole-minute sum.
    return roundHalfUp(std::min(minutes, kMaxMinuteSum) / 6);
}

} // namespace

std::string hoursOneDecimal(double minutes) {
    const long long tenths = tenthsOfHour(minutes);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string hoursCompact(double minutes) {
    const long long tenths = tenthsOfHour(minutes);
    if (tenths % 10 == 0)
        return std::to_string(tenths / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace calmora::domain
