// Week summary and open time (see week_summary.h).
#include "domain/planner/week_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "domain/planner/calendar_edges.h"
#include "domain/planner/week_view.h"
#include "domain/time/minute_sum.h"

namespace calmora::domain {
namespace {

// A covered stretch of one date, in minutes of that date.
struct Interval {
    std::string_view date;
    double start = 0;
    double end = 0;
};

double startOf(const EventOccurrence& o) {
    // expandEvents leaves out events whose start cannot be read.
    return toMinutes(o.event->start).value_or(0);
}

double unionOf(std::vector<Interval>& items) {
    std::sort(items.begin(), items.end(), [](const Interval& a, const Interval& b) {
        if (a.date != b.date)
            return a.date < b.date;
        return a.start < b.start;
    });
    double total = 0;
    std::optional<Interval> current;
    for (const auto& it : items) {
        if (!current || it.date != current->date || it.start >= current->end) {
            if (current)
                total = addMinutes(total, current->end - current->start);
            current = it;
        } else {
            current->end = std::max(current->end, it.end);
        }
    }
    if (current)
        total = addMinutes(total, current->end - current->start);
    return total;
}

// Each kept occurrence cut to the window on its own date; what is left of it, if anything.
template <class Keep>
double occupiedWithin(std::span<const EventOccurrence> occurrences, double windowStart, double windowEnd,
                      Keep keep) {
    std::vector<Interval> items;
    items.reserve(occurrences.size());
    for (const auto& o : occurrences) {
        if (!keep(o))
            continue;
        const double start = startOf(o);
        const double cutStart = std::max(windowStart, start);
        const double cutEnd = std::min(windowEnd, start + o.event->duration);
        if (cutEnd > cutStart)
            items.push_back(Interval{o.date, cutStart, cutEnd});
    }
    return unionOf(items);
}

} // namespace

double unionMinutes(std::span<const EventOccurrence> occurrences) {
    std::vector<Interval> items;
    items.reserve(occurrences.size());
    for (const auto& o : occurrences) {
        const double start = startOf(o);
        // A negative duration never reaches a stored document; count it as nothing rather than as a hole.
        items.push_back(Interval{o.date, start, start + std::max(0.0, o.event->duration)});
    }
    return unionOf(items);
}

double occupiedMinutesWithin(std::span<const EventOccurrence> occurrences, double windowStart,
                             double windowEnd) {
    return occupiedWithin(occurrences, windowStart, windowEnd, [](const EventOccurrence&) { return true; });
}

std::optional<OpenTime> openTimeOf(std::span<const EventOccurrence> weekOccurrences,
                                   const CalendarDisplay& display) {
    const auto range = storedDisplayMinutes(display);
    if (!range)
        return std::nullopt;
    const std::int64_t displayed = 7LL * (range->end - range->start);
    // Only life commitments (rest, health, life) claim open time; focus records never do.
    const double occupied =
        occupiedWithin(weekOccurrences, range->start, range->end,
                       [](const EventOccurrence& o) { return o.event->type != EventType::Focus; });
    // Whole minutes, halves up; durations of a hand-made document may have fractions.
    const double open = std::max(0.0, static_cast<double>(displayed) - occupied);
    OpenTime out;
    out.minutes = static_cast<std::int64_t>(std::floor(open + 0.5));
    // minutes / displayed × 100, halves up, in integers.
    out.rate = static_cast<int>((200 * out.minutes + displayed) / (2 * displayed));
    return out;
}

std::optional<OpenTime> weekOpenTime(const EventList& events, const CalendarDisplay& display,
                                     LocalDateTime anchor) {
    const auto week = weekDates(anchor);
    return openTimeOf(expandEvents(events, week.front(), week.back()), display);
}

double focusMinutesOf(std::span<const EventOccurrence> occurrences) {
    double total = 0;
    for (const auto& o : occurrences)
        if (o.event->type == EventType::Focus)
            total = addMinutes(total, o.event->duration);
    return total;
}

std::string focusHoursText(double minutes) {
    if (!std::isfinite(minutes) || minutes <= 0)
        return "0.0";
    // Tenths of an hour, halves up. A tenth is 6 minutes, so whole minutes land on exact halves (9 → 1.5
    // tenths); the small allowance keeps a fractional total that should be a half from falling below it.
    const auto tenths =
        static_cast<long long>(std::floor(std::min(minutes, kMaxMinuteSum) / 6.0 + 0.5 + 1e-9));
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%lld", tenths / 10, tenths % 10);
    return text;
}

namespace {

WeekSummary summaryOf(const AppData& data, const std::array<local_days, 7>& week,
                      std::vector<EventOccurrence> occurrences, std::string defaultPriorityTitle) {
    WeekSummary s;
    s.weekStart = toDateKey(week.front());
    s.weekEnd = toDateKey(week.back());
    s.occurrences = std::move(occurrences);
    s.focusMinutes = focusMinutesOf(s.occurrences);
    s.openTime = openTimeOf(s.occurrences, data.calendarDisplay);
    s.priority = shownPriority(data.priorities, s.weekStart, std::move(defaultPriorityTitle));
    s.investment = priorityInvestment(s.priority.priority, data.projects, s.occurrences);
    return s;
}

} // namespace

WeekSummary weekSummary(const AppData& data, LocalDateTime anchor, std::string defaultPriorityTitle) {
    const auto week = weekDates(anchor);
    return summaryOf(data, week, expandEvents(data.events, week.front(), week.back()),
                     std::move(defaultPriorityTitle));
}

WeekSummary weekSummary(const AppData& data, LocalDateTime anchor, std::string defaultPriorityTitle,
                        const EventList& previousEvents, const WeekSummary& previous) {
    const auto week = weekDates(anchor);
    if (previous.weekStart != toDateKey(week.front()))
        return weekSummary(data, anchor, std::move(defaultPriorityTitle));
    return summaryOf(
        data, week,
        reexpandEvents(previousEvents, previous.occurrences, data.events, week.front(), week.back()),
        std::move(defaultPriorityTitle));
}

} // namespace calmora::domain
