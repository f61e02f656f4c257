// The shared widgets as a user meets them: keyboard and mouse on the real widgets, offscreen.
#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/widgets/AnchoredPopover.h"
#include "ui/widgets/DateField.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/DigitsField.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/ModalFrame.h"
#include "ui/widgets/SegmentedSwitch.h"
#include "ui/widgets/TimeField.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Each test builds its widgets as children of window, which deletes them when the fixture ends.
// loc has the bundled tables and English loaded first, so every expected text is known.
class WidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(loc.loadBundledTables());
        loc.setLanguage(Language::English);
        window.resize(800, 600);
        layout = new QVBoxLayout(&window);
    }

    // Focus tests need the window active, since only then does a widget report hasFocus. A failed
    // ASSERT here ends only this helper, not the calling test.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // loc is declared before window, so it is destroyed after it; widgets given loc, such as
    // TimeField, never outlive it.
    Localization loc;
    QWidget window;
    QVBoxLayout* layout = nullptr;
};

// Copies every item text, so a list's contents can be compared as a whole.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

TEST_F(WidgetsTest, TimeFieldKeepsAnOddMinuteVisibleUntilTheHourChanges) {
    auto* field = new TimeField(loc, &window);
    layout->addWidget(field);
    // The minute 07 shows as an extra first entry, marked as the original, until the hour changes.
    field->setValue(QStringLiteral("10:07"));
    QSignalSpy changes(field, &TimeField::valueChanged);
    showActive();

    EXPECT_EQ(field->hourList()->currentText(), "10");
    EXPECT_EQ(field->minuteList()->itemText(0), "07 (original minute)");
    EXPECT_EQ(field->minuteList()->currentIndex(), 0);
    EXPECT_EQ(field->hourList()->count(), 24);

    // Keyboard: the next hour.
    field->hourList()->setFocus();
    // Down moves the hour from 10 to 11. The minute falls back to 00, the extra entry goes,
    // leaving 12, and one valueChanged carries 11:00.
    QTest::keyClick(field->hourList(), Qt::Key_Down);
    EXPECT_EQ(field->value(), "11:00");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "11:00");
    EXPECT_EQ(items(field->minuteList()).first(), "00");
    EXPECT_EQ(field->minuteList()->count(), 12);

    // The unit words and list names follow the language.
    loc.setLanguage(Language::SimplifiedChinese);
    // Switching language at runtime retranslates the list names. Calling setValue again brings the
    // marked entry back, now in Chinese.
    EXPECT_EQ(field->hourList()->accessibleName(), loc.text("hour"));
    field->setValue(QStringLiteral("10:07"));
    EXPECT_EQ(field->minuteList()->itemText(0), QStringLiteral("07（原分钟）"));
}

// On Linux a list is read by the labels whose buddy it is (Qt 6.4 ignores its own accessible name there):
// each list of a time field has one saying the field's label and which part it is, in the language.
TEST_F(WidgetsTest, TimeFieldListsAreLabelledForAssistiveTechnology) {
    auto* field = new TimeField(loc, &window);
    layout->addWidget(field);
    // There is no visible label, only a spoken one, so the names are built from "Start time" plus
    // the part.
    field->setLabel({});
    field->setSpokenLabel(QStringLiteral("Start time"));
    showActive();
    // Collects the names of the interfaces that label the list. Each relation comes as a pair of
    // interface and relation kind.
    auto labels = [](QWidget* list) {
        QStringList names;
        for (const auto& [label, relation] :
             QAccessible::queryAccessibleInterface(list)->relations(QAccessible::Label))
            names << label->text(QAccessible::Name);
        return names;
    };
    EXPECT_EQ(labels(field->hourList()), QStringList{"Start time Hour"});
    EXPECT_EQ(labels(field->minuteList()), QStringList{"Start time Minute"});
    loc.setLanguage(Language::SimplifiedChinese);
    // Only the part word is translated; the spoken label stays as it was given.
    EXPECT_EQ(labels(field->minuteList()), QStringList{"Start time " + loc.text("minute")});
}

