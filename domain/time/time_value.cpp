// Time field rules.
#include "domain/time/time_value.h"

#include <cstdio>

namespace calmora::domain {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// A value that is not exactly two digits, a colon and two digits becomes {0, 0}. The hour range is
// checked only after the digits are read. Example: "25:30" without end of day gives {0, 30}, and
// "24:00" with it gives {24, 0}. The minute is never range-checked, so "07:99" gives {7, 99}.
TimeParts parseTimeValue(std::string_view value, bool allowEndOfDay) {
    if (value.size() != 5 || value[2] != ':' || !isDigit(value[0]) || !isDigit(value[1]) ||
        !isDigit(value[3]) || !isDigit(value[4]))
        return {};
    TimeParts parts{(value[0] - '0') * 10 + (value[1] - '0'), (value[3] - '0') * 10 + (value[4] - '0')};
    if (parts.hour > (allowEndOfDay ? 24 : 23))
        parts.hour = 0;
    return parts;
}

std::string formatTimeValue(int hour, int minute) {
    char text[8];
    // `% 100` keeps each field to at most two digits (three with a minus sign), so the text always
    // fits in `text[8]`; an hour of 125 is written as "25".
    std::snprintf(text, sizeof text, "%02d:%02d", hour % 100, minute % 100);
    return text;
}

std::vector<int> hourChoices(bool allowEndOfDay) {
    std::vector<int> hours;
    for (int h = 0; h <= (allowEndOfDay ? 24 : 23); ++h)
        hours.push_back(h);
    return hours;
}

bool isRegularMinute(int minute) {
    return minute >= 0 && minute < 60 && minute % 5 == 0;
}

std::vector<MinuteChoice> minuteChoices(int shownMinute) {
    std::vector<MinuteChoice> choices;
    // Example: a shown minute of 7 gives 7 (original), 0, 5, …, 55, which is 13 entries; a shown
    // minute of 10 gives only the 12 regular ones.
    if (!isRegularMinute(shownMinute))
        choices.push_back({shownMinute, true});
    for (int m = 0; m < 60; m += 5)
        choices.push_back({m, false});
    return choices;
}

std::string valueForHour(TimeParts shown, int hour) {
    if (hour == 24)
        return "24:00";
    // Example: shown {9, 15} with hour 10 gives "10:15"; shown {9, 7} with hour 10 gives "10:00",
    // because the odd minute is dropped.
    return formatTimeValue(hour, isRegularMinute(shown.minute) ? shown.minute : 0);
}

std::string valueForMinute(TimeParts shown, int minute) {
    return formatTimeValue(shown.hour, minute);
}

} // namespace calmora::domain
