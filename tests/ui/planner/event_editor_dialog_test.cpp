// The event editor opened from the page, filled in with the keyboard, and checked on the stored events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/domain/planner/event_builders.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "ui/planner/EventChooserForm.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/RecurringScopeForm.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/ModalFrame.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using test::event;

// Every test drives one WeekPageFixture through the real page: widgets are reached by object name
// under the page, and the editor controller is always the page's own. Results are checked in
// f.data.events for stored events and in f.sent for what was sent out.
class EditorDialogTest : public ::testing::Test {
  protected:
    // The page is shown before each test. Checks such as isVisible and hasFocus only hold for a
    // shown window, and grid points from pointAt depend on this layout.
    void SetUp() override { f.show(1100, 1500); }
    // The lookup uses EXPECT, not ASSERT, because gtest's fatal asserts only compile in functions
    // returning void. A missing name is reported with the name and the test goes on with the null
    // it returns.
    template <class T> T* find(const char* name) {
        auto* w = f.page->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    EventEditorController* editor() { return f.page->editor(); }
    // The title is read from the child label named "modalTitle", so this works for the editor,
    // scope and chooser frames alike.
    static QString titleOf(ModalFrame* frame) { return frame->findChild<QLabel*>("modalTitle")->text(); }
    // A choice in a list as the user makes it (the time field listens to choices, not to index changes).
    static void choose(QComboBox* list, const QString& text) {
        // findText matches the whole item text, so "09" and "9" differ; a missing item stops only
        // this helper, through the ASSERT, not the calling test.
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks; it is
        // emitted by hand so the form reacts as to a real choice.
        emit list->activated(index);
    }
    test::WeekPageFixture f;
};

TEST_F(EditorDialogTest, ClickOpensANewDraftAndSavingCreatesIt) {
    QSignalSpy created(editor(), &EventEditorController::lifeCommitmentCreated);
    // A click in day column 3 at 14:37 opens a new draft. The start comes back as 14:35, so the
    // clicked minute is rounded down to an earlier listed minute, and the length starts at 60.
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.pointAt(3, 14 * 60 + 37));
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(titleOf(editor()->editorCard()), "Add life commitment");
    EXPECT_EQ(find<QComboBox>("eventStartHour")->currentText(), "14");
    EXPECT_EQ(find<QComboBox>("eventStartMinute")->currentText(), "35");
    EXPECT_EQ(find<QLineEdit>("eventDuration")->text(), "60");
    EXPECT_EQ(find<QComboBox>("eventType")->currentText(), "Rest");
    EXPECT_FALSE(find<QPushButton>("eventDelete")->isVisible()) << "a new event has nothing to delete";
    EXPECT_EQ(editor()->editorCard()->card()->property("guideTarget"), "life-form");

    auto* save = find<QPushButton>("eventSave");
    // Save stays off until there is a name. The name is typed with spaces on both sides, and it is
    // stored as "Walk", so it is trimmed.
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(find<QLineEdit>("eventName"), "  Walk  ");
    EXPECT_TRUE(save->isEnabled());
    // A length of 14 turns Save off again and 45 turns it back on; the stored event keeps 45.
    find<QLineEdit>("eventDuration")->setText("14");
    EXPECT_FALSE(save->isEnabled());
    find<QLineEdit>("eventDuration")->setText("45");
    save->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    const auto& stored = f.data.events[0];
    EXPECT_EQ(stored.title, "Walk");
    // The date comes from the clicked column: column 3 is 2025-03-13 in this fixture's week.
    EXPECT_EQ(stored.date, "2025-03-13");
    EXPECT_EQ(stored.start, "14:35");
    EXPECT_EQ(stored.duration, 45);
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_EQ(created.size(), 1);
}

