// Date keys and times of day (see dates.h).
#include "domain/time/dates.h"

#include <cmath>
#include <cstdio>

#include "domain/i18n/date_names.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;

// ASCII digits only, whatever the locale.
bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads n bytes from pos without any check; callers test length and digits first.
int num(std::string_view s, std::size_t pos, std::size_t n) {
    int v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = v * 10 + (s[pos + i] - '0');
    return v;
}

} // namespace

// Month and day are zero-padded: 4 March 2024 → "2024-03-04".
std::string toDateKey(local_days date) {
    const year_month_day ymd{date};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string toDateKey(LocalDateTime dateTime) {
    // floor, so the date is the day the wall time falls on, its time of day dropped.
    return toDateKey(floor<days>(dateTime));
}

std::optional<local_days> parseDateKey(std::string_view key) {
    // Shape first: "2024-3-04" fails on its size.
    if (key.size() != 10 || key[4] != '-' || key[7] != '-')
        return std::nullopt;
    // Every position except the two dashes.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!digit(key[i]))
            return std::nullopt;
    const year_month_day ymd{year{num(key, 0, 4)}, month{static_cast<unsigned>(num(key, 5, 2))},
                             day{static_cast<unsigned>(num(key, 8, 2))}};
    // Catches dates that do not exist: "2024-02-30" or month "00" pass the digit test but not
    // ok().
    if (!ymd.ok())
        return std::nullopt;
    return local_days{ymd};
}

bool isDateKey(std::string_view key) {
    return parseDateKey(key).has_value();
}

std::optional<std::string> addDaysToKey(std::string_view key, int n) {
    auto d = parseDateKey(key);
    // Beyond ten thousand years no result is a key; refusing early also keeps the calendar
    // conversion away from values it cannot represent.
    if (!d || n > 4'000'000 || n < -4'000'000)
        return std::nullopt;
    // "2024-02-28" with n = 2 passes the leap day to "2024-03-01"; "9999-12-31" with 1 lands in
    // year 10000 and is refused.
    const year_month_day result{*d + days{n}};
    if (result.year() < year{0} || result.year() > year{9999})
        return std::nullopt;
    return toDateKey(local_days{result});
}

LocalDateTime addDaysToDate(LocalDateTime dateTime, int n) {
    // Adds local calendar days, so the wall-clock time stays as it was across a daylight-saving
    // change.
    return dateTime + days{n};
}

std::optional<int> daysBetween(std::string_view fromKey, std::string_view toKey) {
    auto a = parseDateKey(fromKey);
    auto b = parseDateKey(toKey);
    if (!a || !b)
        return std::nullopt;
    // Signed: from "2024-03-01" to "2024-02-28" is -2.
    return static_cast<int>((*b - *a).count());
}

local_days weekStartOf(LocalDateTime dateTime) {
    // Sunday 2024-03-10 lies six days past Monday, so its week starts 2024-03-04.
    const local_days d = floor<days>(dateTime);
    const weekday wd{d};
    // (weekday - Monday) is 0..6 days, Sunday giving 6.
    return d - (wd - Monday);
}

std::array<local_days, 7> weekDates(LocalDateTime dateTime) {
    const local_days monday = weekStartOf(dateTime);
    std::array<local_days, 7> out{};
    // Index 0 is Monday and index 6 is Sunday.
    for (int i = 0; i < 7; ++i)
        out[static_cast<std::size_t>(i)] = monday + days{i};
    return out;
}

std::optional<int> toMinutes(std::string_view text) {
    // Exactly two digits on each side: "7:30" is refused, "09:05" gives 545.
    if (text.size() != 5 || text[2] != ':' || !digit(text[0]) || !digit(text[1]) || !digit(text[3]) ||
        !digit(text[4]))
        return std::nullopt;
    const int h = num(text, 0, 2);
    const int m = num(text, 3, 2);
    // 24:00 is the only hour-24 value, 1440, the end of a day.
    if (m > 59 || h > 24 || (h == 24 && m != 0))
        return std::nullopt;
    return h * 60 + m;
}

std::string formatMinutes(double m) {
    if (!(m > 0)) // NaN too
        m = 0;
    // Fractions are floored: 90.9 → 90 → "01:30".
    const int clamped = m >= 1440 ? 1440 : static_cast<int>(std::floor(m));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", clamped / 60, clamped % 60);
    return buf;
}

std::string formatWeekRange(std::span<const local_days> dates, std::string_view language) {
    // Only the first and last dates are read, so a single date gives "Mar 3 — Mar 3".
    if (dates.empty())
        return {};
    // The month names are the interface's own (date_names), so every label of a week reads alike.
    const Language lang = languageFromTag(language).value_or(Language::English);
    return shortMonthDay(lang, year_month_day{dates.front()}) + " — " +
           shortMonthDay(lang, year_month_day{dates.back()});
}

} // namespace calmora::domain
