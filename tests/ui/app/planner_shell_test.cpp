// The focus timer, the projects page and the weekly cards in the whole program over the real host in
// process: the layout of the calendar page at every width, what a project card's focus button does with a
// pending session, ticking the week's default priority, and a running session that survives closing and
// starting the program again.
#include <QAbstractScrollArea>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/domain/time/scoped_tz.h"
#include "tests/support/test_files.h"
#include "tests/ui/support/booted.h"
#include "tests/ui/support/tab_reach.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/FocusConfirmationDialog.h"
#include "ui/planner/FocusController.h"
#include "ui/planner/PriorityDialog.h"
#include "ui/planner/ProjectCard.h"
#include "ui/planner/ProjectDialog.h"
#include "ui/planner/ProjectsController.h"
#include "ui/planner/ProjectsPage.h"
#include "ui/planner/WeekSideColumn.h"
#include "ui/planner/WeeklyPriorityCard.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/ColorSwatch.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/TickButton.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using testing::Booted;
using namespace std::chrono_literals;

// The fake clock's start: Monday 5 January 2026, 09:00 in Berlin.
const domain::Instant kMonday9{std::chrono::milliseconds(1767600000000)};

// Right edge of a widget in the window's coordinates.
int rightEdge(const QWidget* w) {
    return w->mapTo(w->window(), QPoint(w->width(), 0)).x();
}

// The dialogs of the assembled program lie in the shell's order, lowest first: a dialog opened from
// another (a project's focus confirmation over the editor, say) always comes out on top of it.
// Dialogs and the projects page are made when first needed, and the dialogs then take their place in the
// shell's order whichever comes first: here the highest is made first.
TEST(PlannerShell, DialogsAreMadeWhenNeededAndLieInTheShellsOrder) {
    Booted b;
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.app()->calendar() != nullptr; }, 3000));
    const std::vector<std::string> order = {"eventEditorDialog",  "recurringScopeDialog", "focusLogDialog",
                                            "focusTimerDialog",   "focusConfirmationDialog",
                                            "projectDialog",      "priorityDialog"};
    for (const std::string& name : order)
        EXPECT_EQ(b.window->findChild<QWidget*>(QString::fromStdString(name)), nullptr) << name;
    EXPECT_EQ(b.app()->projectsPage(), nullptr);

    (void)b.app()->projects()->priorityDialog();
    (void)b.app()->projects()->projectDialog();
    (void)b.app()->focus()->confirmationDialog();
    (void)b.app()->focus()->timerDialog();
    (void)b.app()->focus()->logDialog();
    (void)b.app()->calendar()->editor()->scopeCard();
    (void)b.app()->calendar()->editor()->editorCard();
    const auto* layer = b.app()->frame()->dialogLayer();
    std::vector<std::string> seen;
    for (const QObject* child : layer->children())
        if (std::find(order.begin(), order.end(), child->objectName().toStdString()) != order.end())
            seen.push_back(child->objectName().toStdString());
    EXPECT_EQ(seen, order);
}

TEST(PlannerShell, TheRightHandColumnIsNeverCutOffFrom1180Pixels) {
    Booted b;
    auto* content = b.find<QScrollArea>("contentArea");
    auto* calendar = b.app()->calendar();
    ASSERT_NE(content, nullptr);
    ASSERT_NE(calendar, nullptr);
    // The widest contents the column and the top bar take: a running timer over an hour and a linked
    // priority.
    b.session().dispatch(
        action::ProjectSave{Project{"p", "Thesis", "", "#6f8d73", false, "2026-01-01T00:00:00.000Z"}});
    b.session().dispatch(action::PriorityUpdate{WeeklyPriority{
        "2026-01-05", "Send the chapter draft to Ana before Friday", false, std::string("p")}});
    b.session().dispatch(action::FocusStart{"2026-01-05T06:00:00.000Z", std::nullopt});
    for (int width = 1180; width <= 1440; width += 5) {
        b.window->resize(width, 860);
        // Nested layouts settle over a few rounds of posted events.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        // The page keeps its right padding too: what goes into it would be cut off by the next pixels.
        const int viewportRight = rightEdge(content->viewport()) - sidePadding(width);
        const int columnRight = rightEdge(calendar->sideColumn());
        EXPECT_LE(columnRight, viewportRight) << "window " << width;
        // 600 pixels but for the frame's scroll bar gutter in the narrowest windows (see WeekCalendarPage).
        EXPECT_GE(calendar->findChild<QWidget*>("weekCalendarPanel")->width(), width < 1183 ? 596 : 600)
            << "window " << width;
        if (width >= 1345) {
            EXPECT_GE(calendar->findChild<QWidget*>("weekCalendarPanel")->width(), 710) << "window " << width;
        }
    }
}

