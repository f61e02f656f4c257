// Planner actions: each type's effect, refusals that leave the content unchanged, and the JSON form.
#include <cstdlib>

#include <gtest/gtest.h>

#include "domain/document/envelope.h"
#include "domain/planner/planner_actions.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/time/scoped_tz.h"

namespace calmora::domain {
namespace {

using domain::FocusSession;
using domain::FocusStatus;
using test::event;

// Builds a stored project whose name is "name-" plus the id, with an empty description, a fixed
// colour and creation time, an empty extra object, and not archived unless asked.
Project project(const char* id, bool archived = false) {
    return Project{
        id, "name-" + std::string(id), "", "#6f8d73", archived, "2026-01-01T00:00:00.000Z", Json::object()};
}

// Every test starts from the same document: focus event f1 and life event l1 on the 5th, both
// linked to p1; unlinked e3 on the 6th; projects p1 and p2; and one priority for the week of the
// 3rd, linked to p1. A refused action is detected by the result comparing equal to this untouched
// document.
class Actions : public testing::Test {
  protected:
    Actions() {
        data = domain::newAppData("Guest");
        auto linked = event("f1", "2025-03-05", "09:00", 30, EventType::Focus);
        linked.projectId = "p1";
        auto life = event("l1", "2025-03-05", "12:00", 60, EventType::Life);
        life.projectId = "p1";
        data.events = EventList{linked, life, event("e3", "2025-03-06")};
        data.projects = {project("p1"), project("p2")};
        data.priorities = {WeeklyPriority{"2025-03-03", "Write", false, "p1", Json::object()}};
    }

    // Works on a copy: the fixture stays as built, so one test can compare several results against
    // the same `data`.
    AppData apply(const PlannerAction& a) const { return applyPlannerAction(data, a); }

    // Copies the fixture and adds a session on p2 that started at 08:00:20. A running session
    // passes no end time; a pending one passes the time it was ended.
    AppData withSession(FocusStatus status, std::optional<std::string> endedAt = std::nullopt) const {
        AppData d = data;
        d.focusSession =
            FocusSession{status, "2025-03-05T08:00:20.000Z", endedAt, "p2", "Deep focus", Json::object()};
        return d;
    }

