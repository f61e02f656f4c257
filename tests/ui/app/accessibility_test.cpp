// The calendar page as assistive technology meets it in the whole program over the real host: its
// accessible tree walked through Qt's interfaces (every block of a realistic week a named child, every
// focusable object named and with a role, no check box that is not one), and the week planned with the
// keyboard alone (arrows through the blocks in order and their announcements, Enter, Delete, a free slot).
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "tests/domain/planner/event_builders.h"
#include "tests/domain/time/scoped_tz.h"
#include "tests/ui/support/booted.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/WeekCalendarPage.h"
#include "ui/planner/WeekGridAccessible.h"
#include "ui/planner/WeekGridView.h"
#include "ui/shell/MainFrame.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/TickButton.h"
#include "ui/widgets/ToggleSwitch.h"
#include "ui/widgets/announce.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using testing::Booted;

CalendarEvent event(const char* id, const char* title, EventType type, const char* date, const char* start,
                    double duration, std::optional<Frequency> repeat = std::nullopt) {
    CalendarEvent e = test::event(id, date, start, duration, type);
    e.title = title;
    if (repeat)
        e.recurrence = Recurrence{.frequency = *repeat};
    return e;
}

// The week of the fake clock's start (Monday 5 January 2026): a daily walk, a weekly class, a focus
// record, two overlapping commitments that show as one group, and a family dinner on Friday.
void planRealisticWeek(Booted& b) {
    for (const CalendarEvent& e : {
             event("walk", "Morning walk with the dog", EventType::Health, "2025-12-29", "08:00", 45,
                   Frequency::Daily),
             event("thesis", "Thesis chapter", EventType::Focus, "2026-01-05", "10:00", 90),
             event("lunch", "Lunch with Mei", EventType::Life, "2026-01-06", "12:30", 60),
             event("yoga", "Yoga", EventType::Health, "2025-12-31", "18:00", 60, Frequency::Weekly),
             event("dentist", "Dentist", EventType::Health, "2026-01-08", "15:00", 45),
             event("plumber", "Call the plumber", EventType::Life, "2026-01-08", "15:15", 30),
             event("reading", "Reading", EventType::Rest, "2026-01-08", "20:00", 45),
             event("dinner", "Family dinner", EventType::Life, "2026-01-09", "18:30", 90),
             event("hike", "Hike", EventType::Health, "2026-01-10", "10:00", 180),
             event("nap", "Nap", EventType::Rest, "2026-01-11", "14:00", 60),
         })
        b.session().dispatch(action::CalendarCreate{e});
}

struct Shown {
    test::ScopedTz tz{"Europe/Berlin"};
    Booted b;
    WeekGridView* grid = nullptr;

    Shown() {
        planRealisticWeek(b);
        b.app()->guide().exit(); // a fresh profile's welcome holds the focus until answered
        b.window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(b.window.get()));
        grid = b.app()->calendar()->grid();
    }
};

// Everything under `node`, depth first; the grid's parts included.
void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0) {
    visit(node);
    if (depth > 40)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            walk(child, visit, depth + 1);
}