// The calendar page keeps its minimum width while another page is shown: it must follow the window too, or
// the page shown beside it in the frame's stack is pushed past the edge.
TEST(PlannerShell, TheProjectsPageFitsANarrowWindowAfterTheCalendar) {
    Booted b;
    auto* content = b.find<QScrollArea>("contentArea");
    MainFrame* frame = b.app()->frame();
    frame->setState(navigate(frame->state(), ShellPage::Projects));
    b.window->resize(1180, 760);
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
    EXPECT_LE(rightEdge(b.app()->projectsPage()), rightEdge(content->viewport()) - sidePadding(1180));
}

// The session is stored with its start only: the program closed and started again hours later counts on
// from that start, with the time it was closed included, and asks nothing.
TEST(PlannerShell, ARunningSessionKeepsCountingFromItsStartAcrossARestart) {
    test::ScopedTz tz{"Europe/Berlin"};
    std::string stored;
    {
        Booted b;
        FocusButton* button = b.app()->frame()->focusButton();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(b.session().data().focusSession);
        b.clock->advance(10min);
        EXPECT_EQ(button->accessibleName(), "Focus in progress 10:00");
        b.window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b.window->isVisible(); }, 3000));
        stored = testing::read_file(b.host.primary());
        ASSERT_NE(stored.find("focusSession"), std::string::npos) << "written when closing";
    }
    Booted again(
        [&](const testing::TempProfile& p) { testing::write_file(p.data() / "calmora-data.json", stored); },
        kMonday9 + 3h);
    const auto& session = again.session().data().focusSession;
    ASSERT_TRUE(session);
    EXPECT_EQ(session->status, domain::FocusStatus::Running);
    EXPECT_EQ(session->startedAt, "2026-01-05T08:00:00.000Z");
    FocusButton* button = again.app()->frame()->focusButton();
    EXPECT_EQ(button->accessibleName(), "Focus in progress 3:00:00");
    again.clock->advance(1s);
    EXPECT_EQ(button->accessibleName(), "Focus in progress 3:00:01") << "the tick runs again";
    EXPECT_FALSE(again.app()->focus()->confirmationDialog()->isVisible());
}

// With a session waiting for confirmation, a project's focus button opens that confirmation and leaves
// the session as it is: no second session, and the card's project is not linked to the waiting one.
TEST(PlannerShell, AProjectCardsFocusButtonWithAPendingSessionOpensItsConfirmation) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.session().dispatch(
        action::ProjectSave{Project{"p", "Thesis", "", "#6f8d73", false, "2026-01-01T00:00:00.000Z"}});
    b.session().dispatch(action::FocusStart{"2026-01-05T07:00:00.000Z", std::nullopt});
    b.session().dispatch(action::FocusEnd{"2026-01-05T07:30:00.000Z", "Reading"});
    FocusController* focus = b.app()->focus();
    focus->closeFocusConfirmation();
    const auto pending = b.session().data().focusSession;
    ASSERT_TRUE(pending);

    MainFrame* frame = b.app()->frame();
    frame->setState(navigate(frame->state(), ShellPage::Projects));
    auto* card = b.app()->projectsPage()->findChild<ProjectCard*>("projectCard");
    ASSERT_NE(card, nullptr);
    auto* cardButton = card->findChild<FocusButton*>("projectFocus");
    ASSERT_NE(cardButton, nullptr);
    QTest::mouseClick(cardButton, Qt::LeftButton);

    EXPECT_TRUE(focus->confirmationDialog()->isVisible());
    EXPECT_EQ(focus->confirmationDialog()->titleField()->text(), "Reading");
    EXPECT_EQ(b.session().data().focusSession, pending) << "nothing started, nothing linked";
}

// A week without a stored priority shows the default one; ticking it stores that priority as done.
TEST(PlannerShell, TickingAnUnstoredWeeksDefaultPriorityStoresIt) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    ASSERT_TRUE(b.session().data().priorities.empty());
    auto* card = b.app()->calendar()->sideColumn()->priorityCard();
    const QString shownTitle = card->findChild<QLabel*>("priorityTitle")->text();
    ASSERT_FALSE(shownTitle.isEmpty());

    QTest::mouseClick(card->tickButton(), Qt::LeftButton);
    const auto& priorities = b.session().data().priorities;
    ASSERT_EQ(priorities.size(), 1u);
    EXPECT_EQ(priorities[0].weekStart, "2026-01-05");
    EXPECT_EQ(QString::fromStdString(priorities[0].title), shownTitle);
    EXPECT_TRUE(priorities[0].completed);
    EXPECT_TRUE(card->tickButton()->isChecked());
}

