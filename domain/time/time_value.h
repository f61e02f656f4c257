// Rules of the planner's time field as plain functions: which hours and minutes it lists, how an odd stored
// minute is kept visible, and the value that each choice produces. No Qt, so they are tested as a table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calmora::domain {

struct TimeParts {
    int hour = 0;
    int minute = 0;
};

// "HH:MM" read for display: anything else shows as 00:00, an hour outside the list (00–23, or 00–24 when
// end of day is allowed) shows as 00. The minute is kept as written, 00–99.
TimeParts parseTimeValue(std::string_view value, bool allowEndOfDay);

std::string formatTimeValue(int hour, int minute);

std::vector<int> hourChoices(bool allowEndOfDay);

struct MinuteChoice {
    int minute;
    bool original; // a stored minute off the five-minute list, offered first so it is not lost
};

// 00, 05, …, 55, preceded by the shown minute when it is not one of them.
std::vector<MinuteChoice> minuteChoices(int shownMinute);

bool isRegularMinute(int minute);

// The value after choosing an hour: the minute stays only when it is a regular one; hour 24 is always 24:00.
std::string valueForHour(TimeParts shown, int hour);
// The value after choosing a minute: the shown hour with that minute.
std::string valueForMinute(TimeParts shown, int minute);

} // namespace calmora::domain