// Checkable buttons that choose one of a set are radio buttons to assistive technology, not check boxes.
TEST_F(WidgetsTest, SegmentedSwitchReadsAsRadioButtons) {
    auto* choice = new SegmentedSwitch(&window);
    layout->addWidget(choice);
    // The first text names the switch as a whole, as the accessibleName check in
    // SwitchReportsOnlyRealChanges shows; the other two name buttons 0 and 1.
    choice->setTexts(QStringLiteral("Shown as"), QStringLiteral("Hours"), QStringLiteral("Rate"));
    choice->setCurrentIndex(1);
    showActive();
    for (int i : {0, 1}) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(choice->button(i));
        EXPECT_EQ(button->role(), QAccessible::RadioButton);
        EXPECT_EQ(button->state().checked, i == 1);
        EXPECT_EQ(button->text(QAccessible::Name), i == 0 ? "Hours" : "Rate");
    }
    // Pressing through the accessibility action checks button 0 as a click would.
    QAccessible::queryAccessibleInterface(choice->button(0))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(choice->button(0)->isChecked());
}

TEST_F(WidgetsTest, TimeFieldEndOfDayGivesTwentyFourAndLocksTheMinute) {
    auto* end = new TimeField(loc, &window);
    // With end of day allowed, the hour list gains 24, giving 25 entries.
    end->setAllowEndOfDay(true);
    end->setValue(QStringLiteral("21:30"));
    layout->addWidget(end);
    showActive();
    EXPECT_EQ(end->hourList()->count(), 25);

    end->hourList()->setFocus();
    // End jumps to hour 24. That hour allows only minute 00, so the minute list is set to 00 and
    // disabled.
    QTest::keyClick(end->hourList(), Qt::Key_End);
    EXPECT_EQ(end->value(), "24:00");
    EXPECT_EQ(end->hourList()->currentText(), "24");
    EXPECT_EQ(end->minuteList()->currentText(), "00");
    EXPECT_FALSE(end->minuteList()->isEnabled());

    // Up leaves 24 for 23. The minute keeps 00 and can be chosen again.
    QTest::keyClick(end->hourList(), Qt::Key_Up);
    EXPECT_EQ(end->value(), "23:00");
    EXPECT_TRUE(end->minuteList()->isEnabled());

    // Without end of day, a stored 24:00 shows as hour 00.
    auto* start = new TimeField(loc, &window);
    // No showActive here: nothing needs focus, and only the lists and the value are read.
    start->setValue(QStringLiteral("24:00"));
    EXPECT_EQ(start->hourList()->currentText(), "00");
    EXPECT_EQ(start->value(), "24:00") << "showing differently must not rewrite the value";
}

TEST_F(WidgetsTest, DigitsFieldRefusesTypedNonDigitsAndStripsPastedOnes) {
    auto* field = new DigitsField(&window);
    layout->addWidget(field);
    showActive();
    field->setFocus();

    // Letters, space, minus and dot are all dropped as they are typed; 4, 5 and 6 remain.
    QTest::keyClicks(field, QStringLiteral("4a5 -.6"));
    EXPECT_EQ(field->text(), "456");
    EXPECT_EQ(field->value(), 456);

    // Shortcuts still work: select all, then type over.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("9"));
    EXPECT_EQ(field->text(), "9");

    // insert() stands in for a paste. "1 2x3" keeps 1, 2 and 3 and adds them after the 9.
    field->insert(QStringLiteral("1 2x3"));
    EXPECT_EQ(field->text(), "9123");

    field->clear();
    // An empty field reads as 0.
    EXPECT_EQ(field->value(), 0);
}

TEST_F(WidgetsTest, DateFieldShowsInvalidKeysEmptyAndPicksFromAMondayCalendar) {
    auto* field = new DateField(loc, &window);
    layout->addWidget(field);
    QSignalSpy changes(field, &DateField::dateKeyChanged);
    showActive();

    // A blank key, a day February lacks, a month without its leading zero and a word. Each leaves
    // both key and entry empty, and setting them emits nothing.
    for (const char* bad : {"", "2026-02-30", "2026-1-5", "tomorrow"}) {
        field->setDateKey(QString::fromLatin1(bad));
        EXPECT_TRUE(field->dateKey().isEmpty()) << bad;
        EXPECT_TRUE(field->entry()->text().trimmed().isEmpty()) << bad;
    }
    EXPECT_EQ(changes.count(), 0);

    // Setting a valid key from code emits nothing either; the one change counted later comes from
    // the picker.
    field->setDateKey(QStringLiteral("2026-03-04"));
    EXPECT_EQ(field->dateKey(), "2026-03-04");
    EXPECT_EQ(field->pickerButton()->accessibleName(), "Open date picker");

    // The picker opens on the field's date, with weeks starting on Monday.
    QTest::mouseClick(field->pickerButton(), Qt::LeftButton);
    ASSERT_TRUE(field->pickerOpen());
    EXPECT_EQ(field->calendar()->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(field->calendar()->selectedDate(), QDate(2026, 3, 4));

    // One day on with the keyboard, Enter picks it and closes the calendar.
    QWidget* grid = field->calendar()->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
    // Keys are sent to the calendar's inner grid, found by the object name Qt gives it.
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_Right);
    // Right moves from 4 March to 5 March. Return picks that day, closes the picker and emits the
    // new key once.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(field->pickerOpen());
    EXPECT_EQ(field->dateKey(), "2026-03-05");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "2026-03-05");
}

