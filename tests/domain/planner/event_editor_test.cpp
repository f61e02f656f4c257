// The event editor's operations, checked on the stored events after the actions they send.
#include <gtest/gtest.h>

#include "domain/planner/event_editor.h"
#include "tests/domain/planner/event_builders.h"

namespace calmora::domain {
namespace {

using test::event;
using test::series;

// Produces UUID-shaped ids in order. The counter is appended as decimal, so the first id ends in
// "000000000000" as the tests expect. Only ids 0 to 9 keep the fixed length.
struct Ids {
    int next = 0;
    // next grows on every call, so the second save in one Harness gets a different id.
    std::string operator()() { return "00000000-0000-4000-8000-00000000000" + std::to_string(next++); }
};

// Runs one editor step and applies what it sends.
struct Harness {
    AppData data;
    EditorState state;
    Ids ids;
    int actions = 0;

    // Applies the step's action, if any, to data and counts it. It always adopts the step's state,
    // so a step that only opens a question still updates the editor.
    EditorStep run(EditorStep step) {
        if (step.action) {
            data = applyPlannerAction(data, *step.action);
            ++actions;
        }
        state = step.state;
        return step;
    }
    // The lambda captures this, so the Harness must outlive every generator it hands out. All
    // generators share one counter.
    domain::UuidGenerator uuid() {
        return [this] { return ids(); };
    }
    // Expands the stored events over 2025 and picks the occurrence by id. Series occurrences are
    // named "seriesId@date". On a miss it records a failure and returns an empty occurrence so the
    // test can go on.
    EventOccurrence occurrence(std::string_view id) {
        for (const auto& o : expandEvents(data.events, "2025-01-01", "2025-12-31"))
            if (o.id() == id)
                return o;
        ADD_FAILURE() << "no occurrence " << id;
        return {};
    }
};

TEST(NewEventDraft, Defaults) {
    // With no start or duration given, the draft opens at 10:00 for 60 minutes, untitled and not
    // repeating.
    const auto d = newEventDraft("2025-03-12");
    EXPECT_EQ(d.start, "10:00");
    EXPECT_EQ(d.duration, 60);
    EXPECT_EQ(d.type, EventType::Rest);
    EXPECT_TRUE(d.title.empty());
    EXPECT_FALSE(d.recurrence);
    const auto given = newEventDraft("2025-03-12", "14:35", 75);
    EXPECT_EQ(given.start, "14:35");
    EXPECT_EQ(given.duration, 75);
}

TEST(SaveRule, TrimmedNameAndFifteenMinutes) {
    struct Case {
        const char* title;
        double duration;
        bool ok;
    };
    // The title must be non-blank after trimming, and the duration at least 15 minutes: 14 fails
    // and 15 passes. The three bytes E3 80 80 are an ideographic space, so that title counts as
    // blank. " a " has a name but 0 minutes.
    const Case cases[] = {{"Walk", 15, true},          {"Walk", 14, false}, {"  ", 60, false},
                          {"\xE3\x80\x80", 60, false}, {"", 60, false},     {" a ", 0, false}};
    for (const auto& c : cases) {
        auto d = newEventDraft("2025-03-12");
        d.title = c.title;
        d.duration = c.duration;
        EXPECT_EQ(canSaveDraft(d), c.ok) << c.title << " " << c.duration;
    }
}

TEST(EventEditor, NewEventCreatesAndReportsLifeCommitmentsOnly) {
    for (auto type : {EventType::Rest, EventType::Focus}) {
        Harness h;
        // Opens the editor on a new draft at the given date and start.
        h.state = openLifeDraft("2025-03-12", "14:35");
        auto draft = h.state.editor->initial;
        draft.title = "Walk";
        draft.type = type;
        const auto step = h.run(saveEvent(h.state, draft, h.uuid()));
        // Only a new event that is not Focus reports a life commitment.
        EXPECT_EQ(step.createdLifeCommitment, type != EventType::Focus);
        ASSERT_EQ(h.data.events.size(), 1u);
        // The first id comes from the generator.
        EXPECT_EQ(h.data.events[0].id, "00000000-0000-4000-8000-000000000000");
        EXPECT_EQ(h.data.events[0].start, "14:35");
        EXPECT_FALSE(h.state.editor);
    }
}

TEST(EventEditor, EditingAndDeletingAPlainEvent) {
    Harness h;
    h.data.events = EventList{event("a", "2025-03-12"), event("b", "2025-03-13")};
    // A plain event is edited directly: saving sends one action with no scope question.
    h.state = openOccurrence(h.data.events, h.occurrence("a"));
    auto draft = h.state.editor->initial;
    draft.title = "Renamed";
    const auto saved = h.run(saveEvent(h.state, draft, h.uuid()));
    EXPECT_FALSE(saved.createdLifeCommitment) << "edits never complete the guide task";
    EXPECT_EQ(h.data.events[0].title, "Renamed");
    // An edit replaces the event in place and does not add one.
    EXPECT_EQ(h.data.events.size(), 2u);

    h.state = openOccurrence(h.data.events, h.occurrence("b"));
    // A plain event has no scope to ask about, so the delete action is sent at once.
    h.run(deleteEvent(h.state));
    EXPECT_EQ(h.data.events.size(), 1u) << "deleted at once, without a question";
    EXPECT_FALSE(h.state.editor);

    // A new draft has nothing to delete.
    h.state = openLifeDraft("2025-03-12");
    // Nothing is sent: actions stays at 2, for the save and the delete above, and the editor stays
    // open.
    h.run(deleteEvent(h.state));
    EXPECT_EQ(h.actions, 2);
    EXPECT_TRUE(h.state.editor);
}

TEST(EventEditor, SeriesOccurrenceOpensWithTheSeriesRuleAndAsksForAScope) {
    Harness h;
    auto weekly = series("s", "2025-03-05", Frequency::Weekly);
    // The excluded 19 March does not touch the 12 March occurrence opened below.
    weekly.recurrence->excludedDates = std::vector<std::string>{"2025-03-19"};
    h.data.events = EventList{weekly};
    h.state = openOccurrence(h.data.events, h.occurrence("s@2025-03-12"));
    ASSERT_TRUE(h.state.editor);
    // The draft takes the occurrence's date, not the series start of 5 March.
    EXPECT_EQ(h.state.editor->initial.date, "2025-03-12");
    ASSERT_TRUE(h.state.editor->initial.recurrence);
    EXPECT_EQ(h.state.editor->initial.recurrence->frequency, Frequency::Weekly);
    EXPECT_EQ(h.state.editor->initialId, "s@2025-03-12");

    auto draft = h.state.editor->initial;
    draft.title = "Moved";
    draft.start = "11:00";
    // Saving a series occurrence sends nothing yet. It only sets pendingScope, the question of how
    // far the change reaches.
    const auto asked = h.run(saveEvent(h.state, draft, h.uuid()));
    EXPECT_FALSE(asked.action);
    ASSERT_TRUE(h.state.pendingScope);

    // Closing the scope question returns to the editor with nothing sent.
    h.state = cancelScope(h.state);
    EXPECT_TRUE(h.state.editor);
    EXPECT_FALSE(h.state.pendingScope);
    // applyScope is called without run, so the state is left as cancelScope made it.
    EXPECT_FALSE(applyScope(h.state, RecurrenceScope::Single, h.uuid()).action)
        << "a scope without a pending change does nothing";

    // Saving again asks again. Applying Single then sends the change.
    h.run(saveEvent(h.state, draft, h.uuid()));
    h.run(applyScope(h.state, RecurrenceScope::Single, h.uuid()));
    EXPECT_FALSE(h.state.editor);
    // Single keeps the series first and appends one detached event for the changed occurrence.
    ASSERT_EQ(h.data.events.size(), 2u);
    const auto& stored = h.data.events[0];
    EXPECT_EQ(stored.id, "s");
    EXPECT_EQ(stored.recurrence->frequency, Frequency::Weekly) << "the rule is unchanged";
    // The series keeps its own 09:00 start. Only the detached copy moved to 11:00.
    EXPECT_EQ(stored.start, "09:00");
    const auto& detachedOne = h.data.events[1];
    EXPECT_EQ(detachedOne.recurrenceSourceId, "s");
    EXPECT_EQ(detachedOne.recurrenceOriginalDate, "2025-03-12");
    EXPECT_EQ(detachedOne.start, "11:00");
    EXPECT_FALSE(detachedOne.recurrence);
}

TEST(EventEditor, ScopesFromTheEditorOnTheStoredEvents) {
    // Each scope, for save and delete, from the occurrence of 12 March of a daily series begun 10 March.
    struct Case {
        RecurrenceScope scope;
        bool remove;
        std::vector<std::string> ids;
        std::optional<std::string> seriesEnd;
    };
    // Single delete excludes 12 March. Future ends the series before 12 March, and a Future save
    // also adds a new series with the first generated id. A Series delete removes everything,
    // while a Series save edits the series in place.
    const Case cases[] = {
        {RecurrenceScope::Single, true, {"s"}, std::nullopt},
        {RecurrenceScope::Future, true, {"s"}, "2025-03-12"},
        {RecurrenceScope::Future, false, {"s", "00000000-0000-4000-8000-000000000000"}, "2025-03-12"},
        {RecurrenceScope::Series, true, {}, std::nullopt},
        {RecurrenceScope::Series, false, {"s"}, std::nullopt},
    };
    for (const auto& c : cases) {
        Harness h;
        h.data.events = EventList{series("s", "2025-03-10", Frequency::Daily)};
        h.state = openOccurrence(h.data.events, h.occurrence("s@2025-03-12"));
        auto draft = h.state.editor->initial;
        draft.title = "Changed";
        // The first step only sets pendingScope, and applyScope then sends the action that changes
        // data.
        h.run(c.remove ? deleteEvent(h.state) : saveEvent(h.state, draft, h.uuid()));
        h.run(applyScope(h.state, c.scope, h.uuid()));
        std::vector<std::string> ids;
        for (const auto& e : h.data.events)
            ids.push_back(e.id);
        // Folds the scope's enum value and the remove flag into one number that names the case in
        // failure output.
        SCOPED_TRACE(static_cast<int>(c.scope) * 10 + c.remove);
        EXPECT_EQ(ids, c.ids);
        // The series' fields are checked only when it still exists and comes first.
        if (!ids.empty() && ids[0] == "s") {
            EXPECT_EQ(h.data.events[0].recurrence->endsBefore, c.seriesEnd);
            if (c.scope == RecurrenceScope::Single) {
                EXPECT_EQ(h.data.events[0].recurrence->excludedDates, std::vector<std::string>{"2025-03-12"});
            }
            if (c.scope == RecurrenceScope::Series) {
                EXPECT_EQ(h.data.events[0].title, "Changed");
            }
        }
        EXPECT_FALSE(h.state.editor);
    }
}

TEST(EventEditor, OrphanedDetachedOccurrenceGivenARepeatStaysVisible) {
    Harness h;
    // The source series "gone" is not stored, so the detached event stands alone.
    h.data.events = EventList{test::detached("d", "gone", "2025-03-11", "2025-03-12")};
    h.state = openOccurrence(h.data.events, h.occurrence("d"));
    // Without its series, the event is edited as a plain one, and saving asks no scope.
    ASSERT_FALSE(h.state.editor->isSeriesOccurrence());
    auto draft = withRepeat(h.state.editor->initial, Frequency::Weekly);
    h.run(saveEvent(h.state, draft, h.uuid()));
    ASSERT_EQ(h.data.events.size(), 1u);
    EXPECT_TRUE(h.data.events[0].isSeries());
    // The weekly repeat from 12 March yields 12 and 19 March in that range, so the event still
    // shows.
    EXPECT_EQ(expandEvents(h.data.events, "2025-03-12", "2025-03-19").size(), 2u);
}

TEST(Repeat, MonthEndBoxDoesNotSurviveAChangeOfFrequency) {
    auto d = newEventDraft("2025-01-31");
    // Monthly from 31 January, with the month-end fallback on and 31 March excluded.
    d = withMonthEndFallback(withRepeat(d, Frequency::Monthly), true);
    d.recurrence->excludedDates = std::vector<std::string>{"2025-03-31"};
    // Passing through Weekly and back to Monthly turns off the month-end fallback, but the
    // excluded dates are kept.
    d = withRepeat(withRepeat(d, Frequency::Weekly), Frequency::Monthly);
    ASSERT_TRUE(d.recurrence);
    EXPECT_EQ(d.recurrence->monthEndFallback, false);
    EXPECT_EQ(d.recurrence->excludedDates, std::vector<std::string>{"2025-03-31"});
    // withRepeat with nullopt removes the recurrence entirely.
    EXPECT_FALSE(withRepeat(d, std::nullopt).recurrence);
}

TEST(DraftOverlaps, IgnoresTheEditedOccurrenceAndTouchingEvents) {
    // "a" runs 09:00 to 10:00, and the series has a 12:00 to 13:00 occurrence every day.
    const EventList events{event("a", "2025-03-12", "09:00", 60),
                           series("s", "2025-03-10", Frequency::Daily, "12:00")};
    struct Case {
        const char* start;
        double duration;
        const char* edited;
        bool overlaps;
    };
    // Touching ends do not overlap: 10:00 starts where "a" ends, and 08:00 to 09:00 ends where it
    // starts. A draft laid over an event does not count against the event being edited, named by
    // its id or by its occurrence id.
    const Case cases[] = {
        {"10:00", 60, "", false}, // touches a
        {"09:30", 60, "", true},  {"09:30", 60, "a", false},
        {"12:30", 15, "", true},  {"12:30", 15, "s@2025-03-12", false},
        {"08:00", 60, "", false},
    };
    for (const auto& c : cases) {
        auto d = newEventDraft("2025-03-12", c.start, c.duration);
        EXPECT_EQ(draftOverlaps(events, d, c.edited), c.overlaps) << c.start << " " << c.edited;
    }
}

TEST(EventEditor, ResetTaskSurfaceClosesEditorAndScope) {
    Harness h;
    h.data.events = EventList{series("s", "2025-03-10", Frequency::Daily)};
    h.state = openOccurrence(h.data.events, h.occurrence("s@2025-03-12"));
    // Deleting a series occurrence only opens the scope question and sends nothing.
    h.run(deleteEvent(h.state));
    ASSERT_TRUE(h.state.pendingScope);
    // Resetting drops both the editor and the pending question, so no action is ever sent.
    h.state = resetTaskSurface(h.state);
    EXPECT_FALSE(h.state.editor);
    EXPECT_FALSE(h.state.pendingScope);
    EXPECT_EQ(h.actions, 0);
}

} // namespace
} // namespace calmora::domain
