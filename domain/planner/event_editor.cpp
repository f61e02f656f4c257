// The event editor's state and operations (see event_editor.h).
#include "domain/planner/event_editor.h"

#include "domain/i18n/white_space.h"

namespace calmora::domain {
namespace {

// Only the id and the starting draft are set; occurrence and series stay empty, so the session is
// not a series occurrence unless the caller fills both.
EditorSession sessionFor(std::string id, EventDraft draft) {
    EditorSession s;
    s.initialId = std::move(id);
    s.initial = std::move(draft);
    return s;
}

} // namespace

// The title starts empty, so canSaveDraft refuses the draft until it is named.
EventDraft newEventDraft(std::string date, std::optional<std::string> start, std::optional<double> duration) {
    EventDraft d;
    d.date = std::move(date);
    d.start = start.value_or("10:00");
    d.duration = duration.value_or(60);
    d.type = EventType::Rest;
    return d;
}

// The empty id marks the session as new: saveEvent then creates the event under a fresh uuid.
EditorState openLifeDraft(std::string date, std::optional<std::string> start,
                          std::optional<double> duration) {
    EditorState s;
    s.editor = sessionFor({}, newEventDraft(std::move(date), std::move(start), duration));
    return s;
}

// Three cases: an occurrence whose source is a stored series opens with the series attached;
// otherwise a stored record with the occurrence's own id is edited as it is stored; otherwise the
// occurrence's event is edited under the occurrence id.
EditorState openOccurrence(const EventList& events, const EventOccurrence& occurrence) {
    EditorState s;
    const auto index = events.indexOf(occurrence.sourceId());
    if (index && events[*index].recurrence) {
        // The occurrence itself, with the series' rule so that the repeat field shows the series.
        EventDraft draft = draftFromEvent(*occurrence.event);
        // The date of this occurrence, not the date stored on the event it was expanded from.
        draft.date = occurrence.date;
        draft.recurrence = events[*index].recurrence;
        EditorSession session = sessionFor(occurrence.id(), std::move(draft));
        session.occurrence = occurrence;
        session.series = events.ptr(*index);
        s.editor = std::move(session);
        return s;
    }
    if (const auto own = events.indexOf(occurrence.id()))
        s.editor = sessionFor(events[*own].id, draftFromEvent(events[*own]));
    else
        s.editor = sessionFor(occurrence.id(), draftFromEvent(*occurrence.event));
    return s;
}

// Trimming removes every white space, the ideographic space included, so a title of spaces alone
// is blank; 14 minutes is refused, 15 accepted.
bool canSaveDraft(const EventDraft& draft) {
    return !trimmed(draft.title).empty() && draft.duration >= 15;
}

EditorStep saveEvent(const EditorState& state, const EventDraft& draft, const domain::UuidGenerator& newUuid) {
    // The step starts as the unchanged state with no action, so each refusal below hands back the
    // state as it was.
    EditorStep step{state, std::nullopt, false};
    if (!state.editor || !canSaveDraft(draft))
        return step;
    const EditorSession& session = *state.editor;
    // A series occurrence is not saved directly: the draft waits in pendingScope until applyScope
    // sends it with the chosen scope.
    if (session.isSeriesOccurrence()) {
        step.state.pendingScope = RecurrenceChange{RecurrenceChange::Kind::Save, draft};
        return step;
    }
    const bool isNew = session.isNew();
    // An existing record keeps its id; an occurrence opened without a stored record of its own
    // keeps the occurrence id.
    CalendarEvent event = eventFromDraft(draft, isNew ? newUuid() : session.initialId);
    if (event.recurrence) {
        // A detached occurrence whose series is gone, given a repeat rule, becomes a series of its own; kept
        // linked it would be neither kind and vanish from every view.
        event.recurrenceSourceId.reset();
        event.recurrenceOriginalDate.reset();
    }
    if (isNew)
        step.action = action::CalendarCreate{event};
    else
        step.action = action::CalendarUpdate{event};
    // Only new events that are not focus records set the flag; updates never do.
    step.createdLifeCommitment = isNew && draft.type != EventType::Focus;
    // A successful save closes the editor.
    step.state = EditorState{};
    return step;
}

EditorStep deleteEvent(const EditorState& state) {
    EditorStep step{state, std::nullopt, false};
    // A new event has nothing stored to delete, so this is a no-op.
    if (!state.editor || state.editor->isNew())
        return step;
    if (state.editor->isSeriesOccurrence()) {
        step.state.pendingScope = RecurrenceChange{RecurrenceChange::Kind::Delete, std::nullopt};
        return step;
    }
    step.action = action::CalendarDelete{state.editor->initialId};
    step.state = EditorState{};
    return step;
}

EditorStep applyScope(const EditorState& state, RecurrenceScope scope, const domain::UuidGenerator& newUuid) {
    EditorStep step{state, std::nullopt, false};
    // Without an open series occurrence and a pending change there is nothing to apply, and the
    // state is returned unchanged.
    if (!state.editor || !state.editor->isSeriesOccurrence() || !state.pendingScope)
        return step;
    RecurrenceCommand command;
    command.seriesId = state.editor->series->id;
    command.occurrenceDate = state.editor->occurrence->occurrenceDate;
    command.scope = scope;
    command.change = *state.pendingScope;
    // A fresh uuid goes with every apply, for the action to use.
    step.action = action::RecurrenceApply{std::move(command), newUuid()};
    step.state = EditorState{};
    return step;
}

EditorState cancelScope(const EditorState& state) {
    // The editor stays open; only the scope question is dropped.
    EditorState s = state;
    s.pendingScope.reset();
    return s;
}

EditorState closeEvent(const EditorState&) {
    return EditorState{};
}

EditorState resetTaskSurface(const EditorState&) {
    return EditorState{};
}

bool draftOverlaps(const EventList& events, const EventDraft& draft, std::string_view editedId) {
    // The probe has an empty id, and only the occurrences of the draft's own date are compared;
    // the one being edited is skipped by its id.
    const CalendarEvent probe = eventFromDraft(draft, "");
    for (const auto& o : expandEvents(events, draft.date, draft.date))
        if (o.id() != editedId && eventsOverlap(probe, o))
            return true;
    return false;
}

// No frequency removes the rule. Otherwise the existing rule is copied so its exclusions and end
// survive, and the fallback is switched off on every frequency change.
EventDraft withRepeat(EventDraft draft, std::optional<Frequency> frequency) {
    if (!frequency) {
        draft.recurrence.reset();
        return draft;
    }
    Recurrence rule;
    if (draft.recurrence) {
        rule = *draft.recurrence;
    }
    rule.frequency = *frequency;
    rule.monthEndFallback = false;
    draft.recurrence = std::move(rule);
    return draft;
}

// Without a rule the draft is returned unchanged.
EventDraft withMonthEndFallback(EventDraft draft, bool fallback) {
    if (draft.recurrence)
        draft.recurrence->monthEndFallback = fallback;
    return draft;
}

} // namespace calmora::domain