class ModalFrameTest : public WidgetsTest {
  protected:
    // Opener and Behind stand on the page under the layer. The frame gets a field in its body and
    // Save among its buttons, and is registered with the layer but left closed. The opener holds
    // the focus so that its return can be checked.
    void SetUp() override {
        WidgetsTest::SetUp();
        opener = new QPushButton(QStringLiteral("Open"), &window);
        layout->addWidget(opener);
        behind = new QPushButton(QStringLiteral("Behind"), &window);
        layout->addWidget(behind);
        dialogs = new DialogLayer(&window);
        frame = new ModalFrame(dialogs);
        frame->setTitle(QStringLiteral("Title"));
        frame->setCloseLabel(QStringLiteral("Close"));
        field = new QLineEdit(frame->card());
        frame->bodyLayout()->addWidget(field);
        confirm = new QPushButton(QStringLiteral("Save"), frame->card());
        frame->buttonLayout()->addWidget(confirm);
        dialogs->addOverlay(frame);
        showActive();
        opener->setFocus();
        ASSERT_TRUE(opener->hasFocus());
    }

    QPushButton* opener = nullptr;
    QPushButton* behind = nullptr;
    DialogLayer* dialogs = nullptr;
    ModalFrame* frame = nullptr;
    QLineEdit* field = nullptr;
    QPushButton* confirm = nullptr;
};

TEST_F(ModalFrameTest, EveryDismissPathClosesAndReturnsFocus) {
    enum class Path { Escape, CloseButton, Backdrop };
    // One frame is opened and closed three times, so reopening after each way of closing is tested
    // too. The spy is made fresh each round, so its count belongs to one path.
    for (Path path : {Path::Escape, Path::CloseButton, Path::Backdrop}) {
        QSignalSpy dismissed(frame, &ModalFrame::dismissed);
        frame->open(field);
        ASSERT_TRUE(frame->isVisible());
        EXPECT_TRUE(dialogs->isVisible());
        EXPECT_TRUE(field->hasFocus());

        switch (path) {
        case Path::Escape:
            QTest::keyClick(field, Qt::Key_Escape);
            break;
        case Path::CloseButton:
            QTest::mouseClick(frame->closeButton(), Qt::LeftButton);
            break;
        case Path::Backdrop:
            // A press at (5, 5) of the frame falls on the backdrop, outside the card.
            QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(5, 5));
            break;
        }
        EXPECT_FALSE(frame->isVisible()) << int(path);
        EXPECT_FALSE(dialogs->isVisible()) << "an empty layer must not cover the page";
        EXPECT_EQ(dismissed.count(), 1) << int(path);
        // The focus returns to the opener, which held it before open().
        EXPECT_TRUE(opener->hasFocus()) << int(path);
    }
}

// Closing hands the focus straight back: no widget in between takes it (a screen reader would read it
// out), and the card is read as a modal dialog with its title.
TEST_F(ModalFrameTest, ClosingMovesTheFocusOnceAndTheCardIsADialog) {
    frame->open(field);
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(frame->card());
    EXPECT_EQ(card->role(), QAccessible::Dialog);
    EXPECT_EQ(card->text(QAccessible::Name), "Title");
    EXPECT_TRUE(card->state().modal);
    QList<QWidget*> focused;
    // The frame is the connection's context, so the lambda cannot run once the frame is gone.
    // Disconnecting right after finish keeps later focus changes out of the list.
    const auto watching = QObject::connect(qApp, &QApplication::focusChanged, frame,
                                           [&](QWidget*, QWidget* now) { focused << now; });
    frame->finish();
    QObject::disconnect(watching);
    // Exactly one change, straight to the opener.
    EXPECT_EQ(focused, QList<QWidget*>{opener});
}

