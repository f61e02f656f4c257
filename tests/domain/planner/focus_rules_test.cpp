// Focus timer rules: where a timed record lands, the elapsed time and its warning, what a focus button press
// does, and the working copies of the confirmation and log-past-focus dialogs. Times are built from local
// wall time, so the cases hold in whatever zone the program runs (CTest adds two with daylight saving).
#include <gtest/gtest.h>

#include "domain/document/envelope.h"
#include "domain/planner/focus_rules.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"
#include "tests/domain/time/scoped_tz.h"

namespace calmora::domain {
namespace {

using namespace std::chrono;
using domain::FocusStatus;
using test::at;
using test::event;

// The instant of a local wall time.
Instant local(int y, unsigned mo, unsigned d, int h, int mi, int s = 0, int ms = 0) {
    // fromLocal turns a wall time into an instant, and its result is dereferenced. The cases only
    // use wall times that exist in the zone.
    return *domain::fromLocal(at(y, mo, d, h, mi) + seconds{s} + milliseconds{ms});
}

Project project(const char* id, bool archived = false) {
    // The id is used both for the name ("name-" + id) and for lookup. Only the archived flag
    // varies.
    return Project{id, std::string("name-") + id, "", "#6f8d73", archived, "2025-01-01T00:00:00.000Z", {}};
}

TEST(FocusPlacement, LocalDateAndMinuteOfTheStartRoundedDurationAtLeastOneMinute) {
    struct Case {
        const char* what;
        Instant start;
        Instant end;
        std::optional<FocusPlacement> expected;
    };
    // The start keeps its minute and drops the seconds. The duration is rounded to the nearest
    // minute, halves up, with at least 1. For example, 09:00:20 to 09:45:50 is 45 min 30 s, which
    // rounds to 46, and 20 seconds rounds to 0 but is lifted to 1. An end at or before the start
    // places nothing.
    const Case cases[] = {
        {"seconds dropped, 45.5 min rounds up", local(2025, 3, 5, 9, 0, 20), local(2025, 3, 5, 9, 45, 50),
         FocusPlacement{"2025-03-05", "09:00", 46}},
        {"20 seconds", local(2025, 3, 5, 9, 0), local(2025, 3, 5, 9, 0, 20),
         FocusPlacement{"2025-03-05", "09:00", 1}},
        {"past midnight stays on the start date", local(2025, 3, 5, 23, 50), local(2025, 3, 6, 0, 40),
         FocusPlacement{"2025-03-05", "23:50", 50}},
        {"just under half a minute", local(2025, 3, 5, 9, 0), local(2025, 3, 5, 9, 1, 29, 999),
         FocusPlacement{"2025-03-05", "09:00", 1}},
        {"exactly half a minute", local(2025, 3, 5, 9, 0), local(2025, 3, 5, 9, 1, 30),
         FocusPlacement{"2025-03-05", "09:00", 2}},
        {"end at the start", local(2025, 3, 5, 9, 0), local(2025, 3, 5, 9, 0), std::nullopt},
        {"end before the start", local(2025, 3, 5, 9, 0), local(2025, 3, 5, 8, 59, 59), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(focusPlacement(c.start, c.end), c.expected) << c.what;
}

TEST(FocusPlacement, CountsRealTimeAcrossADaylightSavingChange) {
    CALMORA_IN_ZONE("Europe/Berlin");
    // 01:30 to 03:30 on the wall clock is one hour: 02:00 becomes 03:00 that night.
    EXPECT_EQ(focusPlacement(local(2025, 3, 30, 1, 30), local(2025, 3, 30, 3, 30)),
              (FocusPlacement{"2025-03-30", "01:30", 60}));
    // 02:30 to 02:30 the second time is an hour as well, when the clock goes back.
    EXPECT_EQ(focusPlacement(domain::Instant{sys_days{2025y / 10 / 26}} + minutes{30},
                             domain::Instant{sys_days{2025y / 10 / 26}} + minutes{90}),
              (FocusPlacement{"2025-10-26", "02:30", 60}));
}

// A start whose local date has no key (year 10000 in a zone ahead of UTC, the year before 0000 in one
// behind it) places no record, and saving such a session keeps the document as it was: the record would
// be stored with a date no view shows.
TEST(FocusPlacement, AStartOutsideTheFourDigitYearsPlacesNothing) {
    struct Case {
        const char* zone;
        const char* start;
        const char* end;
        std::optional<std::string> date;
    };
    // Shanghai is 8 hours ahead, so 16:30Z on 31 December 9999 is 00:30 in year 10000 locally,
    // while 15:30Z is still 23:30 on 9999-12-31. São Paulo is behind UTC, so 01:00Z on 0000-01-01
    // falls in the previous year, while 05:00Z stays on 0000-01-01.
    const Case cases[] = {
        {"Asia/Shanghai", "9999-12-31T16:30:00.000Z", "9999-12-31T17:30:00.000Z", std::nullopt},
        {"Asia/Shanghai", "9999-12-31T15:30:00.000Z", "9999-12-31T17:00:00.000Z", "9999-12-31"},
#ifndef _WIN32 // Windows' own conversion knows no year before 1601
        {"America/Sao_Paulo", "0000-01-01T01:00:00.000Z", "0000-01-01T07:00:00.000Z", std::nullopt},
        {"America/Sao_Paulo", "0000-01-01T05:00:00.000Z", "0000-01-01T08:00:00.000Z", "0000-01-01"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.start);
        const test::ScopedTz zone(c.zone);
        // The case is skipped when active() reports false.
        if (!zone.active())
            continue;
        const auto placement = focusPlacement(*parseDateTime(c.start), *parseDateTime(c.end));
        EXPECT_EQ(placement ? std::optional(placement->date) : std::nullopt, c.date);

        AppData data;
        // A pending session is saved. With no placeable date, no record is added and the session
        // stays in the document.
        data.focusSession = FocusSession{FocusStatus::Pending, c.start, c.end, std::nullopt, "Late", {}};
        const auto out = applyPlannerAction(data, action::FocusSave{"rec", c.start, c.end, "Late", "", {}});
        EXPECT_EQ(out.events.size(), c.date ? 1u : 0u);
        EXPECT_EQ(out.focusSession.has_value(), !c.date);
        for (const auto& e : out.events)
            EXPECT_TRUE(isDateKey(e.date)) << e.date;
    }
}

TEST(FocusTimer, ElapsedTimeAndTheLongSessionWarning) {
    const auto start = local(2025, 3, 5, 9, 0);
    const auto tick = local(2025, 3, 5, 10, 30, 15);
    // Builds a session with no project or title and an empty extra object, differing only in
    // status and times.
    auto session = [](FocusStatus status, std::string startedAt, std::optional<std::string> endedAt) {
        return std::optional<FocusSession>(FocusSession{status, std::move(startedAt), std::move(endedAt),
                                                        std::nullopt, std::nullopt, Json::object()});
    };
    const std::string started = domain::formatInstant(start);
    EXPECT_EQ(focusElapsedMilliseconds(std::nullopt, tick), 0);
    // From 09:00 to 10:30:15 is 5415 seconds, or 5,415,000 ms.
    EXPECT_EQ(focusElapsedMilliseconds(session(FocusStatus::Running, started, std::nullopt), tick), 5415000);
    // A pending session stays stopped, whatever the clock says.
    EXPECT_EQ(focusElapsedMilliseconds(
                  session(FocusStatus::Pending, started, domain::formatInstant(start + minutes{45})), tick),
              2700000);
    // A clock behind the start gives 0, not a negative time.
    EXPECT_EQ(
        focusElapsedMilliseconds(session(FocusStatus::Running, started, std::nullopt), start - seconds{5}),
        0);
    // A start that does not parse as a date-time counts as 0.
    EXPECT_EQ(focusElapsedMilliseconds(session(FocusStatus::Running, "soon", std::nullopt), tick), 0);

    EXPECT_EQ(focusState(std::nullopt), FocusState::Idle);
    EXPECT_EQ(focusState(session(FocusStatus::Running, started, std::nullopt)), FocusState::Running);
    EXPECT_EQ(focusState(session(FocusStatus::Pending, started, started)), FocusState::Pending);

    // The warning starts at exactly 8 hours: one second less does not warn.
    EXPECT_FALSE(isLongFocus(duration_cast<milliseconds>(hours{7} + minutes{59} + seconds{59}).count()));
    EXPECT_TRUE(isLongFocus(duration_cast<milliseconds>(hours{8}).count()));
    EXPECT_TRUE(isLongFocus(duration_cast<milliseconds>(hours{30}).count()));
}

class WithPriorities : public testing::Test {
  protected:
    WithPriorities() {
        data = domain::newAppData("Guest");
        // The "deleted" project of the third priority is deliberately absent from projects.
        data.projects = {project("active"), project("archived", true)};
        // 2025-03-05 is a Wednesday: its week begins on Monday 3 March.
        data.priorities = {WeeklyPriority{"2025-03-03", "Write", false, "active", {}},
                           WeeklyPriority{"2025-03-10", "Rest", false, "archived", {}},
                           WeeklyPriority{"2025-03-17", "Gone", false, "deleted", {}}};
    }
    AppData data;
};

TEST_F(WithPriorities, IdleStartsASessionWithTheGivenOrThePriorityProject) {
    struct Case {
        const char* what;
        std::optional<std::string> given;
        Instant now;
        std::optional<std::string> project;
    };
    // 9 March is a Sunday, so the week of 3 March still applies. The weeks of 10 and 17 March
    // point to an archived project and to one that is not stored, so the session starts unlinked.
    // A project passed in by the caller is used even when archived.
    const Case cases[] = {
        {"priority project of this week", std::nullopt, local(2025, 3, 5, 9, 0), "active"},
        {"a Sunday belongs to the week begun six days earlier", std::nullopt, local(2025, 3, 9, 23, 0),
         "active"},
        {"archived priority project starts unlinked", std::nullopt, local(2025, 3, 12, 9, 0), std::nullopt},
        {"deleted priority project starts unlinked", std::nullopt, local(2025, 3, 19, 9, 0), std::nullopt},
        {"week without a priority", std::nullopt, local(2025, 3, 26, 9, 0), std::nullopt},
        {"a project card's own project wins", "archived", local(2025, 3, 5, 9, 0), "archived"},
    };
    for (const auto& c : cases) {
        const auto entry = focusEntry(data, c.given, c.now);
        ASSERT_EQ(entry.kind, FocusEntry::Kind::Started) << c.what;
        ASSERT_TRUE(entry.action) << c.what;
        EXPECT_EQ(entry.action->projectId, c.project) << c.what;
        // The action's start round-trips through text to the exact instant given.
        EXPECT_EQ(domain::parseDateTime(entry.action->startedAt), c.now) << c.what;
    }
}

TEST_F(WithPriorities, WithASessionOnlyItsDialogOpens) {
    data.focusSession =
        FocusSession{FocusStatus::Running, "2025-03-05T08:00:00.000Z", std::nullopt, "active", std::nullopt,
                     Json::object()};
    // With a running session, a press only shows the timer: the given project is ignored and
    // nothing is sent.
    auto entry = focusEntry(data, "archived", local(2025, 3, 5, 9, 0));
    EXPECT_EQ(entry.kind, FocusEntry::Kind::ShowTimer);
    EXPECT_FALSE(entry.action);

    data.focusSession->status = FocusStatus::Pending;
    data.focusSession->endedAt = "2025-03-05T08:30:00.000Z";
    entry = focusEntry(data, "active", local(2025, 3, 5, 9, 0));
    // A pending session shows the confirmation instead.
    EXPECT_EQ(entry.kind, FocusEntry::Kind::ShowConfirmation);
    EXPECT_FALSE(entry.action);
}

// "End focus" ends at the clock's time, but never before the start: a clock behind it still leaves a pending
// session, one the action accepts and whose confirmation shows invalid times (so it can be adjusted,
// continued or discarded).
TEST(FocusTimer, EndingNeverPutsTheEndBeforeTheStart) {
    const Instant start = local(2025, 3, 5, 9, 0, 20);
    const FocusSession running{FocusStatus::Running, domain::formatInstant(start), {}, {}, {},
                               Json::object()};
    struct Case {
        const char* name;
        Instant now;
        Instant ended;
    };
    // A clock behind the start is clamped to the start, which gives a zero-length pending session.
    const Case cases[] = {
        {"clock after the start", local(2025, 3, 5, 9, 45, 50), local(2025, 3, 5, 9, 45, 50)},
        {"clock at the start", start, start},
        {"clock behind the start", local(2025, 3, 5, 8, 10), start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto end = focusEndAction(running, c.now, "Deep focus");
        ASSERT_TRUE(end);
        EXPECT_EQ(end->endedAt, domain::formatInstant(c.ended));
        AppData data = domain::newAppData("Guest");
        data.focusSession = running;
        data = applyPlannerAction(data, *end);
        // The planner action stores even that zero-length end.
        ASSERT_EQ(focusState(data.focusSession), FocusState::Pending) << "the action accepts it";
        const auto confirmation = openFocusConfirmation(data, "Deep focus");
        ASSERT_TRUE(confirmation);
        // The confirmation can be saved only when the end is strictly after the start.
        EXPECT_EQ(canSaveConfirmation(*confirmation), c.ended > start);
    }
    auto pending = running;
    pending.status = FocusStatus::Pending;
    pending.endedAt = running.startedAt;
    // Only a running session can be ended: a pending one or none at all gives no action.
    EXPECT_FALSE(focusEndAction(pending, start, "Deep focus"));
    EXPECT_FALSE(focusEndAction(std::nullopt, start, "Deep focus"));
}

class Confirmation : public testing::Test {
  protected:
    Confirmation() {
        data = domain::newAppData("Guest");
        data.projects = {project("active"), project("archived", true)};
        data.events = EventList{event("lunch", "2025-03-05", "12:00", 60, EventType::Life)};
        // A pending session from 09:00:20 to 09:45:50, linked to an archived project. Lunch
        // occupies 12:00 to 13:00 the same day.
        data.focusSession = FocusSession{FocusStatus::Pending,
                                         domain::formatInstant(local(2025, 3, 5, 9, 0, 20)),
                                         domain::formatInstant(local(2025, 3, 5, 9, 45, 50)),
                                         "archived",
                                         "Wrote the outline",
                                         Json::object()};
    }
    AppData data;
};

TEST_F(Confirmation, StartsFromTheSessionAndKeepsAnArchivedProject) {
    const auto c = openFocusConfirmation(data, "Deep focus");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->startedAt, local(2025, 3, 5, 9, 0, 20));
    EXPECT_EQ(c->endedAt, local(2025, 3, 5, 9, 45, 50));
    EXPECT_EQ(c->title, "Wrote the outline");
    EXPECT_EQ(c->projectId, "archived");
    // An archived project is still a stored project, so it stays linked with no notice.
    EXPECT_FALSE(c->projectRemoved);
    EXPECT_TRUE(canSaveConfirmation(*c));
    // The 46-minute record at 09:00 ends well before lunch.
    EXPECT_FALSE(confirmationOverlaps(data.events, *c));

    data.focusSession->title.reset();
    // With no session title, the fallback passed in is used.
    EXPECT_EQ(openFocusConfirmation(data, "Deep focus")->title, "Deep focus");
    data.focusSession->status = FocusStatus::Running;
    // A running session has nothing to confirm.
    EXPECT_FALSE(openFocusConfirmation(data, "Deep focus"));
}

TEST_F(Confirmation, ADeletedProjectLeavesTheSessionUnlinkedWithANotice) {
    data.focusSession->projectId = "deleted";
    const auto c = openFocusConfirmation(data, "Deep focus");
    ASSERT_TRUE(c);
    // A project that is not stored is dropped from the working copy, and projectRemoved is set so
    // the dialog can say so.
    EXPECT_FALSE(c->projectId);
    EXPECT_TRUE(c->projectRemoved);
}

TEST_F(Confirmation, AdjustedTimesAreWholeMinutesAndAnEndBeforeTheStartCannotBeSaved) {
    auto c = *openFocusConfirmation(data, "Deep focus");
    // The field value is the wall time without seconds: 09:00:20 shows as 09:00.
    EXPECT_EQ(focusFieldValue(c.startedAt), at(2025, 3, 5, 9, 0));

    // Adjusting drops the 40 seconds, which gives 08:30, before the 09:00:20 start.
    c = withAdjustedEnd(c, at(2025, 3, 5, 8, 30) + seconds{40});
    EXPECT_EQ(c.endedAt, local(2025, 3, 5, 8, 30));
    EXPECT_FALSE(focusTimesValid(c.startedAt, c.endedAt));
    EXPECT_FALSE(canSaveConfirmation(c));
    // Times that cannot be saved are not checked against other events.
    EXPECT_FALSE(confirmationOverlaps(data.events, c));

    // Moving the start before the end again makes it valid: 08:00 to 08:30.
    c = withAdjustedStart(c, at(2025, 3, 5, 8, 0));
    EXPECT_EQ(c.startedAt, local(2025, 3, 5, 8, 0));
    EXPECT_TRUE(canSaveConfirmation(c));
    // From 08:00 to 08:30 is exactly 30 minutes.
    EXPECT_EQ(timedFocusResult(c).durationMinutes, 30);

    // A title of ordinary and ideographic spaces trims to nothing.
    c.title = " \u3000 ";
    EXPECT_FALSE(canSaveConfirmation(c));
}

TEST_F(Confirmation, OverlapNoticeUsesTheRecordTheTimesMake) {
    auto c = *openFocusConfirmation(data, "Deep focus");
    // 11:30 to 12:00:20 rounds to 30 minutes and ends where lunch begins: touching, not overlapping.
    c.startedAt = local(2025, 3, 5, 11, 30);
    c.endedAt = local(2025, 3, 5, 12, 0, 20);
    EXPECT_FALSE(confirmationOverlaps(data.events, c));
    // 30 min 40 s rounds to 31, so the record ends at 12:01, inside lunch.
    c.endedAt = local(2025, 3, 5, 12, 0, 40);
    EXPECT_TRUE(confirmationOverlaps(data.events, c));
    // A daily series counts by its occurrence on the record's date.
    AppData other = data;
    // The series uses the builder's default 60 minutes, 09:30 to 10:30, and this overlaps a record
    // from 09:00 to 09:45.
    other.events = EventList{test::series("walk", "2025-01-01", Frequency::Daily, "09:30")};
    c.startedAt = local(2025, 3, 5, 9, 0);
    c.endedAt = local(2025, 3, 5, 9, 45);
    EXPECT_TRUE(confirmationOverlaps(other.events, c));
}

TEST_F(Confirmation, SavingSendsTheAdjustedTimesAndMakesTheRecord) {
    auto c = *openFocusConfirmation(data, "Deep focus");
    c.title = "  Outline  ";
    // The title is trimmed, and 45 min 30 s rounds to 46.
    const auto result = timedFocusResult(c);
    EXPECT_EQ(result.title, "Outline");
    EXPECT_EQ(result.durationMinutes, 46);

    const auto save = saveTimedFocusAction(result, "rec", "46 minutes of deep focus");
    ASSERT_TRUE(save);
    const auto out = applyPlannerAction(data, *save);
    // The record is appended after the existing lunch event.
    ASSERT_EQ(out.events.size(), 2u);
    const auto& r = out.events[1];
    EXPECT_EQ(r.date, "2025-03-05");
    EXPECT_EQ(r.start, "09:00");
    EXPECT_EQ(r.duration, 46);
    EXPECT_EQ(r.title, "Outline");
    EXPECT_EQ(r.note, "46 minutes of deep focus");
    // The record keeps the archived project the session was linked to.
    EXPECT_EQ(r.projectId, "archived");
    // Saving clears the session.
    EXPECT_FALSE(out.focusSession);
    // recordAnchor gives noon local time on the record's date.
    EXPECT_EQ(recordAnchor(r.date), at(2025, 3, 5, 12, 0));

    auto blank = result;
    blank.title = "";
    // A blank title or a zero duration sends no action.
    EXPECT_FALSE(saveTimedFocusAction(blank, "rec", "note"));
    auto empty = result;
    empty.durationMinutes = 0;
    EXPECT_FALSE(saveTimedFocusAction(empty, "rec", "note"));
}

TEST_F(WithPriorities, LogFormProjectFollowsTheDateUntilTheUserPicksOne) {
    // Opened at 14:37, the form starts at 14:00 with 45 minutes. The project follows the priority
    // of that date's week.
    auto form = newFocusLogForm(data, at(2025, 3, 5, 14, 37), "Deep focus");
    EXPECT_EQ(form.title, "Deep focus");
    EXPECT_EQ(form.date, "2025-03-05");
    EXPECT_EQ(form.start, "14:00");
    EXPECT_EQ(form.minutes, 45);
    EXPECT_EQ(form.projectId, "active");

    form = withLogDate(form, data, "2025-03-12"); // its priority's project is archived
    EXPECT_EQ(form.projectId, std::nullopt);
    // 4 March falls back in the week of 3 March, so the project is "active" again.
    form = withLogDate(form, data, "2025-03-04");
    EXPECT_EQ(form.projectId, "active");

    form = withLogProject(form, std::nullopt); // "Not linked" is a choice too
    // After an explicit pick, even of no project, a date change no longer resets the project. 6
    // March would otherwise give "active".
    form = withLogDate(form, data, "2025-03-06");
    EXPECT_EQ(form.projectId, std::nullopt);
}

TEST_F(WithPriorities, LogFormSavesAFocusRecordOfAtLeastFifteenMinutes) {
    // Opened at 09:10, the form starts at 09:00.
    auto form = newFocusLogForm(data, at(2025, 3, 5, 9, 10), "  Deep focus ");
    form.minutes = 14;
    EXPECT_FALSE(canSaveFocusLog(form));
    EXPECT_FALSE(focusLogAction(form, "log", "note"));
    form.minutes = 15;
    EXPECT_TRUE(canSaveFocusLog(form));
    form.title = "\t";
    EXPECT_FALSE(canSaveFocusLog(form));
    form.title = " Review ";
    // 30 February is not a real date, so the form cannot be saved.
    form.date = "2025-02-30";
    EXPECT_FALSE(canSaveFocusLog(form));
    form.date = "2025-03-05";

    // The event takes the given id, the trimmed title and type Focus, and keeps the project chosen
    // from the date's week.
    const auto log = focusLogAction(form, "log", "15 minutes of deep focus");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->event.id, "log");
    EXPECT_EQ(log->event.title, "Review");
    EXPECT_EQ(log->event.start, "09:00");
    EXPECT_EQ(log->event.duration, 15);
    EXPECT_EQ(log->event.type, EventType::Focus);
    EXPECT_EQ(log->event.projectId, "active");

    // A run from 09:10 to 09:40 overlaps the form's 09:00 to 09:15 on the same day, but not on 6
    // March.
    data.events = EventList{event("run", "2025-03-05", "09:10", 30, EventType::Health)};
    EXPECT_TRUE(focusLogOverlaps(data.events, form));
    form.date = "2025-03-06";
    EXPECT_FALSE(focusLogOverlaps(data.events, form));
}

} // namespace
} // namespace calmora::domain
