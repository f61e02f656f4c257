// Instants and local time (see local_time.h).
#include "domain/time/local_time.h"

#include <cstdio>
#include <ctime>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace calmora::domain {
namespace {

using namespace std::chrono;

struct Cursor {
    std::string_view s;
    std::size_t pos = 0;

    bool done() const { return pos == s.size(); }
    bool peek(char c) const { return pos < s.size() && s[pos] == c; }
    bool take(char c) {
        if (!peek(c))
            return false;
        ++pos;
        return true;
    }
    // Exactly n decimal digits.
    std::optional<int> digits(int n) {
        if (s.size() - pos < static_cast<std::size_t>(n))
            return std::nullopt;
        int v = 0;
        for (int i = 0; i < n; ++i) {
            char c = s[pos + static_cast<std::size_t>(i)];
            if (c < '0' || c > '9')
                return std::nullopt;
            v = v * 10 + (c - '0');
        }
        pos += static_cast<std::size_t>(n);
        return v;
    }
};

std::optional<year_month_day> readDate(Cursor& c) {
    auto y = c.digits(4);
    if (!y || !c.take('-'))
        return std::nullopt;
    auto m = c.digits(2);
    if (!m || !c.take('-'))
        return std::nullopt;
    auto d = c.digits(2);
    if (!d)
        return std::nullopt;
    year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    if (!ymd.ok())
        return std::nullopt;
    return ymd;
}

} // namespace

std::string formatInstant(Instant t) {
    const auto dayPoint = floor<days>(t);
    const year_month_day ymd{dayPoint};
    const hh_mm_ss<milliseconds> tod{t - dayPoint};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                  static_cast<int>(tod.seconds().count()), static_cast<int>(tod.subseconds().count()));
    return buf;
}

std::optional<Instant> parseDateTime(std::string_view text) {
    Cursor c{text};
    auto ymd = readDate(c);
    if (!ymd)
        return std::nullopt;
    const local_days day{*ymd};
    if (c.done())
        return Instant{sys_days{*ymd}.time_since_epoch()};
    if (!c.take('T'))
        return std::nullopt;
    auto h = c.digits(2);
    if (!h || !c.take(':'))
        return std::nullopt;
    auto mi = c.digits(2);
    if (!mi || *h > 23 || *mi > 59)
        return std::nullopt;
    int sec = 0;
    int ms = 0;
    if (c.take(':')) {
        auto s = c.digits(2);
        if (!s || *s > 59)
            return std::nullopt;
        sec = *s;
        if (c.take('.')) {
            // Any number of fraction digits; milliseconds keep the first three.
            int n = 0;
            while (!c.done() && c.s[c.pos] >= '0' && c.s[c.pos] <= '9') {
                if (n < 3)
                    ms = ms * 10 + (c.s[c.pos] - '0');
                ++n;
                ++c.pos;
            }
            if (n == 0)
                return std::nullopt;
            for (int i = n; i < 3; ++i)
                ms *= 10;
        }
    }
    const LocalDateTime wall = day + hours{*h} + minutes{*mi} + seconds{sec} + milliseconds{ms};
    if (c.done())
        return fromLocal(wall);
    if (c.take('Z'))
        return c.done() ? std::optional<Instant>(Instant{wall.time_since_epoch()}) : std::nullopt;
    int sign = 0;
    if (c.take('+'))
        sign = 1;
    else if (c.take('-'))
        sign = -1;
    else
        return std::nullopt;
    auto oh = c.digits(2);
    if (!oh || !c.take(':'))
        return std::nullopt;
    auto om = c.digits(2);
    if (!om || *oh > 23 || *om > 59 || !c.done())
        return std::nullopt;
    return Instant{wall.time_since_epoch()} - sign * (hours{*oh} + minutes{*om});
}

std::optional<LocalDateTime> toLocal(Instant t) {
    const auto secs = floor<seconds>(t);
    const auto rest = t - secs;
#ifdef _WIN32
    // The system's zone through the Windows API, with the rules of each year. Not the C runtime: it
    // takes TZ when that is set (knowing only the United States' rules for it), and otherwise
    // applies this year's rules to every year.
    const auto dayPoint = floor<days>(secs);
    const year_month_day utcDay{dayPoint};
    const int y = static_cast<int>(utcDay.year());
    if (y < 1601 || y > 30827) // the range of SYSTEMTIME
        return std::nullopt;
    const hh_mm_ss<seconds> tod{secs - dayPoint};
    SYSTEMTIME utc{};
    utc.wYear = static_cast<WORD>(y);
    utc.wMonth = static_cast<WORD>(static_cast<unsigned>(utcDay.month()));
    utc.wDay = static_cast<WORD>(static_cast<unsigned>(utcDay.day()));
    utc.wHour = static_cast<WORD>(tod.hours().count());
    utc.wMinute = static_cast<WORD>(tod.minutes().count());
    utc.wSecond = static_cast<WORD>(tod.seconds().count());
    // The year's own rules (dynamic daylight saving), then the conversion with them.
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    TIME_ZONE_INFORMATION rules{};
    SYSTEMTIME wall{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID ||
        !GetTimeZoneInformationForYear(utc.wYear, &zone, &rules) ||
        !SystemTimeToTzSpecificLocalTime(&rules, &utc, &wall))
        return std::nullopt;
    const year_month_day ymd{year{wall.wYear}, month{wall.wMonth}, day{wall.wDay}};
    if (!ymd.ok())
        return std::nullopt;
    return local_days{ymd} + hours{wall.wHour} + minutes{wall.wMinute} + seconds{wall.wSecond} + rest;
#else
    const std::time_t tt = static_cast<std::time_t>(secs.time_since_epoch().count());
    std::tm tm{};
    if (!localtime_r(&tt, &tm))
        return std::nullopt;
    const year_month_day ymd{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                             day{static_cast<unsigned>(tm.tm_mday)}};
    if (!ymd.ok())
        return std::nullopt;
    return local_days{ymd} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} + rest;
#endif
}

std::optional<Instant> fromLocal(LocalDateTime t) {
    // Built on toLocal alone, so that every platform resolves skipped and repeated wall-clock times
    // alike (Windows' own conversion reads a skipped time with the new offset, glibc's mktime with
    // the old one). A zone changes its offset at most once within two days, so the offsets a day
    // before and a day after are the only candidates.
    const Instant asUtc{t.time_since_epoch()};
    const auto offsetAt = [](Instant i) -> std::optional<milliseconds> {
        const auto wall = toLocal(i);
        if (!wall)
            return std::nullopt;
        return wall->time_since_epoch() - i.time_since_epoch();
    };
    const auto before = offsetAt(asUtc - days{1});
    const auto after = offsetAt(asUtc + days{1});
    if (!before || !after)
        return std::nullopt;
    const Instant withAfter = asUtc - *after;
    // A repeated time (clocks going back) is read as its second pass, as glibc's mktime does.
    if (offsetAt(withAfter) == after)
        return withAfter;
    // A time before the change, or one the change skipped: the earlier offset moves a skipped time
    // forward by the gap.
    return asUtc - *before;
}

} // namespace calmora::domain
