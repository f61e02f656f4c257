// Saves PNGs of the focus timer, the projects page, the weekly cards and their dialogs, as the whole program
// shows them (the interface booted over the real host in process, with a fake clock), in both languages at
// 1280 × 860 and 1180 × 760. Not a test: run it by hand with an output folder, e.g.
// focus_project_screenshots /tmp/focus-shots, and look at the pictures.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "domain/planner/planner_actions.h"
#include "host/lib/HostApplication.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/ui/support/booted.h"
#include "tests/ui/support/scene_shots.h"
#include "ui/guide/GuideController.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/FocusConfirmationDialog.h"
#include "ui/planner/FocusController.h"
#include "ui/planner/ProjectsController.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/shell/MainFrame.h"
#include "ui/shell/RenameDialog.h"
#include "ui/widgets/DialogLayer.h"

using namespace calmora;
using namespace std::chrono_literals;
using domain::action::FocusEnd;
using domain::action::FocusStart;
using Booted = calmora::testing::Booted;
using calmora::testing::Scene;

namespace {

// Monday 5 January 2026, 09:00 in Berlin: the fake clock's start.
const domain::Instant kStart{std::chrono::milliseconds(1767600000000)};

// Gives kStart moved by the offset, as the string form stored in actions. Negative offsets point
// back from the clock's start, e.g. -24h is the day before.
std::string at(std::chrono::milliseconds offset) {
    return domain::formatInstant(kStart + offset);
}

// Each project is created one day before the clock's start, so it already exists when the shots
// are taken.
domain::Project project(const char* id, const char* name, const char* goal, const char* colour,
                        bool archived = false) {
    domain::Project p;
    p.id = id;
    p.name = name;
    p.description = goal;
    p.color = colour;
    p.archived = archived;
    p.createdAt = at(-24h);
    return p;
}

// Builds a focus-type event, the kind a finished timer session stores. A null project id leaves
// the event without a project.
domain::CalendarEvent record(const char* id, const char* date, const char* start, double minutes,
                             const char* projectId, const char* title) {
    auto e = test::event(id, date, start, minutes, domain::EventType::Focus);
    e.title = title;
    if (projectId)
        e.projectId = projectId;
    return e;
}

// Every scene changes the program only through the booted session's actions, the path the
// interface itself uses.
void dispatch(Booted& b, const domain::PlannerAction& action) {
    b.session().dispatch(action);
}

// Five projects: three active and two archived. One has a very long name and goal to test wrapping
// in a card, and one has markup in its name. There are also three focus records, two of them on
// p1.
void threeProjects(Booted& b) {
    dispatch(b, domain::action::ProjectSave{
                    project("p1", "Thesis", "Finish the second chapter draft", "#6f8d73")});
    dispatch(
        b, domain::action::ProjectSave{project(
               "p2", "A very long project name that keeps going well past the width of one card in the grid",
               "One sentence that is rather longer than one sentence should be, to see how the goal wraps "
               "over several lines of a card without pushing the buttons out of it",
               "#bd8d73")});
    dispatch(b, domain::action::ProjectSave{project("p3", "Garden <b>x</b>", "", "#718c9e")});
    dispatch(b, domain::action::ProjectSave{project("p4", "Old website", "", "#aa8dba", true)});
    dispatch(b, domain::action::ProjectSave{
                    project("p5", "Choir season with a long archived name", "", "#c0a45e", true)});
    dispatch(b, domain::action::CalendarCreate{record("r1", "2026-01-05", "07:00", 50, "p1", "Outline")});
    dispatch(b, domain::action::CalendarCreate{record("r2", "2026-01-06", "14:00", 25, "p1", "Sources")});
    dispatch(b, domain::action::CalendarCreate{record("r3", "2026-01-07", "10:00", 48, "p2", "Sketches")});
}

void busyWeek(Booted& b) {
    // The series starts on the clock's first day at 12:30 and repeats daily, so it shows on every
    // day of the week on screen.
    auto walk = test::series("walk", "2026-01-05", domain::Frequency::Daily, "12:30");
    walk.duration = 45;
    walk.title = "Lunch walk";
    dispatch(b, domain::action::CalendarCreate{walk});
    auto gym = test::event("gym", "2026-01-06", "18:00", 90, domain::EventType::Health);
    gym.title = "Climbing";
    dispatch(b, domain::action::CalendarCreate{gym});
    auto dinner = test::event("dinner", "2026-01-08", "19:00", 120, domain::EventType::Life);
    dinner.title = "Dinner with Mia";
    dispatch(b, domain::action::CalendarCreate{dinner});
}

// The priority belongs to the shown week and links to p1; completed decides whether it is drawn as
// done.
void storedPriority(Booted& b, bool completed) {
    domain::WeeklyPriority p;
    p.weekStart = "2026-01-05";
    p.title = "Send the chapter draft to Ana before Friday";
    p.completed = completed;
    p.projectId = "p1";
    dispatch(b, domain::action::PriorityUpdate{p});
}

void running(Booted& b, std::chrono::milliseconds since) {
    // Starting the timer `since` before the clock's start makes it show that much elapsed time,
    // e.g. 25min + 7s.
    dispatch(b, FocusStart{at(-since), std::string("p1")});
}

void pending(Booted& b, std::chrono::milliseconds length) {
    // Start and end both lie before the clock's start, one minute apart from it, so an ended
    // session of `length` waits for confirmation when the shots are taken.
    dispatch(b, FocusStart{at(-length - 1min), std::string("p1")});
    dispatch(b, FocusEnd{at(-1min), "Deep focus"});
}

// A realistic week: the projects with their records, the series and singles, two events that overlap and a
// priority.
void realisticWeek(Booted& b) {
    threeProjects(b);
    busyWeek(b);
    // Coffee runs 08:30–09:15 and stretching 08:45–09:15 on the same day, the overlapping pair
    // this week needs.
    auto coffee = test::event("coffee", "2026-01-07", "08:30", 45, domain::EventType::Life);
    coffee.title = "Coffee with Jun";
    dispatch(b, domain::action::CalendarCreate{coffee});
    auto stretch = test::event("stretch", "2026-01-07", "08:45", 30, domain::EventType::Health);
    stretch.title = "Stretching";
    dispatch(b, domain::action::CalendarCreate{stretch});
    storedPriority(b, false);
}

// Opens the editor on the first shown occurrence whose title is `title`.
void openEditorOn(Booted& b, const std::string& title) {
    // Only the first match opens; with no shown occurrence of that title nothing opens, and the
    // shot shows the plain week.
    for (const auto& group : b.app()->calendar()->weekView().visibleEventGroups)
        for (const auto& o : group.events)
            if (o.event->title == title)
                return b.app()->calendar()->editor()->openOccurrence(o);
}

} // namespace

