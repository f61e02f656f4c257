// Switches the process time zone for one test; the CTest runs of domain_tests cover the ambient zones.
//
// Windows takes the zone from the system, and a program cannot switch it for itself: there a test for
// one zone runs only in the CTest run whose system zone is that zone (tests/windows) and is skipped in
// the others. CALMORA_IN_ZONE does both.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace calmora::test {

class ScopedTz {
  public:
    explicit ScopedTz(const char* zone) {
#ifdef _WIN32
        active_ = systemZoneIs(zone);
#else
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
#endif
    }
    ~ScopedTz() {
#ifndef _WIN32
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
#endif
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

    // Whether the process now runs in the zone asked for.
    bool active() const {
        return active_;
    }

  private:
#ifdef _WIN32
    // The Windows zones with the same rules as each zone the tests name (Wine picks the first of
    // several alike zones by name: Berlin becomes Central Europe, UTC becomes Greenwich).
    static bool systemZoneIs(std::string_view zone) {
        struct Alike {
            std::string_view zone;
            std::wstring_view windows;
        };
        static constexpr Alike kAlike[] = {
            {"Europe/Berlin", L"W. Europe Standard Time"},
            {"Europe/Berlin", L"Central Europe Standard Time"},
            {"America/Sao_Paulo", L"E. South America Standard Time"},
            {"Asia/Shanghai", L"China Standard Time"},
            {"UTC0", L"UTC"},
            {"UTC0", L"Greenwich Standard Time"},
        };
        DYNAMIC_TIME_ZONE_INFORMATION info{};
        if (GetDynamicTimeZoneInformation(&info) == TIME_ZONE_ID_INVALID)
            return false;
        const std::wstring_view key(info.TimeZoneKeyName);
        for (const auto& a : kAlike)
            if (a.zone == zone && a.windows == key)
                return true;
        return false;
    }
#endif
    std::optional<std::string> old_;
    bool active_ = true;
};

} // namespace calmora::test

// Runs the rest of the test in `zone`, or skips it where the process cannot be in that zone.
#define CALMORA_IN_ZONE(zone)                                                                                \
    const ::calmora::test::ScopedTz calmora_scoped_zone_{zone};                                              \
    if (!calmora_scoped_zone_.active())                                                                      \
    GTEST_SKIP() << "the system's zone is not " << (zone) << " in this run"