TEST_F(ModalFrameTest, PressesInsideTheCardAndTabStayInside) {
    // Without a widget to focus, open() gives the focus to the first control.
    frame->open();
    EXPECT_TRUE(field->hasFocus()) << "the first control takes the focus";

    // A press on the card itself is not a backdrop press.
    QTest::mousePress(frame, Qt::LeftButton, {}, frame->card()->geometry().center());
    EXPECT_TRUE(frame->isVisible());

    // Tab through the card several times: it never reaches the buttons behind the backdrop.
    for (int i = 0; i < 6; ++i) {
        // Six presses are more than the card's stops, so Tab must wrap inside the card at least
        // once.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(frame->isAncestorOf(now)) << now->objectName().toStdString();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget()));

    // A confirmed dialog closes without "dismissed" and still gives the focus back.
    QSignalSpy dismissed(frame, &ModalFrame::dismissed);
    QSignalSpy closed(frame, &ModalFrame::closed);
    // finish() is the confirmed close: closed fires once and dismissed never.
    frame->finish();
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(opener->hasFocus());
}

TEST_F(WidgetsTest, TabStaysInsideEveryOverlayAndWrapsAround) {
    auto* before = new QPushButton(QStringLiteral("Before"), &window);
    layout->addWidget(before);
    auto* dialogs = new DialogLayer(&window);
    auto* frame = new ModalFrame(dialogs);
    auto* popoverCard = new QWidget;
    auto* popover = new AnchoredPopover(popoverCard, dialogs);
    dialogs->addOverlay(frame);
    dialogs->addOverlay(popover);
    // Each card: a field, a hidden and a disabled control that Tab must skip, and a button.
    auto fill = [](QWidget* card, QBoxLayout* into) {
        // Only first and last are Tab stops. The hidden and disabled buttons sit between them, so
        // skipping them is checked.
        auto* first = new QLineEdit(card);
        auto* hidden = new QPushButton(QStringLiteral("Hidden"), card);
        hidden->hide();
        auto* disabled = new QPushButton(QStringLiteral("Disabled"), card);
        disabled->setEnabled(false);
        auto* last = new QPushButton(QStringLiteral("Last"), card);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(hidden),
                           static_cast<QWidget*>(disabled), static_cast<QWidget*>(last)})
            into->addWidget(w);
        return std::pair{first, last};
    };
    const auto [frameFirst, frameLast] = fill(frame->card(), frame->bodyLayout());
    // The popover's card gets its own layout here, while the frame already has a body layout.
    const auto [popoverFirst, popoverLast] = fill(popoverCard, new QVBoxLayout(popoverCard));
    showActive();

    struct Case {
        const char* name;
        std::function<void()> open;
        QWidget* overlay;
        QList<QWidget*> ring; // in Tab order, starting with the control focused on opening
    };
    const Case cases[] = {
        {"modal frame",
         [&] { frame->open(frameFirst); },
         frame,
         {frameFirst, frameLast, frame->closeButton()}},
        {"popover", [&] { popover->openBelow(before); }, popover, {popoverFirst, popoverLast}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        before->setFocus();
        c.open();
        // Opening must move the focus to the first control of the ring at once.
        ASSERT_EQ(QApplication::focusWidget(), c.ring.first());
        // Twice around the ring forwards, then once backwards.
        for (int i = 1; i <= 2 * c.ring.size(); ++i) {
            // i % size wraps. For the frame's ring of three, presses 1 to 6 land on last, close,
            // first, last, close, first, ending where they began.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), c.ring.at(i % c.ring.size())) << i;
        }
        // From ring[0], the first Backtab wraps to the end of the ring, then the presses walk back
        // down to ring[0].
        for (int i = c.ring.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_EQ(QApplication::focusWidget(), c.ring.at(i)) << i;
        }
        // Escape closes both kinds, and the focus goes back to Before, which held it when the
        // overlay opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(c.overlay->isVisible());
        EXPECT_TRUE(before->hasFocus());
    }
}

