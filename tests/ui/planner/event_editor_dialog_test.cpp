// The event editor opened from the page, filled in with the keyboard, and checked on the stored events.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "tests/ui/planner/event_builders.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "ui/planner/EventChooserForm.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/RecurringScopeForm.h"

namespace calmora::ui {
namespace {

using test::event;

class EditorDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { f.show(1100, 1500); }
    template <class T> T* find(const char* name) {
        auto* w = f.page->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    EventEditorController* editor() { return f.page->editor(); }
    test::WeekPageFixture f;
};

TEST_F(EditorDialogTest, ClickOpensANewDraftAndSavingCreatesIt) {
    QSignalSpy created(editor(), &EventEditorController::lifeCommitmentCreated);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.pointAt(3, 14 * 60 + 37));
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(find<QLabel>("eventEditorHeading")->text(), "Add life commitment");
    EXPECT_EQ(find<QComboBox>("eventStartHour")->currentText(), "14");
    EXPECT_EQ(find<QComboBox>("eventStartMinute")->currentText(), "35");
    EXPECT_EQ(find<QLineEdit>("eventDuration")->text(), "60");
    EXPECT_EQ(find<QComboBox>("eventType")->currentText(), "Rest");
    EXPECT_FALSE(find<QPushButton>("eventDelete")->isVisible()) << "a new event has nothing to delete";
    EXPECT_EQ(editor()->editorCard()->findChild<EventEditorForm*>()->property("guideTarget"), "life-form");

    auto* save = find<QPushButton>("eventSave");
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(find<QLineEdit>("eventName"), "  Walk  ");
    EXPECT_TRUE(save->isEnabled());
    find<QLineEdit>("eventDuration")->setText("14");
    EXPECT_FALSE(save->isEnabled());
    find<QLineEdit>("eventDuration")->setText("45");
    save->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    const auto& stored = f.data.events[0];
    EXPECT_EQ(stored.title, "Walk");
    EXPECT_EQ(stored.date, "2025-03-13");
    EXPECT_EQ(stored.start, "14:35");
    EXPECT_EQ(stored.duration, 45);
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_EQ(created.size(), 1);
}

TEST_F(EditorDialogTest, DragOpensWithItsStartAndLength) {
    QTest::mousePress(f.grid(), Qt::LeftButton, {}, f.pointAt(1, 9 * 60));
    QTest::mouseMove(f.grid(), f.pointAt(1, 9 * 60 + 40));
    QTest::mouseMove(f.grid(), f.pointAt(1, 10 * 60 + 15));
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(1, 10 * 60 + 15));
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(find<QComboBox>("eventStartHour")->currentText(), "09");
    EXPECT_EQ(find<QLineEdit>("eventDuration")->text(), "75");
    EXPECT_EQ(find<QDateEdit>("eventDate")->date(), QDate(2025, 3, 11));
}

TEST_F(EditorDialogTest, FocusRecordsDoNotCountAsLifeCommitments) {
    QSignalSpy created(editor(), &EventEditorController::lifeCommitmentCreated);
    editor()->openLifeDraft("2025-03-12");
    QTest::keyClicks(find<QLineEdit>("eventName"), "Report");
    find<QComboBox>("eventType")->setCurrentIndex(3);
    find<QPushButton>("eventSave")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].type, EventType::Focus);
    EXPECT_EQ(created.size(), 0);
}

TEST_F(EditorDialogTest, WeeklySeriesOccurrenceAsksForAScopeAndSingleKeepsTheRule) {
    auto weekly = test::series("s", "2025-03-05", Frequency::Weekly);
    weekly.title = "Yoga";
    f.setEvents({weekly});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(find<QLabel>("eventEditorHeading")->text(), "Edit event");
    EXPECT_EQ(find<QDateEdit>("eventDate")->date(), QDate(2025, 3, 12));
    EXPECT_EQ(find<QComboBox>("eventRepeat")->currentText(), "Every week");
    EXPECT_TRUE(find<QPushButton>("eventDelete")->isVisible());

    find<QLineEdit>("eventName")->setText("Yoga outside");
    find<QPushButton>("eventSave")->click();
    EXPECT_TRUE(editor()->scopeCard()->isVisible());
    EXPECT_TRUE(f.sent.empty()) << "nothing is sent before the scope is chosen";
    find<QPushButton>("scopeSingle")->click();
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_FALSE(editor()->scopeCard()->isVisible());
    ASSERT_EQ(f.data.events.size(), 2u);
    EXPECT_EQ(f.data.events[0].recurrence->frequency, Frequency::Weekly);
    EXPECT_EQ(f.data.events[0].title, "Yoga");
    EXPECT_EQ(f.data.events[1].title, "Yoga outside");
    EXPECT_EQ(f.data.events[1].recurrenceOriginalDate, "2025-03-12");
}