TEST(CalendarAccessibility, TheTreeNamesEveryBlockAndEveryStop) {
    Shown s;
    WeekGridView* grid = s.grid;
    ASSERT_EQ(grid->blockCount(), 7 + 8) << "seven walks and eight more blocks, the group one";
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(grid);
    ASSERT_EQ(tree->childCount(), kAccessibleDays + grid->blockCount());
    QStringList blocks;
    for (int i = 0; i < grid->blockCount(); ++i) {
        QAccessibleInterface* block = tree->child(kAccessibleDays + i);
        EXPECT_EQ(block->role(), QAccessible::Button);
        EXPECT_EQ(block->text(QAccessible::Name), grid->blockAccessibleName(i));
        blocks << block->text(QAccessible::Name);
    }
    for (const char* name : {
             "Morning walk with the dog, Health, Mon, Jan 5, 08:00 – 08:45, Every day",
             "Thesis chapter, Focus, Mon, Jan 5, 10:00 – 11:30",
             "Yoga, Health, Wed, Jan 7, 18:00 – 19:00, Every week",
             "2 events, Thu, Jan 8, 15:00 – 15:45, Dentist · Call the plumber",
             "Family dinner, Life, Fri, Jan 9, 18:30 – 20:00",
             "Nap, Rest, Sun, Jan 11, 14:00 – 15:00",
         })
        EXPECT_TRUE(blocks.contains(name)) << name << "\nheard:\n" << blocks.join('\n').toStdString();

    // The whole window, as a screen reader walks it.
    int focusable = 0;
    walk(QAccessible::queryAccessibleInterface(s.b.window.get()), [&](QAccessibleInterface* node) {
        const QAccessible::State state = node->state();
        QObject* object = node->object();
        const std::string what = object
                                     ? (object->objectName().isEmpty() ? object->metaObject()->className()
                                                                       : object->objectName().toStdString())
                                     : node->text(QAccessible::Name).toStdString();
        if (state.invisible ||
            (object && object->isWidgetType() && !static_cast<QWidget*>(object)->isVisible()))
            return;
        if (state.focusable) {
            ++focusable;
            EXPECT_NE(node->role(), QAccessible::NoRole) << what;
            EXPECT_NE(node->role(), QAccessible::Client) << what << ": a role of its own";
            EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << what << ": named";
        }
        if (node->role() == QAccessible::CheckBox) {
            EXPECT_TRUE(qobject_cast<QCheckBox*>(object) || qobject_cast<ToggleSwitch*>(object) ||
                        qobject_cast<TickButton*>(object))
                << what << " is read as a check box";
        }
    });
    EXPECT_GT(focusable, grid->blockCount() + 10);
}

// Every object a screen reader reaches from the window, each widget checked to sit where its parent says.
QList<QObject*> reachable(QWidget* window) {
    QList<QObject*> objects;
    std::function<void(QAccessibleInterface*, int)> visit = [&](QAccessibleInterface* node, int depth) {
        if (node->object())
            objects << node->object();
        for (int i = 0; depth < 40 && i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // Widgets only: the items of Qt's own lists (a combo box's) do not answer for their place.
            if (child->object() && child->object()->isWidgetType()) {
                EXPECT_EQ(node->indexOfChild(child), i) << child->object()->objectName().toStdString();
            }
            visit(child, depth + 1);
        }
    };
    visit(QAccessible::queryAccessibleInterface(window), 0);
    return objects;
}

// While a modal card is open the page, the sidebar and the top bar behind it are out of the tree (a screen
// reader's review cannot wander off behind the dialog); they come back when it closes. A popover leaves
// the page where it is.
TEST(CalendarAccessibility, ThePageBehindADialogLeavesTheTree) {
    Shown s;
    QWidget* window = s.b.window.get();
    QWidget* sidebar = s.b.find<QWidget>("sidebar");
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(reachable(window).contains(s.grid));
    EXPECT_TRUE(reachable(window).contains(sidebar));

    s.grid->setFocus(Qt::TabFocusReason);
    while (!s.grid->blockAccessibleName(s.grid->focusedBlock()).startsWith("Family dinner"))
        QTest::keyClick(s.grid, Qt::Key_Tab);
    EventEditorController* editor = s.b.app()->calendar()->editor();
    QTest::keyClick(s.grid, Qt::Key_Return);
    ASSERT_TRUE(editor->isOpen());
    const QList<QObject*> open = reachable(window);
    EXPECT_TRUE(open.contains(editor->form()->nameField()));
    for (QObject* behind : {static_cast<QObject*>(s.grid), static_cast<QObject*>(sidebar),
                            static_cast<QObject*>(s.b.find<QWidget>("topBar"))})
        EXPECT_FALSE(open.contains(behind)) << behind->objectName().toStdString();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isOpen(); }));
    const QList<QObject*> closed = reachable(window);
    EXPECT_TRUE(closed.contains(s.grid));
    EXPECT_TRUE(closed.contains(sidebar));

    QWidget* displayButton = s.b.find<QWidget>("weekDisplayOptions");
    ASSERT_NE(displayButton, nullptr);
    QTest::mouseClick(displayButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.b.app()->frame()->dialogLayer()->hasVisibleOverlay(); }));
    EXPECT_TRUE(reachable(window).contains(s.grid)) << "a popover is no dialog";
}

