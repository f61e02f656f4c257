// Events, series and their occurrences, and changes to a series with a scope.
//
// Every view that lists what happens in a date range goes through expandEvents. A stored date or
// time that is not well formed never fails a computation: such an event (or series) is left out of
// the occurrences, and a command that would need to compute with it changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/document/document_model.h"
#include "domain/time/dates.h"

namespace calmora::domain {

using domain::CalendarEvent;
using domain::EventList;
using domain::EventType;
using domain::Frequency;
using domain::Json;
using domain::Recurrence;

// One occurrence of a stored event in a date range. It shares the stored event rather than copying
// it: `event` carries title, start, duration, type, note and project; only what differs per
// occurrence is held here.
struct EventOccurrence {
    enum class Kind { Single, Generated, Detached };

    EventList::Ptr event;
    Kind kind = Kind::Single;
    // The day it is shown on.
    std::string date;
    // The series date it stands for: the generated date, a detached occurrence's original date, or
    // a single event's own date.
    std::string occurrenceDate;

    // The series id, "@" and the date for a generated occurrence; the stored id otherwise.
    std::string id() const;
    // The series id for generated and detached occurrences; a single event's own id.
    const std::string& sourceId() const;

    // The occurrence as a stored-event record with `date` and `id` of the occurrence, `sourceId` and
    // `occurrenceDate` added.
    Json toJson() const;
};

// The event editor's working copy: the content of an event, without id.
using EventDraft = domain::EventContent;

EventDraft draftFromEvent(const CalendarEvent& event);
CalendarEvent eventFromDraft(const EventDraft& draft, std::string id);
// Requires a value that passed isValidEventDraft.
EventDraft eventDraftFromJson(const Json& j);

enum class RecurrenceScope { Single, Future, Series };

struct RecurrenceChange {
    enum class Kind { Save, Delete };
    Kind kind = Kind::Delete;
    // Present for Save.
    std::optional<EventDraft> draft;

    bool operator==(const RecurrenceChange&) const = default;
};

struct RecurrenceCommand {
    std::string seriesId;
    std::string occurrenceDate;
    RecurrenceScope scope = RecurrenceScope::Single;
    RecurrenceChange change;

    bool operator==(const RecurrenceCommand&) const = default;
};

// Minute value of start + duration; none when `start` is not a time of day.
std::optional<double> eventEndMinute(const CalendarEvent& e);

// Same date and intersecting half-open minute intervals. Touching intervals do not overlap.
bool eventsOverlap(const CalendarEvent& a, const CalendarEvent& b);
bool eventsOverlap(const EventOccurrence& a, const EventOccurrence& b);
bool eventsOverlap(const CalendarEvent& a, const EventOccurrence& b);

// The frequency rule alone: whether a series with this date and rule falls on dateKey (not looking
// at its start date, end or exclusions). False for malformed dates.
bool occursOn(const CalendarEvent& series, std::string_view dateKey);

EventOccurrence makeOccurrence(EventList::Ptr series, std::string dateKey);
// A series gives its occurrence on its own date; any other event its occurrence on its date.
EventOccurrence toOccurrence(EventList::Ptr event);

// Every occurrence on a date in [fromKey, toKey], sorted by date, start, then id. An empty,
// reversed or malformed range gives nothing.
std::vector<EventOccurrence> expandEvents(const EventList& events, std::string_view fromKey,
                                          std::string_view toKey);

// The order expandEvents sorts by: date, start minute, then occurrence id.
bool occursEarlier(const EventOccurrence& a, const EventOccurrence& b);
// Compares the ids of two occurrences as text (below, equal or above zero) without building them.
int compareOccurrenceIds(const EventOccurrence& a, const EventOccurrence& b);

// The new event list after a scoped change to a series. newId is the only id it may give a new
// event; when it would need one and newId is empty or already taken, nothing changes. A series that
// does not exist, or an occurrence date that is not a date key, changes nothing either.
EventList applyRecurrenceCommand(const EventList& events, const RecurrenceCommand& command,
                                 std::string_view newId);

} // namespace calmora::domain
