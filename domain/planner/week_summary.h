// The two numbers the planner measures a week by, and the summary of a week the weekly cards, the sidebar and
// calmora-cli show: the hours of completed focus, and the open time, the part of the daily display range that
// no life commitment claims. Focus records never reduce open time. The clipping and union of minute intervals
// are here too, for every view that counts covered minutes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/planner/project_rules.h"
#include "domain/planner/recurrence.h"

namespace calmora::domain {

struct OpenTime {
    // Open minutes of the week, whole and never below 0.
    std::int64_t minutes = 0;
    // Open minutes as a whole percentage of the week's displayed minutes, halves up.
    int rate = 0;

    bool operator==(const OpenTime&) const = default;
};

// Minutes covered by at least one occurrence, counted per date and summed over dates: overlaps count once.
double unionMinutes(std::span<const EventOccurrence> occurrences);

// Each occurrence cut to [windowStart, windowEnd) on its own date (what runs past midnight is not carried to
// the next date), then unionMinutes of what is left.
double occupiedMinutesWithin(std::span<const EventOccurrence> occurrences, double windowStart,
                             double windowEnd);

// The open time of the week (Monday to Sunday) containing the anchor, within the display range. None when the
// range has no displayed minutes (its end is not after its start, or it cannot be read: only a restored or
// hand-made document holds one), so that a view shows "no value" rather than 0 or a rate that is not a
// number.
std::optional<OpenTime> weekOpenTime(const EventList& events, const CalendarDisplay& display,
                                     LocalDateTime anchor);
// The same from the occurrences of the week, when the caller has expanded them already.
std::optional<OpenTime> openTimeOf(std::span<const EventOccurrence> weekOccurrences,
                                   const CalendarDisplay& display);

// Sum of the durations of the focus occurrences.
double focusMinutesOf(std::span<const EventOccurrence> occurrences);

// Focus minutes as the hours the energy card and the project cards print: one decimal, halves up (78 →
// "1.3").
std::string focusHoursText(double minutes);

// Everything the weekly energy card, the weekly priority card and the sidebar's open-time card show for one
// week, computed from one expansion of that week. The search text never enters it.
struct WeekSummary {
    std::string weekStart; // Monday's date key
    std::string weekEnd;   // Sunday's date key
    std::vector<EventOccurrence> occurrences;
    double focusMinutes = 0;
    std::optional<OpenTime> openTime;
    ShownPriority priority;
    PriorityInvestment investment;
};

// `defaultPriorityTitle` is the default priority's text in the interface language, for a week without a
// stored priority.
WeekSummary weekSummary(const AppData& data, LocalDateTime anchor, std::string defaultPriorityTitle);
// The same for a later version of the document, when the summary of the same week is known with the events
// it was made from: only the events that changed are expanded again (see reexpandEvents). Another week
// than `previous` is summed up from scratch.
WeekSummary weekSummary(const AppData& data, LocalDateTime anchor, std::string defaultPriorityTitle,
                        const EventList& previousEvents, const WeekSummary& previous);

} // namespace calmora::domain
