// Local date-times for week calendar tests.
#pragma once

#include <chrono>

#include "domain/time/local_time.h"

namespace calmora::test {

inline domain::LocalDateTime at(int y, unsigned m, unsigned d, int hour = 12, int minute = 0) {
    namespace c = std::chrono;
    // Qualified: test fixtures declare helpers of their own named minutes and hours.
    return c::time_point_cast<c::milliseconds>(c::local_days{c::year{y} / c::month{m} / c::day{d}} +
                                               c::hours{hour} + c::minutes{minute});
}

} // namespace calmora::test