TEST_F(EditorDialogTest, DragOpensWithItsStartAndLength) {
    // The drag runs from 09:00 to 10:15 in column 1, through an in-between move. The draft starts
    // at the press and lasts 10:15 − 09:00 = 75 minutes, on the column's date 2025-03-11.
    QTest::mousePress(f.grid(), Qt::LeftButton, {}, f.pointAt(1, 9 * 60));
    QTest::mouseMove(f.grid(), f.pointAt(1, 9 * 60 + 40));
    QTest::mouseMove(f.grid(), f.pointAt(1, 10 * 60 + 15));
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(1, 10 * 60 + 15));
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(find<QComboBox>("eventStartHour")->currentText(), "09");
    EXPECT_EQ(find<QLineEdit>("eventDuration")->text(), "75");
    EXPECT_EQ(find<DateField>("eventDate")->dateKey(), "2025-03-11");
}

TEST_F(EditorDialogTest, FocusRecordsDoNotCountAsLifeCommitments) {
    QSignalSpy created(editor(), &EventEditorController::lifeCommitmentCreated);
    editor()->openLifeDraft("2025-03-12");
    QTest::keyClicks(find<QLineEdit>("eventName"), "Report");
    // Type index 3 stores EventType::Focus. The spy shows that such a save does not emit
    // lifeCommitmentCreated.
    find<QComboBox>("eventType")->setCurrentIndex(3);
    find<QPushButton>("eventSave")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].type, EventType::Focus);
    EXPECT_EQ(created.size(), 0);
}

TEST_F(EditorDialogTest, WeeklySeriesOccurrenceAsksForAScopeAndSingleKeepsTheRule) {
    // A weekly series starting 2025-03-05 shows in this week as its 2025-03-12 occurrence. The
    // editor opens on that date, not on the series start.
    auto weekly = test::series("s", "2025-03-05", Frequency::Weekly);
    weekly.title = "Yoga";
    f.setEvents({weekly});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(titleOf(editor()->editorCard()), "Edit event");
    EXPECT_EQ(find<DateField>("eventDate")->dateKey(), "2025-03-12");
    EXPECT_EQ(find<QComboBox>("eventRepeat")->currentText(), "Every week");
    EXPECT_TRUE(find<QPushButton>("eventDelete")->isVisible());

    find<QLineEdit>("eventName")->setText("Yoga outside");
    find<QPushButton>("eventSave")->click();
    // Saving an occurrence first asks for a scope in a second card, and nothing is sent until one
    // is chosen.
    EXPECT_TRUE(editor()->scopeCard()->isVisible());
    EXPECT_TRUE(f.sent.empty()) << "nothing is sent before the scope is chosen";
    find<QPushButton>("scopeSingle")->click();
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_FALSE(editor()->scopeCard()->isVisible());
    // Choosing one occurrence leaves the series rule and title at index 0 as they were. It adds a
    // separate event at index 1 that points back to the occurrence's date through
    // recurrenceOriginalDate.
    ASSERT_EQ(f.data.events.size(), 2u);
    EXPECT_EQ(f.data.events[0].recurrence->frequency, Frequency::Weekly);
    EXPECT_EQ(f.data.events[0].title, "Yoga");
    EXPECT_EQ(f.data.events[1].title, "Yoga outside");
    EXPECT_EQ(f.data.events[1].recurrenceOriginalDate, "2025-03-12");
}

TEST_F(EditorDialogTest, DeletingASeriesOccurrenceForTheEntireSeries) {
    f.setEvents({test::series("s", "2025-03-05", Frequency::Daily), event("other", "2025-03-12", "15:00")});
    // Group 2 is the daily series' occurrence on the third shown day.
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[2].events[0]);
    find<QPushButton>("eventDelete")->click();
    EXPECT_EQ(titleOf(editor()->scopeCard()), "Delete recurring event");
    EXPECT_EQ(find<QPushButton>("scopeFuture")->accessibleName(), "This and future occurrences");
    EXPECT_EQ(find<QPushButton>("scopeFuture")->accessibleDescription(),
              "Start a new series from this event");
    // Closing the question returns to the editor.
    editor()->scopeCard()->closeButton()->click();
    EXPECT_TRUE(editor()->isOpen());
    find<QPushButton>("eventDelete")->click();
    // The whole-series scope removes the series and every occurrence of it, so only the unrelated
    // event "other" is left.
    find<QPushButton>("scopeSeries")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].id, "other");
}

