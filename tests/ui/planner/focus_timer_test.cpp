// The focus timer driven through its real dialogs with QTest: starting, ending, adjusting, continuing,
// saving, discarding and closing; the tick that runs only while a session runs and repaints only the
// elapsed figures; logging past focus.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAccessible>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/planner/focus_test_fixture.h"
#include "tests/ui/support/tab_reach.h"
#include "ui/planner/FocusConfirmationDialog.h"
#include "ui/planner/FocusLogDialog.h"
#include "ui/planner/FocusTimerDialog.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DigitsField.h"
#include "ui/widgets/ElapsedLabel.h"
#include "ui/widgets/FocusButton.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/NoticeBox.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using namespace std::chrono_literals;
using test::minutes;

// Each test gets a fresh fixture, shown and active before its body runs; timer() and
// confirmation() ask the controller for its dialogs on every call, so a check reads the dialogs
// the controller holds at that moment.
class FocusTimerTest : public ::testing::Test {
  protected:
    // The host must be shown and active before any check on hasFocus, such as the end button's
    // after the timer dialog opens.
    void SetUp() override { f.show(); }
    // QTest::mouseClick presses at the widget's centre and goes through its event handling, so a
    // disabled button emits nothing, as it would for the user.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    FocusTimerDialog* timer() const { return f.focus->timerDialog(); }
    FocusConfirmationDialog* confirmation() const { return f.focus->confirmationDialog(); }
    test::FocusFixture f;
};