Project project(const char* id, const char* name, bool archived = false) {
    return Project{id, name, "", "#6f8d73", archived, "2026-01-01T00:00:00.000Z"};
}

void showProjects(Booted& b) {
    MainFrame* frame = b.app()->frame();
    frame->setState(navigate(frame->state(), ShellPage::Projects));
    b.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.window.get()));
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

TEST(PlannerShell, TheProjectsPageAndItsDialogsAreReachedWithTabAndNamed) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    b.app()->guide().exit(); // a fresh profile's welcome holds the focus until answered
    b.session().dispatch(action::ProjectSave{project("p", "Thesis")});
    b.session().dispatch(action::ProjectSave{project("old", "Old website", true)});
    showProjects(b);
    ProjectsPage* page = b.app()->projectsPage();
    page->findChild<QPushButton*>("projectsNew")->setFocus(Qt::TabFocusReason);
    testing::expectTabReachesEveryControl(page, "projects page", 60);

    ProjectsController* projects = b.app()->projects();
    projects->addProject();
    ProjectDialog* dialog = projects->projectDialog();
    ASSERT_TRUE(dialog->isVisible());
    testing::expectTabReachesEveryControl(dialog->card(), "project dialog");
    for (ColorSwatch* swatch : dialog->swatches())
        EXPECT_TRUE(swatch->accessibleName().startsWith("Choose color "))
            << swatch->accessibleName().toStdString();
    projects->closeProject();

    projects->editPriority(WeeklyPriority{"2026-01-05", "Chapter", false, std::string("p")});
    ASSERT_TRUE(projects->priorityDialog()->isVisible());
    testing::expectTabReachesEveryControl(projects->priorityDialog()->card(), "priority dialog");
}

// The guide's focus task completes when a new timer starts, whichever button started it, and not when a
// running session is only opened again.
TEST(PlannerShell, OnlyANewTimerCompletesTheGuidesFocusTask) {
    test::ScopedTz tz{"Europe/Berlin"};
    auto status = [](Booted& b) {
        return b.session().guideState().runs.at("getting-started").taskStatuses.at("focus-record");
    };
    {
        Booted b;
        b.app()->guide().open();
        ASSERT_TRUE(b.app()->guide().startTask("focus-record"));
        EXPECT_TRUE(b.app()->focus()->openFocusEntry());
        EXPECT_EQ(status(b), TaskStatus::Completed);
    }
    {
        Booted b;
        ASSERT_TRUE(b.app()->focus()->openFocusEntry());
        b.app()->guide().open();
        ASSERT_TRUE(b.app()->guide().startTask("focus-record"));
        EXPECT_FALSE(b.app()->focus()->openFocusEntry()) << "the running timer is only shown";
        EXPECT_NE(status(b), TaskStatus::Completed);
        EXPECT_EQ(b.session().guideState().runs.at("getting-started").activeTaskId, "focus-record");
    }
}

// A colour is picked with the keyboard alone, and a project goes only after its confirmation is accepted.
TEST(PlannerShell, AColourIsChosenWithTheKeyboardAndDeletingAProjectAsksFirst) {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    showProjects(b);
    QTest::mouseClick(b.app()->projectsPage()->findChild<QPushButton*>("projectsNew"), Qt::LeftButton);
    ProjectDialog* dialog = b.app()->projects()->projectDialog();
    ASSERT_TRUE(dialog->isVisible());
    QTest::keyClicks(dialog->nameField(), "Garden");
    ColorSwatch* third = dialog->swatches().at(2);
    third->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third, Qt::Key_Space);
    EXPECT_TRUE(third->isChecked());
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(b.session().data().projects.size(), 1u);
    EXPECT_EQ(QString::fromStdString(b.session().data().projects[0].color),
              third->property("colorText").toString());

    QApplication::processEvents();
    auto* remove = b.app()->projectsPage()->findChild<IconButton*>("projectDelete");
    ASSERT_NE(remove, nullptr);
    b.confirmations->push(false);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(b.confirmations->asked().size(), 1u);
    ASSERT_EQ(b.session().data().projects.size(), 1u) << "declined: the project stays";
    b.confirmations->push(true);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(b.session().data().projects.empty());
}

} // namespace
} // namespace calmora::ui
