// What the week calendar shows for one week: the display range and its time marks, the overlap groups of the
// matching occurrences and the occurrences outside the range. Pure, so the page, its tests and the benchmark
// compute the same thing without Qt; where it all is drawn is week_grid_geometry.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/planner/recurrence.h"
#include "domain/time/dates.h"

namespace calmora::domain {

using domain::AppData;
using domain::CalendarDisplay;
using domain::WeeklyPriority;

inline constexpr int HOUR_HEIGHT_PX = 56;
inline const CalendarDisplay DEFAULT_CALENDAR_DISPLAY{"08:00", "21:00"};

// Minute values of a display range. A stored range that cannot be read, or whose end is not after its start
// (only a hand-made document holds one), is shown as the default range rather than as nothing.
struct DisplayMinutes {
    int start = 8 * 60;
    int end = 21 * 60;
};
DisplayMinutes displayMinutes(const CalendarDisplay& display);
// The stored range as it is: none when it cannot be read or its end is not after its start.
std::optional<DisplayMinutes> storedDisplayMinutes(const CalendarDisplay& display);
// What the display range popup may store: two readable times, the end at least an hour after the start.
bool isStorableDisplayRange(const CalendarDisplay& display);

// Occurrences that overlap in time, drawn as one block. Members are chained: each starts before the end of
// the group so far, so two members need not overlap each other.
struct EventGroup {
    std::string date;
    double startMinute = 0;
    double endMinute = 0;
    std::vector<EventOccurrence> events;
};

struct WeekView {
    std::array<std::chrono::local_days, 7> dates{};
    std::array<std::string, 7> keys;
    std::string weekStartKey;
    std::string todayKey;
    std::optional<WeeklyPriority> savedPriority;

    int calendarStartMinute = 0;
    int calendarEndMinute = 0;
    int calendarDuration = 0;
    double calendarHeight = 0;
    int latestCalendarStartMinute = 0;
    std::vector<int> timeMarks;

    std::vector<EventGroup> visibleEventGroups;
    std::vector<EventOccurrence> earlyEvents;
    std::vector<EventOccurrence> lateEvents;
    // Of the whole week, whatever the search text.
    double focusMinutes = 0;

    // Position of a date key in `keys`, or -1.
    int dayIndexOf(std::string_view key) const;
};

// Sorted by date, start, id; see EventGroup.
std::vector<EventGroup> groupOverlaps(std::vector<EventOccurrence> occurrences);

WeekView buildWeekView(const AppData& data, LocalDateTime anchor, std::string_view query, LocalDateTime now);
// The same from the occurrences of the anchor's week (Monday to Sunday), when the caller has expanded them
// already (the calendar page's week summary has).
WeekView buildWeekView(const AppData& data, LocalDateTime anchor, std::string_view query, LocalDateTime now,
                       std::vector<EventOccurrence> week);

// The top bar's results: the first six stored events (not expanded) whose title contains the query, a series
// once, as its occurrence on its own date. Nothing for an empty query.
std::vector<EventOccurrence> searchEvents(const EventList& events, std::string_view query);

// Whether a title matches a search text, ignoring case (ASCII, Latin, Greek and Cyrillic letters).
bool titleMatches(std::string_view title, std::string_view query);
std::string foldCase(std::string_view text);

} // namespace calmora::domain