TEST_F(ModalFrameTest, EscapeCanBeReservedByTheDialog) {
    // Escape is left to the dialog's content, so pressing it in the field keeps the frame open.
    frame->setEscapeCloses(false);
    frame->open(field);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(ModalFrameTest, FrameMovedToAnotherLayerFollowsThatLayersSize) {
    // Built over a small part of the window, then handed to a layer over the whole window.
    auto* small = new QWidget(&window);
    // The frame's first parent is 200 × 150. After addOverlay it must match the layer instead,
    // both now and after the window grows to 900 × 700, and shrinking that first parent must not
    // matter.
    small->setGeometry(0, 0, 200, 150);
    auto* moved = new ModalFrame(small);
    dialogs->addOverlay(moved);
    moved->open();
    EXPECT_EQ(moved->geometry(), dialogs->rect());
    small->resize(120, 90);
    window.resize(900, 700);
    // The layer reaches the new width only after events run, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs->width() == 900; }));
    EXPECT_EQ(moved->geometry(), dialogs->rect());
}

// Dialogs stack in the shell's order whatever order they were added in, and the widgets kept above the
// layer (the guide's pieces) stay above it when a dialog opens later.
TEST_F(WidgetsTest, DialogLayerStacksByOrderAndKeepsItsTopWidgetsAbove) {
    auto* dialogs = new DialogLayer(&window);
    // Each overlay starts hidden, so the layer stays hidden until one is shown.
    auto overlay = [&](const char* name, DialogOrder order) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        w->hide();
        dialogs->addOverlay(w, order);
        return w;
    };
    overlay("rename", DialogOrder::Rename);
    overlay("editor", DialogOrder::EventEditor);
    overlay("chooser", DialogOrder::PageDialogs);
    overlay("scope", DialogOrder::RecurringScope);
    QWidget* timer = overlay("timer", DialogOrder::FocusTimer);
    // A second EventEditor added last still lands beside the first one, after it, not on top of
    // the stack.
    overlay("editor2", DialogOrder::EventEditor);
    // A parent's children() lists widgets from the bottom of the stacking to the top, so rename is
    // topmost and chooser lowest.
    QStringList order;
    for (QObject* child : dialogs->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            order << w->objectName();
    EXPECT_EQ(order, QStringList({"chooser", "editor", "editor2", "scope", "timer", "rename"}));

    auto* guidePiece = new QWidget(&window);
    guidePiece->setGeometry(10, 10, 40, 40);
    // The guide piece is a child of the window, not of the layer. keepAbove must hold it over the
    // layer even when a dialog is shown after it.
    dialogs->keepAbove(guidePiece);
    guidePiece->show();
    showActive();
    timer->show();
    ASSERT_TRUE(dialogs->isVisible());
    // (20, 20) lies inside the guide piece, which spans 10 to 50. (200, 200) lies outside it and
    // hits the dialog.
    EXPECT_EQ(window.childAt(20, 20), guidePiece) << "a dialog opened later stays below the guide";
    EXPECT_EQ(window.childAt(200, 200), timer);
}

TEST_F(WidgetsTest, SwitchReportsOnlyRealChanges) {
    auto* control = new SegmentedSwitch(&window);
    control->setTexts(QStringLiteral("Display"), QStringLiteral("Rate"), QStringLiteral("Hours"));
    layout->addWidget(control);
    QSignalSpy changes(control, &SegmentedSwitch::currentIndexChanged);
    showActive();

    // Button 0 is already the current one, so clicking it emits nothing and does not uncheck it.
    QTest::mouseClick(control->button(0), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(control->button(0)->isChecked());

    QTest::mouseClick(control->button(1), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(control->button(1)->isChecked());
    EXPECT_FALSE(control->button(0)->isChecked());

    // The keyboard reaches it too.
    control->button(0)->setFocus();
    // Space on the focused button selects index 0 again; the switch itself is named by the first
    // text.
    QTest::keyClick(control->button(0), Qt::Key_Space);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(control->accessibleName(), "Display");
}

TEST_F(WidgetsTest, IconButtonIsNamedForEveryone) {
    auto* button = new IconButton(IconKind::Search, &window);
    // setLabel supplies both the name read to screen readers and the tooltip.
    button->setLabel(QStringLiteral("Search"));
    layout->addWidget(button);
    QSignalSpy clicks(button, &IconButton::clicked);
    showActive();
    EXPECT_EQ(button->accessibleName(), "Search");
    EXPECT_EQ(button->toolTip(), "Search");
    button->setFocus();
    // Space on the focused button clicks it once.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(WidgetsTest, IconButtonShowsTheHoverQtReports) {
    auto* button = new IconButton(IconKind::Search, &window);
    auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &window);
    layout->addWidget(button);
    layout->addWidget(elsewhere);
    showActive();
    // A point of the round surface that the icon does not cover.
    const QPoint surface(button->width() / 2, 5);
    // grab() paints the button afresh, so the colour shows its state at that moment, not what the
    // screen last showed.
    auto surfaceColour = [&] { return button->grab().toImage().pixelColor(surface); };
    const QColor idle = surfaceColour();

    QTest::mouseMove(button);
    // underMouse changes only once the enter event is handled, hence the retrying check.
    QTRY_VERIFY(button->underMouse());
    EXPECT_NE(surfaceColour(), idle);
    QTest::mouseMove(elsewhere);
    QTRY_VERIFY(!button->underMouse());
    // Leaving for another widget must bring back exactly the idle colour.
    EXPECT_EQ(surfaceColour(), idle);
}

} // namespace
} // namespace calmora::ui