    AppData data;
};

TEST_F(Actions, CalendarCreateUpdateDelete) {
    // A created event is appended, so with three stored events it lands at index 3.
    auto out = apply(action::CalendarCreate{event("new", "2025-03-07")});
    ASSERT_EQ(out.events.size(), 4u);
    EXPECT_EQ(out.events[3].id, "new");

    auto changed = event("f1", "2025-03-08");
    // An update matches by id and replaces in place, so f1 stays at index 0 and takes every field
    // of the new value.
    out = apply(action::CalendarUpdate{changed});
    EXPECT_EQ(out.events[0], changed);
    EXPECT_EQ(apply(action::CalendarUpdate{event("unknown", "2025-03-08")}), data);

    // Deleting l1 from f1, l1, e3 closes the gap, so e3 moves from index 2 to index 1.
    out = apply(action::CalendarDelete{"l1"});
    ASSERT_EQ(out.events.size(), 2u);
    EXPECT_EQ(out.events[1].id, "e3");
    EXPECT_EQ(apply(action::CalendarDelete{"unknown"}), data);
}

TEST_F(Actions, EventsThatWouldBreakTheDocumentAreRefused) {
    // Each line checks a different refusal: an id already in use, an empty id, a negative
    // duration, a NaN duration on update, and a logged focus record whose id is taken. Each must
    // leave the whole document equal to the fixture.
    EXPECT_EQ(apply(action::CalendarCreate{event("f1", "2025-03-07")}), data); // id taken
    EXPECT_EQ(apply(action::CalendarCreate{event("", "2025-03-07")}), data);   // no id
    EXPECT_EQ(apply(action::CalendarCreate{event("n", "2025-03-07", "09:00", -5)}), data);
    // A NaN compares unequal to itself, so a stored NaN duration could never match anything again;
    // the update must be dropped before it reaches the list.
    EXPECT_EQ(apply(action::CalendarUpdate{event("f1", "2025-03-07", "09:00", std::nan(""))}), data);
    EXPECT_EQ(apply(action::FocusLog{event("f1", "2025-03-07")}), data);
}

TEST_F(Actions, FocusSessionLifecycle) {
    // The fixture has no session, so the start is accepted and takes the project passed with it.
    auto running = apply(action::FocusStart{"2025-03-05T08:00:00.000Z", "p1"});
    ASSERT_TRUE(running.focusSession);
    EXPECT_EQ(running.focusSession->status, FocusStatus::Running);
    EXPECT_EQ(running.focusSession->projectId, "p1");
    // A second timer cannot start; continue and discard need a pending session.
    EXPECT_EQ(applyPlannerAction(running, action::FocusStart{"2025-03-05T09:00:00.000Z", std::nullopt}),
              running);
    EXPECT_EQ(applyPlannerAction(running, action::FocusContinue{}), running);
    EXPECT_EQ(applyPlannerAction(running, action::FocusDiscard{}), running);

    // Ending moves the session from running to pending, 45 minutes after the 08:00 start, and
    // records the end time and the title given.
    auto pending = applyPlannerAction(running, action::FocusEnd{"2025-03-05T08:45:00.000Z", "Deep focus"});
    EXPECT_EQ(pending.focusSession->status, FocusStatus::Pending);
    EXPECT_EQ(pending.focusSession->endedAt, "2025-03-05T08:45:00.000Z");
    EXPECT_EQ(pending.focusSession->title, "Deep focus");

    // Continuing from pending returns to running with the original 08:00 start, clears the end
    // time and keeps the title.
    auto again = applyPlannerAction(pending, action::FocusContinue{});
    EXPECT_EQ(again.focusSession->status, FocusStatus::Running);
    EXPECT_EQ(again.focusSession->startedAt, "2025-03-05T08:00:00.000Z");
    EXPECT_FALSE(again.focusSession->endedAt);
    EXPECT_EQ(again.focusSession->title, "Deep focus");

    // Discarding a pending session removes it entirely rather than leaving an empty one behind.
    EXPECT_FALSE(applyPlannerAction(pending, action::FocusDiscard{}).focusSession);
}

TEST_F(Actions, FocusTimesThatCannotBeStoredAreRefused) {
    // Either would make the document fail validation at the next start.
    EXPECT_EQ(apply(action::FocusStart{"now", std::nullopt}), data);
    // The session built here started at 08:00:20, so an end at 07:00 falls before its start.
    const auto running = withSession(FocusStatus::Running);
    EXPECT_EQ(applyPlannerAction(running, action::FocusEnd{"2025-03-05T07:00:00.000Z", "x"}), running);
    EXPECT_EQ(applyPlannerAction(running, action::FocusEnd{"later", "x"}), running);
}

// One zone case: the session's UTC start and end, then the local date, start minute and
// whole-minute duration the saved record must have.
struct SaveCase {
    const char* zone;
    const char* startedAt;
    const char* endedAt;
    const char* date;
    const char* start;
    double duration;
};

class FocusSaveInZone : public testing::TestWithParam<SaveCase> {};

TEST_P(FocusSaveInZone, RecordTakesLocalDateAndMinuteOfTheStart) {
    const auto& c = GetParam();
    // The zone chosen here decides the local date and minute expected below; the UTC instants
    // alone do not.
    CALMORA_IN_ZONE(c.zone);

    AppData d = domain::newAppData("Guest");
    d.projects = {project("p1")};
    // The pending session has the same start and end as the save and no project, so the record's
    // link can only come from the save action.
    d.focusSession =
        FocusSession{FocusStatus::Pending, c.startedAt, c.endedAt, std::nullopt, "x", Json::object()};
    auto out =
        applyPlannerAction(d, action::FocusSave{"rec", c.startedAt, c.endedAt, "  Wrote  ", "note", "p1"});

    ASSERT_EQ(out.events.size(), 1u);
    const auto& r = out.events[0];
    EXPECT_EQ(r.id, "rec");
    EXPECT_EQ(r.date, c.date);
    EXPECT_EQ(r.start, c.start);
    EXPECT_EQ(r.duration, c.duration);
    EXPECT_EQ(r.title, "Wrote");
    EXPECT_EQ(r.type, EventType::Focus);
    EXPECT_EQ(r.projectId, "p1");
    // A successful save consumes the pending session.
    EXPECT_FALSE(out.focusSession);
}

const SaveCase kSaveCases[] = {
    {"UTC0", "2025-03-05T09:00:20.000Z", "2025-03-05T09:45:50.000Z", "2025-03-05", "09:00", 46},
    {"UTC0", "2025-03-05T09:00:00.000Z", "2025-03-05T09:00:20.000Z", "2025-03-05", "09:00", 1},
    {"UTC0", "2025-03-05T23:50:00.000Z", "2025-03-06T00:40:00.000Z", "2025-03-05", "23:50", 50},
    {"UTC0", "2025-03-05T09:00:00.000Z", "2025-03-05T09:00:29.999Z", "2025-03-05", "09:00", 1},
    {"UTC0", "2025-03-05T09:00:00.000Z", "2025-03-05T09:01:30.000Z", "2025-03-05", "09:00", 2},
    {"Europe/Berlin", "2025-03-30T00:30:00.000Z", "2025-03-30T01:30:00.000Z", "2025-03-30", "01:30", 60},
    {"America/Sao_Paulo", "2018-11-04T03:10:00.000Z", "2018-11-04T03:40:00.000Z", "2018-11-04", "01:10", 30},
    {"America/Sao_Paulo", "2018-11-04T02:50:00.000Z", "2018-11-04T03:20:00.000Z", "2018-11-03", "23:50", 30},
};

// Runs the zone test once for each row of kSaveCases.
INSTANTIATE_TEST_SUITE_P(Cases, FocusSaveInZone, testing::ValuesIn(kSaveCases));

TEST_F(Actions, FocusSaveConditions) {
    const auto pending = withSession(FocusStatus::Pending, "2025-03-05T08:45:00.000Z");
    auto save = [&](action::FocusSave a) { return applyPlannerAction(pending, a); };
    // The save links to "gone", which is not among the fixture's projects; the save goes through
    // and drops the link.
    const action::FocusSave ok{"rec", "2025-03-05T08:00:00.000Z", "2025-03-05T08:45:00.000Z", "Done", "n",
                               "gone"};

    auto out = save(ok);
    ASSERT_EQ(out.events.size(), 4u);
    EXPECT_FALSE(out.events[3].projectId); // the project no longer exists

    // A running session cannot be saved; only a pending one can, and the running document must
    // come back unchanged.
    EXPECT_EQ(applyPlannerAction(withSession(FocusStatus::Running), ok), withSession(FocusStatus::Running));
    auto blank = ok;
    blank.title = "   ";
    EXPECT_EQ(save(blank), pending);
    auto backwards = ok;
    // An end equal to the start is refused outright, even though any duration under a minute that
    // is still positive is stored as 1.
    backwards.endedAt = ok.startedAt;
    EXPECT_EQ(save(backwards), pending);
    auto taken = ok;
    // f1 already names a stored event, so reusing it as the record id is refused.
    taken.eventId = "f1";
    EXPECT_EQ(save(taken), pending);
}

TEST_F(Actions, ProjectDeleteUnlinksEverywhereButTheSession) {
    // The session is made pending and re-linked to p1, so the deleted project is referenced by two
    // events, the priority and the session at once.
    const auto pending = withSession(FocusStatus::Pending, "2025-03-05T08:45:00.000Z");
    AppData d = pending;
    d.focusSession->projectId = "p1";
    auto out = applyPlannerAction(d, action::ProjectDelete{"p1"});
    ASSERT_EQ(out.projects.size(), 1u);
    EXPECT_EQ(out.projects[0].id, "p2");
    ASSERT_EQ(out.events.size(), 3u);
    // f1 and l1 both lose their link to p1, but the title of f1 is otherwise left as it was.
    EXPECT_FALSE(out.events[0].projectId);
    EXPECT_FALSE(out.events[1].projectId);
    EXPECT_EQ(out.events[0].title, "t-f1");
    EXPECT_FALSE(out.priorities[0].projectId);
    // The session keeps its link to the deleted project, unlike the events and the priority.
    EXPECT_EQ(out.focusSession->projectId, "p1");
    EXPECT_EQ(&out.events[2], &d.events[2]); // unrelated events are shared
}

TEST_F(Actions, ProjectsPrioritiesProfileAndDisplay) {
    auto edited = project("p1");
    edited.name = "Renamed";
    // Saving under an existing id replaces that project in its slot, so the count stays 2.
    auto out = apply(action::ProjectSave{edited});
    EXPECT_EQ(out.projects[0].name, "Renamed");
    EXPECT_EQ(out.projects.size(), 2u);
    // Saving under an unknown id appends the project at the end.
    out = apply(action::ProjectSave{project("p3")});
    EXPECT_EQ(out.projects.back().id, "p3");

    // p2 sits at index 1; toggling twice returns it to active, and an unknown id changes nothing.
    out = apply(action::ProjectToggleArchive{"p2"});
    EXPECT_TRUE(out.projects[1].archived);
    EXPECT_FALSE(applyPlannerAction(out, action::ProjectToggleArchive{"p2"}).projects[1].archived);
    EXPECT_EQ(apply(action::ProjectToggleArchive{"nope"}), data);

    // A priority for the new week of the 10th is added. Then the week of the 3rd is rewritten. The
    // checks pin the 10th's entry first and the rewritten 3rd's entry second, with no duplicate
    // week.
    out = apply(
        action::PriorityUpdate{WeeklyPriority{"2025-03-10", "Rest", true, std::nullopt, Json::object()}});
    out = applyPlannerAction(
        out, action::PriorityUpdate{WeeklyPriority{"2025-03-03", "New", true, std::nullopt, {}}});
    ASSERT_EQ(out.priorities.size(), 2u);
    EXPECT_EQ(out.priorities[0].weekStart, "2025-03-10");
    EXPECT_EQ(out.priorities[1].title, "New");

    EXPECT_EQ(apply(action::ProfileRename{"Mia"}).profileName, "Mia");
    const CalendarDisplay display{"09:00", "17:00", Json::object()};
    EXPECT_EQ(apply(action::CalendarDisplaySet{display}).calendarDisplay, display);
}

TEST_F(Actions, RecurrenceApplyUsesTheGeneratedId) {
    AppData d = data;
    d.events.push_back(test::series("s", "2025-03-05", Frequency::Weekly));
    RecurrenceCommand c{"s", "2025-03-12", RecurrenceScope::Future, {RecurrenceChange::Kind::Save, {}}};
    // The draft comes from an event with id "ignored". The checks show the new event's id comes
    // from the action's generated id, not from the draft.
    c.change.draft = draftFromEvent(test::event("ignored", "2025-03-12"));
    // With Future scope on the 12th, the weekly series is cut and the draft's event is appended as
    // the last entry.
    auto out = applyPlannerAction(d, action::RecurrenceApply{c, "gen"});
    EXPECT_EQ(out.events[out.events.size() - 1].id, "gen");
    // An empty generated id is refused and leaves the document exactly as given.
    EXPECT_EQ(applyPlannerAction(d, action::RecurrenceApply{c, ""}), d);
}

// Writes each action type to JSON, reads it back, and writes it again. Equal JSON on both writes
// shows no field is lost or changed. The "type" member must match actionType for every action.
TEST(ActionJson, EveryTypeReadsBackAsItWasWritten) {
    RecurrenceCommand c{"s", "2025-03-12", RecurrenceScope::Series, {RecurrenceChange::Kind::Save, {}}};
    c.change.draft = draftFromEvent(test::series("s", "2025-03-12", Frequency::Monthly));
    const PlannerAction actions[] = {
        action::CalendarCreate{event("a", "2025-03-05")},
        action::CalendarUpdate{event("a", "2025-03-05")},
        action::CalendarDelete{"a"},
        action::RecurrenceApply{c, "g"},
        action::FocusStart{"2025-03-05T08:00:00.000Z", "p"},
        action::FocusEnd{"2025-03-05T09:00:00.000Z", "Deep focus"},
        action::FocusContinue{},
        action::FocusDiscard{},
        action::FocusSave{"r", "2025-03-05T08:00:00.000Z", "2025-03-05T09:00:00.000Z", "t", "n",
                          std::nullopt},
        action::FocusLog{event("b", "2025-03-05", "10:00", 45, EventType::Focus)},
        action::ProjectSave{project("p")},
        action::ProjectToggleArchive{"p"},
        action::ProjectDelete{"p"},
        action::PriorityUpdate{WeeklyPriority{"2025-03-03", "x", false, "p", Json::object()}},
        action::ProfileRename{"Mia"},
        action::CalendarDisplaySet{CalendarDisplay{"07:00", "24:00", Json::object()}},
    };
    for (const auto& a : actions) {
        const Json j = toJson(a);
        auto back = plannerActionFromJson(j);
        // The read result carries an error message, which is shown along with the JSON when
        // reading fails.
        ASSERT_TRUE(back.has_value()) << j.dump() << ": " << back.error();
        EXPECT_EQ(toJson(*back), j);
        EXPECT_EQ(j["type"], actionType(a));
    }
    // Each text must be refused. They cover an unknown type, an event whose id is a number, a
    // start that is not a date-time, a top-level array, and a recurrence command the reader
    // rejects.
    for (const char* bad :
         {R"({"type": "calendar.explode"})", R"({"type": "calendar.create", "event": {"id": 1}})",
          R"({"type": "focus.start", "startedAt": "x", "projectId": null})", R"([])",
          R"({"type": "recurrence.apply", "generatedId": "g", "command": {"seriesId": "s",
                                "occurrenceDate": "2025-03-12", "scope": "all", "change": {"kind": "delete"}}})"})
        EXPECT_FALSE(plannerActionFromJson(Json::parse(bad)).has_value()) << bad;
}

} // namespace
} // namespace calmora::domain
