// Instants and local time (see local_time.h).
#include "domain/time/local_time.h"

#include <cstdio>
#include <ctime>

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
    const std::time_t tt = static_cast<std::time_t>(secs.time_since_epoch().count());
    std::tm tm{};
    if (!localtime_r(&tt, &tm))
        return std::nullopt;
    const year_month_day ymd{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                             day{static_cast<unsigned>(tm.tm_mday)}};
    if (!ymd.ok())
        return std::nullopt;
    return local_days{ymd} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} + rest;
}

std::optional<Instant> fromLocal(LocalDateTime t) {
    const auto dayPoint = floor<days>(t);
    const year_month_day ymd{dayPoint};
    const auto secs = floor<seconds>(t);
    const hh_mm_ss<seconds> tod{secs - dayPoint};
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(tod.hours().count());
    tm.tm_min = static_cast<int>(tod.minutes().count());
    tm.tm_sec = static_cast<int>(tod.seconds().count());
    tm.tm_isdst = -1;
    const std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1) && tm.tm_year != 69)
        return std::nullopt;
    return Instant{seconds{tt}} + (t - secs);
}

} // namespace calmora::domain
