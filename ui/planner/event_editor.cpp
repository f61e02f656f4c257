// The event editor's state and operations (see event_editor.h).
#include "ui/planner/event_editor.h"

#include <array>

namespace calmora::ui {
namespace {

// White space at either end of a name: ASCII, no-break, the typographic spaces and the ideographic space
// that Chinese input methods type.
std::size_t spaceLength(std::string_view s, std::size_t i, bool backwards) {
    // Each entry is a multi-byte UTF-8 sequence and is matched whole, so a character is never cut
    // in half. The returned length is the size of the sequence that matched.
    static constexpr std::array<std::string_view, 17> kSpaces{
        "\xC2\xA0",     "\xE3\x80\x80", "\xEF\xBB\xBF", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
        "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF"};
    // Reads the byte before `i` when going backwards and the byte at `i` otherwise. The caller
    // must keep `i > 0` for backwards and `i < size` for forwards, and trimmed does so by looping
    // only while b < e.
    const char c = backwards ? s[i - 1] : s[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v')
        return 1;
    for (auto sp : kSpaces) {
        // Backwards, the size check keeps `i - sp.size()` from wrapping below zero. Forwards,
        // substr clamps at the end, so a shorter tail simply fails to compare equal.
        if (backwards ? (i >= sp.size() && s.substr(i - sp.size(), sp.size()) == sp)
                      : s.substr(i, sp.size()) == sp)
            return sp.size();
    }
    return 0;
}

// Only the initial id and draft are set here; every other session field keeps its default.
EditorSession sessionFor(std::string id, EventDraft draft) {
    EditorSession s;
    s.initialId = std::move(id);
    s.initial = std::move(draft);
    return s;
}

} // namespace

// Strips whole space sequences from the front, then from the back. The back loop stops at `b`, so
// a name made only of spaces comes out empty. Example: " ab\t" gives b = 1 and e = 3, which leaves
// "ab".
std::string trimmed(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e) {
        const auto n = spaceLength(text, b, false);
        if (n == 0)
            break;
        b += n;
    }
    while (e > b) {
        const auto n = spaceLength(text, e, true);
        if (n == 0)
            break;
        e -= n;
    }
    return std::string(text.substr(b, e - b));
}

// A start or duration that is not given falls back to 10:00 and 60 minutes. The type always starts
// as Rest.
EventDraft newEventDraft(std::string date, std::optional<std::string> start, std::optional<double> duration) {
    EventDraft d;
    d.date = std::move(date);
    d.start = start.value_or("10:00");
    d.duration = duration.value_or(60);
    d.type = EventType::Rest;
    return d;
}

// The session is opened with an empty id and a fresh draft for `date`.
EditorState openLifeDraft(std::string date, std::optional<std::string> start,
                          std::optional<double> duration) {
    EditorState s;
    s.editor = sessionFor({}, newEventDraft(std::move(date), std::move(start), duration));
    return s;
}

// There are three cases. An occurrence of a stored series with a repeat rule opens as itself,
// keeping the occurrence and a pointer to the series for the later scope choice. An occurrence
// whose own id is stored opens that stored event. Anything else opens from the occurrence's event
// under the occurrence's id.
EditorState openOccurrence(const EventList& events, const EventOccurrence& occurrence) {
    EditorState s;
    const auto index = events.indexOf(occurrence.sourceId());
    if (index && events[*index].recurrence) {
        // The occurrence itself, with the series' rule so that the repeat field shows the series.
        EventDraft draft = draftFromEvent(*occurrence.event);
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

// A draft can be saved only with a title that is not blank after trimming and a duration of at
// least 15 minutes. So a title of "  " or a duration of 10 both refuse the save.
bool canSaveDraft(const EventDraft& draft) {
    return !trimmed(draft.title).empty() && draft.duration >= 15;
}

// The step starts as the unchanged state with no action, and that is what is returned when no
// editor is open or the draft cannot be saved. For an occurrence of a series, nothing is written
// yet: the draft waits in pendingScope until applyScope receives the scope.
EditorStep saveEvent(const EditorState& state, const EventDraft& draft, const core::UuidGenerator& newUuid) {
    EditorStep step{state, std::nullopt, false};
    if (!state.editor || !canSaveDraft(draft))
        return step;
    const EditorSession& session = *state.editor;
    if (session.isSeriesOccurrence()) {
        step.state.pendingScope = RecurrenceChange{RecurrenceChange::Kind::Save, draft};
        return step;
    }
    // A new event takes a fresh id from `newUuid`; an edited one keeps its initial id.
    const bool isNew = session.isNew();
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
    // The flag is set only for a newly created event that is not of type Focus.
    step.createdLifeCommitment = isNew && draft.type != EventType::Focus;
    // Clearing the state closes the editor once an action has been produced.
    step.state = EditorState{};
    return step;
}

EditorStep deleteEvent(const EditorState& state) {
    EditorStep step{state, std::nullopt, false};
    // A draft that was never saved has nothing to delete, so the state comes back unchanged.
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

// Does nothing unless a save or delete of a series occurrence has left a pending change. The
// command joins that change to the chosen scope and the occurrence's date, and takes one new id
// from `newUuid`.
EditorStep applyScope(const EditorState& state, RecurrenceScope scope, const core::UuidGenerator& newUuid) {
    EditorStep step{state, std::nullopt, false};
    if (!state.editor || !state.editor->isSeriesOccurrence() || !state.pendingScope)
        return step;
    RecurrenceCommand command;
    command.seriesId = state.editor->series->id;
    command.occurrenceDate = state.editor->occurrence->occurrenceDate;
    command.scope = scope;
    command.change = *state.pendingScope;
    step.action = action::RecurrenceApply{std::move(command), newUuid()};
    step.state = EditorState{};
    return step;
}

// Drops only the pending change, so the editor stays open on the same draft.
EditorState cancelScope(const EditorState& state) {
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

// The draft is compared against every occurrence on its own date. Occurrences carrying `editedId`
// are skipped, so an edited event never clashes with itself.
bool draftOverlaps(const EventList& events, const EventDraft& draft, std::string_view editedId) {
    const CalendarEvent probe = eventFromDraft(draft, "");
    for (const auto& o : expandEvents(events, draft.date, draft.date))
        if (o.id() != editedId && eventsOverlap(probe, o))
            return true;
    return false;
}

// Passing no frequency removes the repeat. Otherwise any existing rule's other fields are kept,
// the frequency is replaced, and the month-end fallback is cleared each time.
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

// Has no effect when the draft has no repeat rule.
EventDraft withMonthEndFallback(EventDraft draft, bool fallback) {
    if (draft.recurrence)
        draft.recurrence->monthEndFallback = fallback;
    return draft;
}

} // namespace calmora::ui