// A full round trip on one session: start, stop, an invalid adjustment, continue, stop again and
// save, with the record and anchor checked at the end.
TEST_F(FocusTimerTest, StartEndAdjustContinueEndAndSave) {
    QSignalSpy started(f.focus, &FocusController::focusStarted);
    QSignalSpy anchors(f.focus, &FocusController::anchorRequested);
    f.load({});
    EXPECT_TRUE(f.focus->openFocusEntry());
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(f.data.focusSession);
    // The fake clock starts at 09:00 in Berlin, which is UTC+1 in January, so the stored start
    // reads 08:00 UTC.
    EXPECT_EQ(f.data.focusSession->startedAt, "2026-01-05T08:00:00.000Z");
    EXPECT_FALSE(timer()->isVisible()) << "starting opens no dialog";

    // minutes() returns milliseconds, so 25 minutes is compared as 1,500,000 against elapsed().
    f.clock.advance(minutes(25));
    EXPECT_EQ(f.focus->elapsed(), minutes(25).count());
    // With a session already running, openFocusEntry returns false and only shows the timer
    // dialog.
    EXPECT_FALSE(f.focus->openFocusEntry()) << "a running session only opens its dialog";
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(timer()->isVisible());
    EXPECT_EQ(timer()->elapsedLabel()->text(), "25:00");
    EXPECT_TRUE(timer()->endButton()->hasFocus());

    // Ending moves the session to Pending and swaps the timer dialog for the confirmation; the
    // periodic tick stops with it.
    click(timer()->endButton());
    EXPECT_FALSE(timer()->isVisible());
    ASSERT_TRUE(confirmation()->isVisible());
    EXPECT_FALSE(f.focus->ticking()) << "a stopped session sets no timer";
    EXPECT_EQ(confirmation()->actualValue()->text(), "25:00");
    EXPECT_EQ(confirmation()->titleField()->text(), "Deep focus");

    // The end moved before the start: the alert, no saving, but continuing is still possible.
    click(confirmation()->adjustToggle());
    ASSERT_TRUE(confirmation()->endField()->isVisible());
    EXPECT_EQ(confirmation()->adjustToggle()->text(), "Hide time adjustment");
    // The end is set ten minutes before the start, so end minus start is -600 seconds, the case
    // the alert covers.
    confirmation()->endField()->setDateTime(confirmation()->startField()->dateTime().addSecs(-10 * 60));
    EXPECT_TRUE(confirmation()->invalidTimeAlert()->isVisible());
    EXPECT_EQ(confirmation()->invalidTimeAlert()->text(), "The end time must be later than the start time.");
    EXPECT_FALSE(confirmation()->saveButton()->isEnabled());
    EXPECT_TRUE(confirmation()->continueButton()->isEnabled());

    // Continuing returns to Running from the same start, which is why the elapsed time after the
    // next advance is the sum of both advances.
    click(confirmation()->continueButton());
    EXPECT_FALSE(confirmation()->isVisible());
    ASSERT_TRUE(timer()->isVisible());
    ASSERT_EQ(f.data.focusSession->status, domain::FocusStatus::Running);
    EXPECT_EQ(f.data.focusSession->startedAt, "2026-01-05T08:00:00.000Z") << "the start is kept";
    EXPECT_TRUE(f.focus->ticking());

    f.clock.advance(minutes(20));
    // 25 minutes before the first stop plus 20 after continuing, counted from the kept 08:00 UTC
    // start, gives 45:00.
    EXPECT_EQ(timer()->elapsedLabel()->text(), "45:00") << "the stopped interval counts too";
    click(timer()->endButton());
    ASSERT_TRUE(confirmation()->isVisible());
    EXPECT_EQ(confirmation()->actualValue()->text(), "45:00") << "a fresh copy, not the adjusted one";
    EXPECT_FALSE(confirmation()->invalidTimeAlert()->isVisible());

    confirmation()->titleField()->clear();
    // The typed title has spaces on both sides; the saved title below is the trimmed text.
    QTest::keyClicks(confirmation()->titleField(), "  Chapter two ");
    ASSERT_TRUE(confirmation()->saveButton()->isEnabled());
    click(confirmation()->saveButton());
    EXPECT_FALSE(confirmation()->isVisible());
    EXPECT_FALSE(f.data.focusSession);
    ASSERT_EQ(f.data.events.size(), 1u);
    // Date and start are the session's start in Berlin local time; the duration is the 45 elapsed
    // minutes and the note is built from that number.
    const auto& record = f.data.events[0];
    EXPECT_EQ(record.date, "2026-01-05");
    EXPECT_EQ(record.start, "09:00");
    EXPECT_EQ(record.duration, 45);
    EXPECT_EQ(record.title, "Chapter two");
    EXPECT_EQ(record.note, "45 minutes of deep focus");
    EXPECT_EQ(record.type, domain::EventType::Focus);
    ASSERT_EQ(anchors.count(), 1);
    const auto anchor = anchors[0][0].value<domain::LocalDateTime>();
    // Midnight of 5 January plus 12 hours: the anchor is noon of the session's day.
    EXPECT_EQ(anchor, domain::LocalDateTime{std::chrono::local_days{std::chrono::year{2026} / 1 / 5}} + 12h);
}

// Discarding goes through services.confirm, which the fixture answers from its queue of answers.
TEST_F(FocusTimerTest, DiscardingAsksFirstAndANoKeepsTheSession) {
    f.load({});
    f.focus->openFocusEntry();
    f.clock.advance(minutes(5));
    f.focus->endFocus();
    ASSERT_TRUE(confirmation()->isVisible());

    // The answer is queued before the click because confirm pops the front; an empty queue also
    // answers false.
    f.answers.push_back(false);
    click(confirmation()->discardButton());
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0], "Discard this focus session? This cannot be undone.");
    ASSERT_TRUE(f.data.focusSession);
    // A refused discard leaves the session Pending and the confirmation open.
    EXPECT_EQ(f.data.focusSession->status, domain::FocusStatus::Pending);
    EXPECT_TRUE(confirmation()->isVisible());

    f.answers.push_back(true);
    click(confirmation()->discardButton());
    EXPECT_FALSE(f.data.focusSession);
    EXPECT_FALSE(confirmation()->isVisible());
    EXPECT_TRUE(f.data.events.empty());
}