TEST_F(EditorDialogTest, DeletingASeriesOccurrenceForTheEntireSeries) {
    f.setEvents({test::series("s", "2025-03-05", Frequency::Daily), event("other", "2025-03-12", "15:00")});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[2].events[0]);
    find<QPushButton>("eventDelete")->click();
    EXPECT_EQ(editor()->scopeForm()->findChild<QLabel*>("scopeHeading")->text(), "Delete recurring event");
    // Closing the question returns to the editor.
    find<QPushButton>("recurringScopeDialogClose")->click();
    EXPECT_TRUE(editor()->isOpen());
    find<QPushButton>("eventDelete")->click();
    find<QPushButton>("scopeSeries")->click();
    ASSERT_EQ(f.data.events.size(), 1u);
    EXPECT_EQ(f.data.events[0].id, "other");
}

TEST_F(EditorDialogTest, PlainEventIsDeletedAtOnce) {
    f.setEvents({event("a", "2025-03-12", "09:00", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    find<QPushButton>("eventDelete")->click();
    EXPECT_TRUE(f.data.events.empty());
    EXPECT_FALSE(editor()->isOpen());

    editor()->openLifeDraft("2025-03-12");
    find<QPushButton>("eventEditorDialogClose")->click();
    EXPECT_FALSE(editor()->isOpen());
    EXPECT_EQ(f.sent.size(), 1u) << "closing sends nothing";
}

TEST_F(EditorDialogTest, OverlapNoticeIgnoresTouchingEvents) {
    f.setEvents({event("a", "2025-03-12", "09:00", 60), event("b", "2025-03-12", "11:00", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[1].events[0]);
    auto* notice = find<QLabel>("eventOverlap");
    EXPECT_FALSE(notice->isVisible()) << "the edited event itself does not count";
    find<QComboBox>("eventStartHour")->setCurrentIndex(10);
    EXPECT_FALSE(notice->isVisible()) << "10:00 touches 09:00-10:00";
    find<QComboBox>("eventStartHour")->setCurrentIndex(9);
    EXPECT_TRUE(notice->isVisible());
}

TEST_F(EditorDialogTest, MonthEndBoxOnlyForMonthlyAndUntickedAfterAChange) {
    editor()->openLifeDraft("2025-01-31");
    auto* repeat = find<QComboBox>("eventRepeat");
    auto* box = find<QCheckBox>("eventMonthEnd");
    EXPECT_FALSE(box->isVisible());
    repeat->setCurrentIndex(3);
    ASSERT_TRUE(box->isVisible());
    box->setChecked(true);
    repeat->setCurrentIndex(2);
    repeat->setCurrentIndex(3);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(editor()->form()->draft().recurrence->monthEndFallback, false);
}

TEST_F(EditorDialogTest, OffGridMinuteIsListedFirstUntilTheHourChanges) {
    f.setEvents({event("a", "2025-03-12", "10:07", 60)});
    editor()->openOccurrence(f.page->weekView().visibleEventGroups[0].events[0]);
    auto* minute = find<QComboBox>("eventStartMinute");
    EXPECT_EQ(minute->itemText(0), "07 (original minute)");
    EXPECT_EQ(minute->currentIndex(), 0);
    find<QComboBox>("eventStartHour")->setCurrentIndex(11);
    EXPECT_EQ(editor()->form()->draft().start, "11:00");
}

} // namespace
} // namespace calmora::ui

namespace calmora::ui {
namespace {

TEST_F(EditorDialogTest, GroupBlockOpensTheChooserAndAChoiceOpensTheEditor) {
    auto a = event("a", "2025-03-12", "09:00", 60);
    auto b = event("b", "2025-03-12", "09:30", 90);
    b.title = "<b>x</b> &amp;";
    auto c = event("c", "2025-03-12", "10:30", 60);
    f.setEvents({a, b, c});
    ASSERT_EQ(f.grid()->blockCount(), 1);
    EXPECT_TRUE(
        f.grid()->blockAccessibleName(0).contains("3 events, 09:00 – 11:30, t-a · <b>x</b> &amp; · +1"));
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.grid()->blockRect(0).center().toPoint());
    auto* chooser = find<QWidget>("eventChooserDialog");
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(find<QLabel>("chooserTitle")->text(), "Choose an event to edit");
    EXPECT_EQ(find<QLabel>("chooserCount")->text(), "This time slot has 3 events.");
    auto* second = find<QPushButton>("chooserChoice1");
    const auto labels = second->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(labels[1]->text(), "<b>x</b> &amp;");
    EXPECT_EQ(labels[1]->textFormat(), Qt::PlainText);
    EXPECT_EQ(labels[2]->text(), QString::fromUtf8("09:30–11:00 · Rest"));
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(chooser->isVisible());
    ASSERT_TRUE(editor()->isOpen());
    EXPECT_EQ(editor()->state().editor->initialId, "b");
}

TEST_F(EditorDialogTest, EarlierEventsButtonTitlesTheChooser) {
    f.setEvents({event("e1", "2025-03-11", "06:00", 60), event("e2", "2025-03-12", "05:00", 60)});
    find<QPushButton>("weekEarlierEvents")->click();
    EXPECT_EQ(find<QLabel>("chooserTitle")->text(), "2 earlier event");
    EXPECT_EQ(f.page->chooser()->choices().size(), 2u);
    find<QPushButton>("chooserClose")->click();
    EXPECT_FALSE(find<QWidget>("eventChooserDialog")->isVisible());
}

} // namespace
} // namespace calmora::ui
