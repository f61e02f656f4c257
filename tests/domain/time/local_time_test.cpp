// Instants and local time: parsing of date-time texts and conversion across daylight-saving changes.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "domain/time/dates.h"
#include "domain/time/local_time.h"
#include "tests/domain/time/scoped_tz.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

// Builds a UTC instant from calendar fields; seconds and milliseconds default to zero.
Instant utc(int y, unsigned mo, unsigned d, int h, int mi, int s = 0, int ms = 0) {
    return Instant{sys_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

// Builds a wall-clock date-time with no zone, so comparing it with toLocal or fromLocal depends on
// the zone in force.
LocalDateTime local(int y, unsigned mo, unsigned d, int h, int mi) {
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi};
}

TEST(LocalTime, ParsesTheDateTimeFormsWithZones) {
    struct Case {
        const char* text;
        std::optional<Instant> expected;
    };
    // Fraction digits past three are cut off and not rounded (.3456789 gives 345 ms), and one
    // digit means tenths (.5 gives 500 ms). An offset is undone to reach UTC: 09:30+01:00 and
    // 05:30-03:00 are both 08:30Z. A bare date is expected as midnight UTC whatever the zone,
    // while the zone-less date-time in the Berlin test is read as local time.
    const Case cases[] = {
        {"2026-01-05T08:30:12.345Z", utc(2026, 1, 5, 8, 30, 12, 345)},
        {"2026-01-05T08:30Z", utc(2026, 1, 5, 8, 30)},
        {"2026-01-05T08:30:12Z", utc(2026, 1, 5, 8, 30, 12)},
        {"2026-01-05T08:30:12.3456789Z", utc(2026, 1, 5, 8, 30, 12, 345)},
        {"2026-01-05T08:30:12.5Z", utc(2026, 1, 5, 8, 30, 12, 500)},
        {"2026-01-05T09:30+01:00", utc(2026, 1, 5, 8, 30)},
        {"2026-01-05T05:30:00-03:00", utc(2026, 1, 5, 8, 30)},
        {"2026-01-05", utc(2026, 1, 5, 0, 0)},
        {"2024-02-29T00:00Z", utc(2024, 2, 29, 0, 0)},
        {"2025-02-29T00:00Z", std::nullopt},
        {"2026-01-05T24:00Z", std::nullopt},
        {"2026-01-05T08:60Z", std::nullopt},
        {"2026-01-05 08:30Z", std::nullopt},
        {"2026-1-5", std::nullopt},
        {"2026-01-05T08:30:12.Z", std::nullopt},
        {"2026-01-05T08:30Zjunk", std::nullopt},
        {"2026-01-05T08:30+0100", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDateTime(c.text), c.expected) << c.text;
}

TEST(LocalTime, FormatsInstantsWithMillisecondsInUtc) {
    EXPECT_EQ(formatInstant(utc(2026, 1, 5, 8, 30, 12, 345)), "2026-01-05T08:30:12.345Z");
    // A pre-1970 instant keeps its fields: 23:59:59.999 must not turn into a negative millisecond
    // or roll over into 1970.
    EXPECT_EQ(formatInstant(utc(1969, 12, 31, 23, 59, 59, 999)), "1969-12-31T23:59:59.999Z");
}

TEST(LocalTime, FollowsBerlinAcrossDaylightSaving) {
    CALMORA_IN_ZONE("Europe/Berlin");
    // Spring forward on 30 March 2025 at 02:00 local.
    EXPECT_EQ(toLocal(utc(2025, 3, 30, 0, 59)), local(2025, 3, 30, 1, 59));
    // At 01:00 UTC the Berlin clock would read 02:00 CET, an hour that does not exist; it reads
    // 03:00 CEST, so local hour 02 is skipped.
    EXPECT_EQ(toLocal(utc(2025, 3, 30, 1, 0)), local(2025, 3, 30, 3, 0));
    // Going back uses the summer offset of +2: 03:00 local is 01:00 UTC.
    EXPECT_EQ(fromLocal(local(2025, 3, 30, 3, 0)), utc(2025, 3, 30, 1, 0));
    // July is summer time, so 12:00 local minus 2 hours gives 10:00 UTC.
    EXPECT_EQ(fromLocal(local(2025, 7, 1, 12, 0)), utc(2025, 7, 1, 10, 0));
    // A zone-less date-time is local time.
    EXPECT_EQ(parseDateTime("2025-07-01T12:00"), utc(2025, 7, 1, 10, 0));
    // Seconds and milliseconds survive the conversion.
    EXPECT_EQ(toLocal(utc(2025, 1, 1, 8, 0, 20, 5)), local(2025, 1, 1, 9, 0) + seconds{20} + milliseconds{5});
}

TEST(LocalTime, SaoPauloDayWithoutMidnightStillHasItsDate) {
    CALMORA_IN_ZONE("America/Sao_Paulo");
    // On 4 November 2018 the clocks went from 00:00 straight to 01:00.
    EXPECT_EQ(toLocal(utc(2018, 11, 4, 2, 59)), local(2018, 11, 3, 23, 59));
    EXPECT_EQ(toLocal(utc(2018, 11, 4, 3, 0)), local(2018, 11, 4, 1, 0));
    // Local midnight on the 4th never existed in this zone, yet fromLocal must still give an
    // instant, and that instant must fall on the 4th and not the 3rd.
    const auto midnight = fromLocal(local(2018, 11, 4, 0, 0));
    ASSERT_TRUE(midnight.has_value());
    EXPECT_EQ(domain::toDateKey(*toLocal(*midnight)), "2018-11-04");
}

TEST(LocalTime, RoundTripsEveryHourAroundTransitionsInTheProcessZone) {
    // Runs under each CTest zone: local -> instant -> local is stable for every hour that exists.
    for (auto t = utc(2018, 10, 28, 0, 0); t < utc(2018, 11, 8, 0, 0); t += minutes{30}) {
        auto l = toLocal(t);
        ASSERT_TRUE(l.has_value());
        // The check is local against local and not instant against instant: in a repeated hour
        // fromLocal may pick the other instant, but that instant reads the same local time.
        EXPECT_EQ(toLocal(*fromLocal(*l)), l) << formatInstant(t);
    }
    for (auto t = utc(2025, 3, 28, 0, 0); t < utc(2025, 4, 1, 0, 0); t += minutes{30}) {
        auto l = toLocal(t);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(toLocal(*fromLocal(*l)), l) << formatInstant(t);
    }
}

} // namespace
} // namespace calmora::domain