// The clock behind the session's start (it was corrected, or the document came from a machine whose clock
// runs ahead): "End focus" still stops the session, and the confirmation opens with the invalid-time alert,
// from where the end can be adjusted, or the session continued or discarded.
TEST_F(FocusTimerTest, EndingWithTheClockBehindTheStartOpensTheConfirmationWithTheAlert) {
    // A start of 08:30 UTC is 30 minutes after the fake clock's 08:00 UTC, so the elapsed time is
    // negative.
    AppData running;
    running.focusSession =
        domain::FocusSession{domain::FocusStatus::Running, "2026-01-05T08:30:00.000Z", {}, {}, {}};
    f.load(running);
    EXPECT_FALSE(f.focus->openFocusEntry());
    ASSERT_TRUE(timer()->isVisible());
    click(timer()->endButton());
    EXPECT_FALSE(timer()->isVisible());
    // Ending still stops the session and opens the confirmation, so the user can adjust, continue
    // or discard from there.
    ASSERT_TRUE(confirmation()->isVisible()) << "the session can be neither ended nor discarded otherwise";
    EXPECT_EQ(f.data.focusSession->status, domain::FocusStatus::Pending);
    EXPECT_TRUE(confirmation()->invalidTimeAlert()->isVisible());
    EXPECT_FALSE(confirmation()->saveButton()->isEnabled());
    EXPECT_TRUE(confirmation()->continueButton()->isEnabled());
    EXPECT_TRUE(confirmation()->discardButton()->isEnabled());

    click(confirmation()->adjustToggle());
    // An end 40 minutes after the start makes the times valid again; the record starts at 09:30
    // Berlin time and lasts 40 minutes.
    confirmation()->endField()->setDateTime(confirmation()->startField()->dateTime().addSecs(40 * 60));
    EXPECT_FALSE(confirmation()->invalidTimeAlert()->isVisible());
    ASSERT_TRUE(confirmation()->saveButton()->isEnabled());
    click(confirmation()->saveButton());
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].start, "09:30");
    EXPECT_EQ(f.data.events[0].duration, 40);
}

// Every load of a document that holds a pending session opens its confirmation, also when a session was
// pending before and its confirmation was closed (a restored backup, a reload); a change that is no load
// leaves it closed.
TEST_F(FocusTimerTest, EveryLoadOfAPendingSessionOpensItsConfirmation) {
    // A session pending from 07:00 to 07:45 UTC, already stopped when the document is loaded.
    AppData pending;
    pending.focusSession = domain::FocusSession{domain::FocusStatus::Pending,
                                                "2026-01-05T07:00:00.000Z",
                                                std::string("2026-01-05T07:45:00.000Z"),
                                                {},
                                                {}};
    f.load(pending);
    ASSERT_TRUE(confirmation()->isVisible());
    click(confirmation()->closeButton());
    ASSERT_FALSE(confirmation()->isVisible());

    // setData without documentLoaded is an ordinary change, not a load, so the closed confirmation
    // stays closed.
    f.data.profileName = "Ada";
    f.focus->setData(f.data);
    EXPECT_FALSE(confirmation()->isVisible()) << "a change that is no load";

    auto restored = pending;
    // A shorter end on a copy: 07:00 to 07:30 UTC, so the reopened confirmation must show 30:00
    // from the loaded times, not from the clock.
    restored.focusSession->endedAt = "2026-01-05T07:30:00.000Z";
    f.load(restored);
    ASSERT_TRUE(confirmation()->isVisible());
    EXPECT_EQ(confirmation()->actualValue()->text(), "30:00") << "the loaded session's own times";
}

TEST_F(FocusTimerTest, ClosingTheConfirmationForgetsTheTitleAndTheAdjustedTimes) {
    f.load({});
    f.focus->openFocusEntry();
    f.clock.advance(minutes(30));
    f.focus->endFocus();
    confirmation()->titleField()->setText("Typed, then dropped");
    click(confirmation()->adjustToggle());
    // The start is moved an hour earlier, so 30 plus 60 minutes shows as 1:30:00, in hours once
    // past an hour.
    confirmation()->startField()->setDateTime(confirmation()->startField()->dateTime().addSecs(-3600));
    EXPECT_EQ(confirmation()->actualValue()->text(), "1:30:00");

    click(confirmation()->closeButton());
    EXPECT_FALSE(confirmation()->isVisible());
    ASSERT_TRUE(f.data.focusSession) << "closing touches nothing";

    // With a pending session, openFocusEntry returns false and reopens the confirmation, which
    // must start from the session's own title and times again.
    EXPECT_FALSE(f.focus->openFocusEntry());
    ASSERT_TRUE(confirmation()->isVisible());
    EXPECT_EQ(confirmation()->titleField()->text(), "Deep focus");
    EXPECT_EQ(confirmation()->actualValue()->text(), "30:00");
    EXPECT_FALSE(confirmation()->endField()->isVisible()) << "the adjustment starts folded";
}