int main(int argc, char** argv) {
    // Unless a platform is already set, windows are drawn offscreen, so the program runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The time zone is set and applied with tzset before the app starts, so local times come out
    // as the comment on kStart says on any machine.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    host::HostApplication app(argc, argv);
    // The first argument is the output folder; without one the PNGs go to focus-shots in the
    // working directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("focus-shots");

    // Each scene pairs a name with a setup run on a freshly booted program; shootScenes takes each
    // one in both languages and both window sizes.
    const QList<Scene> scenes = {
        {"calendar-cards",
         [](Booted& b) {
             threeProjects(b);
             busyWeek(b);
             storedPriority(b, false);
             running(b, 1h + 2min + 3s);
         }},
        {"calendar-default-priority", [](Booted& b) { busyWeek(b); }},
        {"calendar-realistic", [](Booted& b) { realisticWeek(b); }},
        {"calendar-display-range",
         [](Booted& b) {
             realisticWeek(b);
             // Opens the week's display options, so that shot shows them open.
             b.window->findChild<QAbstractButton*>(QStringLiteral("weekDisplayOptions"))->click();
         }},
        {"dialog-editor",
         [](Booted& b) {
             realisticWeek(b);
             openEditorOn(b, "Climbing");
         }},
        {"dialog-editor-scope",
         [](Booted& b) {
             realisticWeek(b);
             openEditorOn(b, "Lunch walk");
             // Pressing Save on the daily series' occurrence brings up the scope question this
             // shot is named for.
             b.window->findChild<QPushButton*>(QStringLiteral("eventSave"))->click();
         }},
        {"dialog-rename",
         [](Booted& b) { b.app()->frame()->renameDialog()->openWith(QStringLiteral("Mira")); }},
        {"calendar-done-archived",
         [](Booted& b) {
             threeProjects(b);
             storedPriority(b, true);
             // The priority's project is archived after the priority is stored, and the pending
             // confirmation is closed, so only the week's cards are shown.
             dispatch(b, domain::action::ProjectToggleArchive{"p1"});
             pending(b, 20min);
             b.app()->focus()->closeFocusConfirmation();
         }},
        {"calendar-no-range",
         [](Booted& b) {
             // The end lies before the start, so the shot shows a display setting with no valid
             // range.
             domain::CalendarDisplay broken;
             broken.start = "18:00";
             broken.end = "09:00";
             dispatch(b, domain::action::CalendarDisplaySet{broken});
         }},
        {"projects-empty",
         [](Booted& b) {
             b.app()->frame()->setState(
                 domain::navigate(b.app()->frame()->state(), domain::ShellPage::Projects));
         }},
        {"projects-three",
         [](Booted& b) {
             threeProjects(b);
             running(b, 25min);
             b.app()->frame()->setState(
                 domain::navigate(b.app()->frame()->state(), domain::ShellPage::Projects));
         }},
        {"dialog-timer",
         [](Booted& b) {
             running(b, 25min + 7s);
             b.app()->focus()->openFocusEntry();
         }},
        {"dialog-timer-long",
         [](Booted& b) {
             running(b, 8h + 12min);
             b.app()->focus()->openFocusEntry();
         }},
        {"dialog-confirmation",
         [](Booted& b) {
             threeProjects(b);
             pending(b, 46min);
         }},
        {"dialog-confirmation-everything",
         [](Booted& b) {
             threeProjects(b);
             busyWeek(b);
             // The session names project "gone", which no saved project has, and lasts nine hours,
             // ending at the clock's start.
             dispatch(b, FocusStart{at(-9h), std::string("gone")});
             dispatch(b, FocusEnd{at(0min), "Deep focus"});
             auto* dialog = b.app()->focus()->confirmationDialog();
             dialog->adjustToggle()->click();
             // With adjusting open, the end is set 600 seconds before the start, so the shot shows
             // an end before the start.
             dialog->endField()->setDateTime(dialog->startField()->dateTime().addSecs(-600));
         }},
        {"dialog-confirmation-overlap",
         [](Booted& b) {
             threeProjects(b);
             dispatch(b, domain::action::ProjectToggleArchive{"p1"});
             // The session runs 08:14–08:59 (46 and 1 minutes before 09:00), and so overlaps this
             // 08:30–09:00 event. Its project p1 has also just been archived.
             auto overlapping = test::event("coffee", "2026-01-05", "08:30", 30, domain::EventType::Life);
             dispatch(b, domain::action::CalendarCreate{overlapping});
             pending(b, 45min);
             b.app()->focus()->confirmationDialog()->adjustToggle()->click();
         }},
        {"dialog-log",
         [](Booted& b) {
             threeProjects(b);
             storedPriority(b, false);
             busyWeek(b);
             // Opens an empty draft for logging a past session by hand, with projects, a priority
             // and a busy week loaded.
             b.app()->focus()->openFocusDraft();
         }},
        {"dialog-project-new", [](Booted& b) { b.app()->projects()->addProject(); }},
        {"dialog-project-edit",
         [](Booted& b) {
             threeProjects(b);
             // Edits p2, the project with the long name and goal.
             b.app()->projects()->editProject("p2");
         }},
        {"dialog-priority",
         [](Booted& b) {
             threeProjects(b);
             storedPriority(b, false);
             dispatch(b, domain::action::ProjectToggleArchive{"p1"});
             domain::WeeklyPriority p;
             p.weekStart = "2026-01-05";
             p.title = "Send the chapter draft to Ana before Friday";
             p.projectId = "p1";
             // Edits the stored priority after its project was archived, so the dialog shows an
             // archived project already chosen.
             b.app()->projects()->editPriority(p);
         }},
    };

    // Takes every scene with the fake clock starting at kStart, writing the PNGs into the output
    // folder.
    calmora::testing::shootScenes(out, scenes, kStart);
    return 0;
}