// The week planned with the keyboard: Down and Right (then Home) reach every block in the grid's order,
// each stop read out by its name; Enter opens the dinner, Delete asks before it goes, and Enter on the
// free slot after it opens the editor there.
TEST(CalendarAccessibility, TheKeyboardPlansTheWeek) {
    Shown s;
    WeekGridView* grid = s.grid;
    QStringList heard;
    const auto previous = watchAnnouncements([&](QWidget* w, QAccessible::Event type, int child) {
        if (w == grid && type == QAccessible::Focus)
            heard << QAccessible::queryAccessibleInterface(grid)->child(child)->text(QAccessible::Name);
    });
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(grid->hasFocus());
    QTRY_VERIFY(!heard.isEmpty());
    QStringList reached{grid->blockAccessibleName(grid->focusedBlock())};
    for (int presses = 0; presses < 2000; ++presses) {
        const auto before = std::pair(grid->focusedBlock(), grid->focusedSlot());
        QTest::keyClick(grid, Qt::Key_Down);
        if (std::pair(grid->focusedBlock(), grid->focusedSlot()) == before) {
            // The day's end: on to the next day's first block.
            const auto day =
                grid->focusedSlot() ? grid->focusedSlot()->day : grid->blockDay(grid->focusedBlock());
            if (day == 6)
                break;
            QTest::keyClick(grid, Qt::Key_Right);
            QTest::keyClick(grid, Qt::Key_Home);
        }
        if (grid->focusedBlock() >= 0 && reached.last() != grid->blockAccessibleName(grid->focusedBlock()))
            reached << grid->blockAccessibleName(grid->focusedBlock());
    }
    QStringList inOrder;
    for (int i = 0; i < grid->blockCount(); ++i)
        inOrder << grid->blockAccessibleName(i);
    EXPECT_EQ(reached, inOrder);
    for (const QString& name : inOrder)
        EXPECT_TRUE(heard.contains(name)) << name.toStdString();
    EXPECT_TRUE(heard.contains("Fri, Jan 9, 20:00 – 20:05, free")) << heard.join('\n').toStdString();
    watchAnnouncements(previous);

    // Back to Friday's dinner.
    grid->clearFocus();
    grid->setFocus(Qt::TabFocusReason);
    while (!grid->blockAccessibleName(grid->focusedBlock()).startsWith("Family dinner"))
        QTest::keyClick(grid, Qt::Key_Tab);
    EventEditorController* editor = s.b.app()->calendar()->editor();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->form()->nameField()->text(), "Family dinner");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!editor->isOpen());
    QTRY_VERIFY(grid->hasFocus());
    EXPECT_TRUE(grid->showsRing());

    s.b.confirmations->push(false);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(s.b.confirmations->asked().size(), 1u);
    EXPECT_EQ(s.b.confirmations->asked()[0].text, "Delete “Family dinner”?");
    EXPECT_EQ(s.b.session().data().events.size(), 10u) << "declined: nothing goes";

    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->focusedSlot(), (WeekGridView::FreeSlot{4, 20 * 60}));
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_TRUE(editor->state().editor->isNew());
    EXPECT_EQ(editor->state().editor->initial.date, "2026-01-09");
    EXPECT_EQ(editor->state().editor->initial.start, "20:00");
}

} // namespace
} // namespace calmora::ui