TEST_F(EditorDialogTest, PlainEventIsDeletedAtOnce) {
    f.setEvents({event("a", "2025-03-12", "09:00", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    // An event without recurrence asks no scope: Delete removes it and closes the editor in one
    // step.
    find<QPushButton>("eventDelete")->click();
    EXPECT_TRUE(f.data.events.empty());
    EXPECT_FALSE(editor()->isOpen());
}

TEST_F(EditorDialogTest, OverlapNoticeIgnoresTouchingEvents) {
    // The events are a at 09:00–10:00 and b at 11:00–12:00; the editor is open on b, the second
    // group.
    f.setEvents({event("a", "2025-03-12", "09:00", 60), event("b", "2025-03-12", "11:00", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[1].events[0]);
    auto* notice = find<QLabel>("eventOverlap");
    EXPECT_FALSE(notice->isVisible()) << "the edited event itself does not count";
    choose(find<QComboBox>("eventStartHour"), "10");
    // At 10:00 b runs 10:00–11:00. Its start equals a's end, and its end equals its own old start,
    // so ranges that only touch are not reported.
    EXPECT_FALSE(notice->isVisible()) << "10:00 touches 09:00-10:00";
    choose(find<QComboBox>("eventStartHour"), "09");
    // At 09:00 b lies on top of a's 09:00–10:00, and the notice shows.
    EXPECT_TRUE(notice->isVisible());
}

TEST_F(EditorDialogTest, MonthEndBoxOnlyForMonthlyAndUntickedAfterAChange) {
    // 2025-01-31 is a month's last day, the case the month-end box is for.
    editor()->openLifeDraft("2025-01-31");
    auto* repeat = find<QComboBox>("eventRepeat");
    auto* box = find<QCheckBox>("eventMonthEnd");
    EXPECT_FALSE(box->isVisible());
    // Repeat index 3 is the only one here that shows the box. Going to 2 and back to 3 unticks it,
    // and the draft's monthEndFallback goes back to false along with it.
    repeat->setCurrentIndex(3);
    ASSERT_TRUE(box->isVisible());
    box->setChecked(true);
    repeat->setCurrentIndex(2);
    repeat->setCurrentIndex(3);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(editor()->form()->draft().recurrence->monthEndFallback, false);
}

TEST_F(EditorDialogTest, StoredDurationTheFieldCannotShowIsKeptUnlessTheFieldChanges) {
    // The field shows whole minutes and at most five digits; a stored document may hold any length.
    struct Case {
        double stored;
        const char* shown;
        bool series;
    };
    // There are three cases: a fraction shown cut down to whole minutes, a length past five digits
    // shown cut to its first five, and the fraction again on a series, where Save also asks for a
    // scope.
    for (const Case c : {Case{22.5, "22", false}, Case{100000, "10000", false}, Case{22.5, "22", true}}) {
        SCOPED_TRACE(c.stored);
        auto stored =
            c.series ? test::series("s", "2025-03-05", Frequency::Weekly) : event("a", "2025-03-12");
        stored.duration = c.stored;
        // setEvents replaces the stored list, so each round starts with just this one event.
        f.setEvents({stored});
        editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
        EXPECT_EQ(find<QLineEdit>("eventDuration")->text(), c.shown);
        find<QLineEdit>("eventName")->setText("Renamed");
        find<QPushButton>("eventSave")->click();
        if (c.series)
            find<QPushButton>("scopeSeries")->click();
        ASSERT_EQ(f.data.events.size(), 1u);
        EXPECT_EQ(f.data.events[0].title, "Renamed");
        // Only the name changed, so the stored length comes back exactly (22.5 or 100000), not the
        // shown one.
        EXPECT_EQ(f.data.events[0].duration, c.stored);
    }
    // Once the user edits the field, it holds what the field shows.
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    auto* duration = find<QLineEdit>("eventDuration");
    duration->selectAll();
    // Typing "22" over the field stores exactly 22, dropping the .5 that the unedited field kept.
    QTest::keyClicks(duration, "22");
    find<QPushButton>("eventSave")->click();
    find<QPushButton>("scopeSeries")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].duration, 22);
}

TEST_F(EditorDialogTest, OffGridMinuteIsListedFirstUntilTheHourChanges) {
    f.setEvents({event("a", "2025-03-12", "10:07", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    auto* minute = find<QComboBox>("eventStartMinute");
    // A stored minute outside the list's steps, 07, is put first with a note, so opening the
    // editor does not move the event.
    EXPECT_EQ(minute->itemText(0), "07 (original minute)");
    EXPECT_EQ(minute->currentIndex(), 0);
    choose(find<QComboBox>("eventStartHour"), "11");
    // A new hour drops that extra entry and the draft starts on the first listed minute: 11:00,
    // not 11:07.
    EXPECT_EQ(editor()->form()->draft().start, "11:00");
}

} // namespace
} // namespace calmora::ui

namespace calmora::ui {
namespace {

// The three ways out of a dialog, as a user takes them.
enum class Dismiss { Escape, CloseButton, Backdrop };

// The three ways are sent as input from the user, not through the controller, so each one tests
// the key and mouse handling.
void dismiss(ModalFrame* frame, Dismiss how) {
    switch (how) {
    case Dismiss::Escape:
        // Escape goes to whatever widget holds the focus right then, as a real key press would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        break;
    case Dismiss::CloseButton:
        QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
        break;
    case Dismiss::Backdrop:
        // Point (4, 4) of the frame is the dimmed backdrop. The frame covers the whole window, and
        // its card sits centred away from that corner.
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(4, 4));
        break;
    }
}

// Both dismiss tests loop over these three in this order.
constexpr Dismiss kDismissPaths[] = {Dismiss::Escape, Dismiss::CloseButton, Dismiss::Backdrop};

TEST_F(EditorDialogTest, EditorClosesEveryWayWithoutSendingAndGivesTheFocusBack) {
    auto* add = find<QPushButton>("weekAddLife");
    for (Dismiss how : kDismissPaths) {
        SCOPED_TRACE(static_cast<int>(how));
        // A new spy each round, so every way of closing must emit editorClosed exactly once.
        QSignalSpy closed(editor(), &EventEditorController::editorClosed);
        add->setFocus();
        // The editor is opened with the Space key on a focused button, so that focus can be
        // checked on the way back.
        QTest::keyClick(add, Qt::Key_Space);
        ASSERT_TRUE(editor()->editorCard()->isVisible());
        EXPECT_TRUE(find<QLineEdit>("eventName")->hasFocus()) << "the name is typed first";
        QTest::keyClicks(find<QLineEdit>("eventName"), "Walk");

        dismiss(editor()->editorCard(), how);
        EXPECT_FALSE(editor()->isOpen());
        EXPECT_FALSE(editor()->editorCard()->isVisible());
        EXPECT_EQ(closed.size(), 1);
        // The shared dialog layer must hide as well as the card, or it would keep taking clicks
        // meant for the page.
        EXPECT_FALSE(f.page->dialogLayer()->isVisible()) << "nothing may cover the page once closed";
        EXPECT_TRUE(add->hasFocus());
    }
    // Escape leaves from any field, not only from the one focused on opening.
    for (const char* field : {"eventNote", "eventType", "eventDuration", "eventStartMinute", "eventRepeat"}) {
        editor()->openLifeDraft("2025-03-12");
        auto* w = find<QWidget>(field);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(editor()->isOpen()) << field;
    }
    // No way of closing, with or without typed text, may send anything.
    EXPECT_TRUE(f.sent.empty());
}

TEST_F(EditorDialogTest, ClosingTheScopeQuestionKeepsTheDraftAndTheStoredSeries) {
    auto weekly = test::series("s", "2025-03-05", Frequency::Weekly);
    weekly.title = "Yoga";
    f.setEvents({weekly});
    // A copy of the stored events is kept so that after all three closings the store can be
    // compared whole.
    const auto stored = f.data.events;
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    find<QLineEdit>("eventName")->setText("Yoga outside");
    for (Dismiss how : kDismissPaths) {
        SCOPED_TRACE(static_cast<int>(how));
        auto* save = find<QPushButton>("eventSave");
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        ASSERT_TRUE(editor()->scopeCard()->isVisible());
        // Opening the question moves the focus into the scope card.
        EXPECT_TRUE(editor()->scopeCard()->isAncestorOf(QApplication::focusWidget()));

        dismiss(editor()->scopeCard(), how);
        EXPECT_FALSE(editor()->scopeCard()->isVisible());
        // Closing also drops the pending scope, so a later Save asks again instead of reusing an
        // old answer.
        EXPECT_FALSE(editor()->state().pendingScope.has_value());
        ASSERT_TRUE(editor()->editorCard()->isVisible()) << "the editor stays with its draft";
        EXPECT_EQ(editor()->form()->draft().title, "Yoga outside");
        // The focus goes back to the Save button that opened the question.
        EXPECT_TRUE(save->hasFocus());
    }
    EXPECT_TRUE(f.sent.empty());
    EXPECT_EQ(f.data.events, stored);

    // A scope chosen after all closes both and the focus goes back behind the editor.
    find<QPushButton>("eventSave")->click();
    // Once a scope is chosen, both cards close and the layer hides; the rename reaches the stored
    // series.
    find<QPushButton>("scopeSeries")->click();
    EXPECT_FALSE(editor()->editorCard()->isVisible());
    EXPECT_FALSE(f.page->dialogLayer()->isVisible());
    EXPECT_EQ(f.data.events[0].title, "Yoga outside");
}

TEST_F(EditorDialogTest, DateTimeAndDurationFieldsDriveTheDraft) {
    editor()->openLifeDraft("2025-03-12", "10:00", 60);
    auto* date = find<DateField>("eventDate");
    // Right then Return in the calendar's day view picks the next day, 2025-03-12 → 2025-03-13.
    // Return closes only the picker and does not act as the dialog's Save.
    date->openPicker();
    ASSERT_TRUE(date->pickerOpen());
    EXPECT_EQ(date->calendar()->firstDayOfWeek(), Qt::Monday);
    auto* days = date->calendar()->findChild<QWidget*>("qt_calendar_calendarview");
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(date->pickerOpen());
    EXPECT_TRUE(editor()->editorCard()->isVisible()) << "Return in the calendar belongs to the calendar";

    auto* hour = find<QComboBox>("eventStartHour");
    hour->setFocus();
    // Down on the hour list moves 10 to 11; with minute 45 the start is 11:45.
    QTest::keyClick(hour, Qt::Key_Down);
    choose(find<QComboBox>("eventStartMinute"), "45");

    auto* duration = find<QLineEdit>("eventDuration");
    duration->selectAll();
    // The x is refused as it is typed, so "9x0" leaves "90".
    QTest::keyClicks(duration, "9x0");
    EXPECT_EQ(duration->text(), "90");

    EXPECT_EQ(editor()->form()->draft().date, "2025-03-13");
    EXPECT_EQ(editor()->form()->draft().start, "11:45");
    EXPECT_EQ(editor()->form()->draft().duration, 90);
    QTest::keyClicks(find<QLineEdit>("eventName"), "Swim");
    find<QPushButton>("eventSave")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].date, "2025-03-13");
    EXPECT_EQ(f.data.events[0].start, "11:45");
    EXPECT_EQ(f.data.events[0].duration, 90);
}

TEST_F(EditorDialogTest, ShellLayerTakesTheDialogsOverTheWholeWindow) {
    QWidget window;
    window.resize(1280, 860);
    auto* row = new QHBoxLayout(&window);
    // The margins leave the page smaller than the window, which tells a layer over the page from
    // one over the whole window.
    row->setContentsMargins(240, 100, 40, 40);
    f.page->setParent(&window);
    row->addWidget(f.page.get());
    f.page->show();
    auto* layer = new DialogLayer(&window);
    // Handing the page an outside layer removes its own; the findChild check proves no DialogLayer
    // is left under the page.
    f.page->setDialogLayer(layer);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(f.page->dialogLayer(), layer);
    EXPECT_EQ(f.page->findChild<DialogLayer*>(), nullptr) << "the page's own layer is gone";

    editor()->openLifeDraft("2025-03-12");
    EXPECT_TRUE(layer->isVisible());
    // The editor frame fills the window's rect, not the page's, and its card is centred on the
    // window's width within one pixel.
    EXPECT_EQ(editor()->editorCard()->geometry(), window.rect()) << "the backdrop dims the whole window";
    const QRect card = editor()->editorCard()->card()->geometry();
    EXPECT_NEAR(card.center().x(), window.width() / 2, 1);

    // Overlays do not outlive the page that called back into them.
    f.page.reset();
    EXPECT_TRUE(layer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_FALSE(layer->isVisible());
}

TEST_F(EditorDialogTest, GroupBlockOpensTheChooserAndAChoiceOpensTheEditor) {
    // The events are a 09:00–10:00, b 09:30–11:00 and c 10:30–11:30. Each overlaps the next, so
    // the grid joins them into one block, 09:00–11:30.
    auto a = event("a", "2025-03-12", "09:00", 60);
    auto b = event("b", "2025-03-12", "09:30", 90);
    b.title = "<b>x</b> &amp;";
    auto c = event("c", "2025-03-12", "10:30", 60);
    f.setEvents({a, b, c});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    EXPECT_TRUE(f.grid()->blockAccessibleName(0).contains(
        "3 events, Wed, Mar 12, 09:00 – 11:30, t-a · <b>x</b> &amp; · +1"));
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    auto* chooser = find<ModalFrame>("eventChooserDialog");
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(titleOf(chooser), "Choose an event to edit");
    EXPECT_EQ(chooser->findChild<QLabel*>("modalDescription")->text(), "This time slot has 3 events.");
    // Choices are numbered from zero, so chooserChoice1 is b.
    auto* second = find<QPushButton>("chooserChoice1");
    auto* title = second->findChild<QLabel*>("chooserChoiceTitle");
    auto* times = second->findChild<QLabel*>("chooserChoiceTimes");
    ASSERT_TRUE(title && times);
    EXPECT_EQ(title->text(), "<b>x</b> &amp;");
    // The title label is plain text, so a title's tags and entities are shown as typed and never
    // rendered.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(times->text(), QString::fromUtf8("09:30–11:00 · Rest"));
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    ASSERT_TRUE(editor()->isOpen());
    // Picking a choice closes the chooser and opens the editor on that event's id.
    EXPECT_EQ(editor()->state().editor->initialId, "b");
}

TEST_F(EditorDialogTest, EarlierEventsButtonTitlesTheChooser) {
    // Both events start before the earliest hour the grid shows here; this fixture's week shows
    // them only through the "earlier events" button.
    f.setEvents({event("e1", "2025-03-11", "06:00", 60), event("e2", "2025-03-12", "05:00", 60)});
    find<QPushButton>("weekEarlierEvents")->click();
    auto* chooser = find<ModalFrame>("eventChooserDialog");
    // The chooser lists both events, and its title carries the count.
    EXPECT_EQ(titleOf(chooser), "2 earlier event");
    EXPECT_EQ(f.page->chooser()->choices().size(), 2u);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible());
}

} // namespace
} // namespace calmora::ui