TEST_F(FocusTimerTest, ASessionFoundAtLoadOpensItsDialogOrKeepsCounting) {
    AppData pending;
    // From 07:00:20 to 07:45:50 UTC is 45 minutes 30 seconds; the project id matches no project,
    // since the loaded data has none.
    pending.focusSession = domain::FocusSession{domain::FocusStatus::Pending, "2026-01-05T07:00:20.000Z",
                                                std::string("2026-01-05T07:45:50.000Z"), std::string("gone"),
                                                std::string("Reading")};
    f.load(pending);
    ASSERT_TRUE(confirmation()->isVisible()) << "a pending session is confirmed at the next start";
    EXPECT_EQ(confirmation()->titleField()->text(), "Reading");
    EXPECT_TRUE(confirmation()->projectRemovedNotice()->isVisible());
    // The unknown project falls back to the first list entry, "Not linked", and the
    // removed-project notice shows.
    EXPECT_EQ(confirmation()->projectList()->currentIndex(), 0);
    EXPECT_EQ(confirmation()->projectList()->currentText(), "Not linked");
    EXPECT_EQ(confirmation()->startedValue()->text(), "Jan 5, 2026, 08:00:20");
    EXPECT_EQ(confirmation()->actualValue()->text(), "45:30");

    click(confirmation()->saveButton());
    ASSERT_EQ(f.data.events.size(), 1u);
    // The start of 08:00:20 local is saved as 08:00, and 45.5 minutes rounds to 46.
    EXPECT_EQ(f.data.events[0].start, "08:00");
    EXPECT_EQ(f.data.events[0].duration, 46) << "whole minutes, halves up";
    EXPECT_FALSE(f.data.events[0].projectId);

    // A running session counts from its start, the time the program was closed included.
    test::FocusFixture again;
    AppData running;
    running.focusSession =
        domain::FocusSession{domain::FocusStatus::Running, "2026-01-05T06:00:00.000Z", {}, {}, {}};
    again.load(running);
    EXPECT_EQ(again.focus->elapsed(), std::chrono::milliseconds(2h).count());
    EXPECT_FALSE(again.focus->confirmationDialog()->isVisible());
}

