// Local date-times for week calendar tests.
#pragma once

#include <chrono>

#include "domain/time/local_time.h"

namespace calmora::test {

inline domain::LocalDateTime at(int y, unsigned m, unsigned d, int hour = 12, int minute = 0) {
    using namespace std::chrono;
    return std::chrono::time_point_cast<milliseconds>(local_days{year{y} / month{m} / day{d}} + hours{hour} +
                                                      minutes{minute});
}

} // namespace calmora::test
