// The event editor's state and operations, without widgets: which record is being edited, whether a scope
// question is pending, and the planner action each save, delete or scope choice sends. The dialogs only show
// this state and call these functions, so every rule of saving and deleting is tested here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "domain/document/uuid.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/recurrence.h"

namespace calmora::domain {

// The editor's working copy for a new life commitment: start "10:00" and 60 minutes unless given.
EventDraft newEventDraft(std::string date, std::optional<std::string> start = std::nullopt,
                         std::optional<double> duration = std::nullopt);

struct EditorSession {
    // The id of the record the editor was opened with; empty for a new event.
    std::string initialId;
    EventDraft initial;
    // Set together when an occurrence of a stored series was opened.
    std::optional<EventOccurrence> occurrence;
    EventList::Ptr series;

    bool isNew() const { return initialId.empty(); }
    bool isSeriesOccurrence() const { return occurrence.has_value() && series != nullptr; }
};

struct EditorState {
    std::optional<EditorSession> editor;
    // The change waiting for a scope; only while an editor is open on a series occurrence.
    std::optional<RecurrenceChange> pendingScope;

    bool operator==(const EditorState& other) const {
        return editor.has_value() == other.editor.has_value() && pendingScope == other.pendingScope;
    }
};

// What an operation leaves behind: the next state and the action to send, if any.
struct EditorStep {
    EditorState state;
    std::optional<PlannerAction> action;
    // A new event that is not a focus record was created (the guide's life-commitment task listens).
    bool createdLifeCommitment = false;
};

EditorState openLifeDraft(std::string date, std::optional<std::string> start = std::nullopt,
                          std::optional<double> duration = std::nullopt);
EditorState openOccurrence(const EventList& events, const EventOccurrence& occurrence);

EditorStep saveEvent(const EditorState& state, const EventDraft& draft, const domain::UuidGenerator& newUuid);
EditorStep deleteEvent(const EditorState& state);
EditorStep applyScope(const EditorState& state, RecurrenceScope scope, const domain::UuidGenerator& newUuid);
EditorState cancelScope(const EditorState& state);
EditorState closeEvent(const EditorState& state);
EditorState resetTaskSurface(const EditorState& state);

// The save rule: a name that is not blank once trimmed and at least 15 minutes.
bool canSaveDraft(const EventDraft& draft);

// Whether the draft overlaps any occurrence of its date other than the one being edited.
bool draftOverlaps(const EventList& events, const EventDraft& draft, std::string_view editedId);

// The repeat choice: none removes the rule; a frequency sets it with the month-end fallback off, keeping the
// draft's exclusions and end.
EventDraft withRepeat(EventDraft draft, std::optional<Frequency> frequency);
EventDraft withMonthEndFallback(EventDraft draft, bool fallback);

} // namespace calmora::domain