TEST_F(FocusTimerTest, TheTickRunsOnlyWhileASessionRunsAndRepaintsOnlyTheFigures) {
    QSignalSpy statuses(f.focus, &FocusController::statusChanged);
    f.load({});
    // pendingTimers counts the timers set on the fake clock; none may exist before a session runs.
    EXPECT_EQ(f.clock.pendingTimers(), 0u) << "no periodic timer without a running session";

    FocusButton button(f.loc, f.host.get());
    button.resize(button.sizeHint());
    // The button follows statusChanged, so each tick also updates its figure and accessible name.
    QObject::connect(f.focus, &FocusController::statusChanged, &button, &FocusButton::setStatus);
    // The first call starts the session and sets the one periodic timer; the second call, after
    // the button is shown, opens the timer dialog.
    f.focus->openFocusEntry();
    EXPECT_EQ(f.clock.pendingTimers(), 1u);
    button.show();
    button.resize(button.sizeHint());
    f.focus->openFocusEntry();
    ASSERT_TRUE(timer()->isVisible());
    // The first paints of the newly shown widgets are flushed here, before any filter is
    // installed, so they are not logged.
    QApplication::processEvents();

    // What each tick repaints, in the window's coordinates: a widget lying under or over a figure that
    // changed is painted again there, and nowhere else.
    struct PaintLog : QObject {
        std::vector<std::pair<QWidget*, QRect>> painted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                auto* w = static_cast<QWidget*>(watched);
                const QRect rect = static_cast<QPaintEvent*>(event)->rect();
                // Each rect is mapped into the window's coordinates, so rects from different
                // widgets can be compared with the figure rects mapped the same way below.
                painted.emplace_back(w, rect.translated(w->mapTo(w->window(), QPoint(0, 0))));
            }
            // Returning false lets every paint go ahead; the filter only records.
            return false;
        }
    } log;
    // The button, the dialog, its card, the label and every widget inside the card are watched, so
    // a paint anywhere outside the figures gets logged.
    std::vector<QWidget*> watched = {&button, timer(), timer()->card(), timer()->elapsedLabel()};
    for (QWidget* child : timer()->card()->findChildren<QWidget*>())
        watched.push_back(child);
    for (QWidget* w : watched)
        w->installEventFilter(&log);

    // Cleared so that only the three ticks below are counted.
    statuses.clear();
    for (int second = 1; second <= 3; ++second) {
        f.clock.advance(1s);
        // Each advance is followed by processEvents so that the repaints it queues arrive while
        // the filters are still installed.
        QApplication::processEvents();
    }
    // Filters come off before the checks, so later paints do not reach the log.
    for (QWidget* w : watched)
        w->removeEventFilter(&log);
    EXPECT_EQ(statuses.count(), 3) << "one tick a second";
    ElapsedLabel* label = timer()->elapsedLabel();
    // Three one-second advances from the start give 00:03.
    EXPECT_EQ(label->text(), "00:03");
    EXPECT_EQ(button.accessibleName(), "Focus in progress 00:03");
    // What a screen reader reads for the live figure (the change events themselves reach only a platform
    // accessibility bridge, which the offscreen platform has not).
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(label);
    EXPECT_EQ(spoken->text(QAccessible::Name), "00:03");

    auto inWindow = [](QWidget* w, QRect r) { return r.translated(w->mapTo(w->window(), QPoint(0, 0))); };
    const QRect buttonFigure = inWindow(&button, button.figureRect());
    const QRect labelFigure = inWindow(label, label->rect());
    ASSERT_FALSE(log.painted.empty());
    // Every logged rect must lie wholly inside one of the two figures; a repaint of the whole card
    // or button fails here.
    for (const auto& [widget, rect] : log.painted) {
        EXPECT_TRUE(buttonFigure.contains(rect) || labelFigure.contains(rect))
            << "painted outside the figures: " << widget->objectName().toStdString();
    }

    // Ending the session takes its periodic timer off the clock.
    f.focus->endFocus();
    EXPECT_EQ(f.clock.pendingTimers(), 0u);
}

TEST_F(FocusTimerTest, TheLongSessionWarningShowsFromEightHours) {
    AppData running;
    // A start of 00:00:01 UTC against the clock's 08:00:00 UTC is one second short of eight hours.
    running.focusSession =
        domain::FocusSession{domain::FocusStatus::Running, "2026-01-05T00:00:01.000Z", {}, {}, {}};
    f.load(running);
    f.focus->openFocusEntry();
    ASSERT_TRUE(timer()->isVisible());
    EXPECT_EQ(timer()->elapsedLabel()->text(), "7:59:59");
    EXPECT_FALSE(timer()->warning()->isVisible());
    // One more second reaches 8:00:00, where the warning appears.
    f.clock.advance(1s);
    EXPECT_EQ(timer()->elapsedLabel()->text(), "8:00:00");
    EXPECT_TRUE(timer()->warning()->isVisible());
    EXPECT_EQ(timer()->warning()->heading(), "You may have forgotten to stop");
}

TEST_F(FocusTimerTest, LoggedFocusFollowsTheDatesPriorityUntilTheUserPicksAProject) {
    AppData data;
    data.projects = {Project{"thesis", "Thesis", "", "#6f8d73", false, "2026-01-01T00:00:00.000Z"},
                     Project{"garden", "Garden", "", "#bd8d73", false, "2026-01-01T00:00:00.000Z"}};
    // The priority for the week of 5 January links Thesis; the one for the week of 29 December
    // links Garden.
    data.priorities = {WeeklyPriority{"2026-01-05", "Chapter", false, std::string("thesis")},
                       WeeklyPriority{"2025-12-29", "Beds", false, std::string("garden")}};
    f.load(data);
    QSignalSpy logged(f.focus, &FocusController::pastFocusLogged);
    QSignalSpy anchors(f.focus, &FocusController::anchorRequested);

    // The draft opens with today's date, 45 minutes and this week's priority project.
    f.focus->openFocusDraft();
    FocusLogDialog* dialog = f.focus->logDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->titleField()->text(), "Deep focus");
    EXPECT_EQ(dialog->dateField()->dateKey(), "2026-01-05");
    EXPECT_EQ(dialog->minutesField()->text(), "45");
    EXPECT_EQ(dialog->projectList()->currentText(), "Thesis");

    // 2 January falls in the week of 29 December, so the project follows that week's priority.
    dialog->dateField()->entry()->setDate(QDate(2026, 1, 2));
    EXPECT_EQ(dialog->projectList()->currentText(), "Garden") << "the other week's priority project";

    // setText alone is followed by a hand-emitted valueChanged so the dialog rechecks at 14
    // minutes; below, keyClicks types 50 as a user would.
    dialog->minutesField()->setText("14");
    emit dialog->minutesField()->valueChanged(14);
    EXPECT_FALSE(dialog->saveButton()->isEnabled()) << "at least 15 minutes";
    dialog->minutesField()->clear();
    QTest::keyClicks(dialog->minutesField(), "50");
    EXPECT_TRUE(dialog->saveButton()->isEnabled());

    // A pick holds, whatever date comes next.
    dialog->projectList()->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so it is emitted by hand to make the change count
    // as the user's pick.
    emit dialog->projectList()->activated(0);
    // 6 January is in the week whose priority links Thesis, yet the user's pick of "Not linked"
    // stays.
    dialog->dateField()->entry()->setDate(QDate(2026, 1, 6));
    EXPECT_EQ(dialog->projectList()->currentText(), "Not linked");

    click(dialog->saveButton());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(logged.count(), 1);
    ASSERT_EQ(f.data.events.size(), 1u);
    // The record takes the date from the field, the 50 typed minutes and a note built from them,
    // with no project.
    EXPECT_EQ(f.data.events[0].date, "2026-01-06");
    EXPECT_EQ(f.data.events[0].start, "09:00");
    EXPECT_EQ(f.data.events[0].duration, 50);
    EXPECT_EQ(f.data.events[0].note, "50 minutes of deep focus");
    EXPECT_FALSE(f.data.events[0].projectId);
    ASSERT_EQ(anchors.count(), 1);
}

// Every control of the three dialogs is reached with Tab and has a name for assistive technology.
TEST_F(FocusTimerTest, EveryDialogControlIsReachedWithTabAndNamed) {
    AppData data;
    data.projects = {Project{"thesis", "Thesis", "", "#6f8d73", false, "2026-01-01T00:00:00.000Z"}};
    f.load(data);
    // ASSERT inside the lambda only returns from the lambda, so a hidden dialog skips its own Tab
    // check but not the others.
    auto check = [](ModalFrame* dialog, const char* which) {
        ASSERT_TRUE(dialog->isVisible()) << which;
        testing::expectTabReachesEveryControl(dialog->card(), which);
    };
    // The first call starts the session and the second opens its timer dialog, the one being
    // checked.
    f.focus->openFocusEntry();
    f.focus->openFocusEntry();
    check(timer(), "timer");
    f.focus->endFocus();
    // The adjustment is unfolded so that its start and end fields are among the controls Tab must
    // reach.
    click(confirmation()->adjustToggle());
    confirmation()->titleField()->setFocus();
    check(confirmation(), "confirmation");
    // The confirmation is closed before the log dialog opens, so only one dialog is showing when
    // it is checked.
    f.focus->closeFocusConfirmation();
    f.focus->openFocusDraft();
    check(f.focus->logDialog(), "log past focus");
}

} // namespace
} // namespace calmora::ui
