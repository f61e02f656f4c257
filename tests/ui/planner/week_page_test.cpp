// The calendar page driven as a user would: clicks, drags, Escape, keyboard, navigation, literal titles.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolTip>

#include "tests/domain/planner/event_builders.h"
#include "tests/ui/planner/week_page_fixture.h"
#include "ui/planner/EventEditorController.h"
#include "ui/planner/WeekGridAccessible.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

using test::event;

// One record per newEventRequested signal: the day key, the start as "HH:MM", and the length in
// minutes. A plain click sends a length of 0, which the tests read as "no length chosen, the
// editor's default applies".
struct Created {
    QString date;
    QString start;
    int duration;
};

// Fixture for most tests here: it shows the page at 1024 by 1400 and records each creation request
// in created. Tests then assert on what the page asked for, not on editor state.
class WeekPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        f.show(1024, 1400);
        // The page is the connection's context object, so Qt drops the connection when the page is
        // destroyed. The lambda cannot then outlive the page it listens to.
        QObject::connect(f.page.get(), &WeekCalendarPage::newEventRequested, f.page.get(),
                         [this](const QString& d, const QString& s, int m) {
                             created.push_back({d, s, m});
                         });
    }
    // Presses and moves without releasing. Each test then decides where, or whether, to release,
    // and can inspect the selection mid-drag or cancel it with Escape or a lost grab.
    void drag(QPoint from, const std::vector<QPoint>& path) {
        QTest::mousePress(f.grid(), Qt::LeftButton, {}, from);
        for (auto p : path)
            QTest::mouseMove(f.grid(), p);
    }
    test::WeekPageFixture f;
    // Cleared by tests that check several gestures in turn, so each gesture's requests are counted
    // alone.
    std::vector<Created> created;
};

// The start snaps to the nearest five minutes: 14:37 becomes 14:35 (the wobble test shows 14:03
// going up to 14:05). A click at the range end, 21:00, yields 20:55, the last five-minute slot
// that still fits. Day 0 is Monday 2025-03-10, so day 3 is Thursday the 13th.
TEST_F(WeekPageTest, ClickCreatesAtTheSnappedMinuteAndNeverAtTheRangeEnd) {
    struct Case {
        int day;
        double minute;
        const char* date;
        const char* start;
    };
    const Case cases[] = {
        {3, 14 * 60 + 37, "2025-03-13", "14:35"},
        {0, 8 * 60, "2025-03-10", "08:00"},
        {6, 21 * 60, "2025-03-16", "20:55"},
    };
    for (const auto& c : cases) {
        created.clear();
        QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.pointAt(c.day, c.minute));
        ASSERT_EQ(created.size(), 1u) << c.start;
        EXPECT_EQ(created[0].date, c.date);
        EXPECT_EQ(created[0].start, c.start);
        EXPECT_EQ(created[0].duration, 0) << "the editor's default of 60";
    }
}

TEST_F(WeekPageTest, DragSelectsASpanWithTheMinimumLength) {
    // The path passes 09:30 and ends at 10:15. The selection follows the latest point, so the
    // length is 75 minutes from the 09:00 anchor.
    drag(f.pointAt(2, 9 * 60), {f.pointAt(2, 9 * 60 + 30), f.pointAt(2, 10 * 60 + 15)});
    ASSERT_TRUE(f.grid()->selection());
    EXPECT_EQ(f.grid()->selection()->length(), 75);
    // The hover marker and a selection are not shown together. hoverMinute is empty while a drag
    // selection exists.
    EXPECT_FALSE(f.grid()->hoverMinute()) << "no hover marker while a selection shows";
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(2, 10 * 60 + 15));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].date, "2025-03-12");
    EXPECT_EQ(created[0].start, "09:00");
    EXPECT_EQ(created[0].duration, 75);
    // Releasing emits the request and clears the selection, so nothing stays highlighted after the
    // creation.
    EXPECT_FALSE(f.grid()->selection());

    // An 8-minute drag still selects 15 minutes.
    created.clear();
    // 12:00 to 12:08 is only 8 minutes. The span is widened to the 15-minute minimum, and the
    // start stays at the anchor.
    drag(f.pointAt(2, 12 * 60), {f.pointAt(2, 12 * 60 + 8)});
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(2, 12 * 60 + 8));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].start, "12:00");
    EXPECT_EQ(created[0].duration, 15);

    // The next plain click is not swallowed by the drag that came before.
    created.clear();
    // Guards the state left by a drag. The next press-and-release must be treated as a click, with
    // length 0, not as the end of another drag.
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.pointAt(4, 16 * 60));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].duration, 0);
}

TEST_F(WeekPageTest, DragUpwardNearTheRangeStartFlipsBelowTheAnchor) {
    // Anchored at 08:05 and moved to 07:50, above the range start at 08:00. Upward there are only
    // 5 minutes of room, below the 15-minute minimum. The span therefore runs 15 minutes down from
    // the anchor, 08:05 to 08:20.
    drag(f.pointAt(1, 8 * 60 + 5), {f.pointAt(1, 8 * 60 - 10)});
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(1, 8 * 60));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].start, "08:05");
    EXPECT_EQ(created[0].duration, 15);
}

TEST_F(WeekPageTest, DragLeavingTheColumnStaysInItsDay) {
    const QPoint start = f.pointAt(2, 9 * 60);
    // The pointer crosses to Saturday's column and then leaves the grid on the right. Only its
    // height counts, so the day stays Wednesday and the span is 09:00 to 11:00, 120 minutes.
    drag(start, {f.pointAt(5, 10 * 60), QPoint(f.grid()->width() + 40, f.pointAt(5, 11 * 60).y())});
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {},
                        QPoint(f.grid()->width() + 40, f.pointAt(5, 11 * 60).y()));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].date, "2025-03-12");
    EXPECT_EQ(created[0].duration, 120);
}

TEST_F(WeekPageTest, ThreePixelWobbleStaysAClick) {
    const QPoint p = f.pointAt(3, 14 * 60);
    // Moves of (2,2) and (0,3) pixels stay under the drag threshold. No selection appears, and the
    // release completes a click at the final point.
    drag(p, {p + QPoint(2, 2), p + QPoint(0, 3)});
    EXPECT_FALSE(f.grid()->selection());
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, p + QPoint(0, 3));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].start, "14:05"); // where the click lands: three pixels are about three minutes
    EXPECT_EQ(created[0].duration, 0);
}

TEST_F(WeekPageTest, EscapeCancelsADragAndTheClickAfterIt) {
    drag(f.pointAt(2, 9 * 60), {f.pointAt(2, 10 * 60)});
    ASSERT_TRUE(f.grid()->dragging());
    QTest::keyClick(f.grid(), Qt::Key_Escape);
    EXPECT_FALSE(f.grid()->selection());
    // The release that ends a cancelled drag is swallowed along with the drag, so it creates
    // nothing.
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(2, 10 * 60));
    EXPECT_TRUE(created.empty());
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, f.pointAt(2, 15 * 60));
    EXPECT_EQ(created.size(), 1u) << "only the one click after the cancel is ignored";
}

TEST_F(WeekPageTest, LostPointerCaptureEndsTheDrag) {
    drag(f.pointAt(2, 9 * 60), {f.pointAt(2, 10 * 60)});
    // A synthetic UngrabMouse stands for the window losing the pointer. The drag must end without
    // creating anything, even though a release arrives later.
    QEvent ungrab(QEvent::UngrabMouse);
    QApplication::sendEvent(f.grid(), &ungrab);
    EXPECT_FALSE(f.grid()->dragging());
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, f.pointAt(2, 10 * 60));
    EXPECT_TRUE(created.empty());
}

TEST_F(WeekPageTest, HoverMarkerFollowsThePointerAndClearsOnLeave) {
    // 13:12 is shown as 13:10. The hover marker uses the same five-minute snap as a click.
    QTest::mouseMove(f.grid(), f.pointAt(4, 13 * 60 + 12));
    EXPECT_EQ(f.grid()->hoverMinute(), 13 * 60 + 10);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.grid(), &leave);
    EXPECT_FALSE(f.grid()->hoverMinute());
}

TEST_F(WeekPageTest, HoverMarkerStaysOverBlocks) {
    f.setEvents({event("a", "2025-03-13", "13:00", 90)});
    const QPoint overBlock = f.pointAt(3, 13 * 60 + 32);
    // These two asserts check that the block is laid out on screen and really covers the point.
    // Only then does the hover check below prove anything.
    ASSERT_GE(f.grid()->blockRect(0).top(), 0);
    ASSERT_TRUE(f.grid()->blockRect(0).contains(overBlock));
    QTest::mouseMove(f.grid(), overBlock);
    EXPECT_EQ(f.grid()->hoverMinute(), 13 * 60 + 30);
    QTest::mouseMove(f.grid(), f.pointAt(3, 15 * 60 + 2));
    EXPECT_EQ(f.grid()->hoverMinute(), 15 * 60);
}

// The now line follows the page's clock while the window stays open: one timer of that clock at a time,
// due when the minute turns.
TEST_F(WeekPageTest, NowLineFollowsTheClockOnceAMinute) {
    using namespace std::chrono;
    // The fixture's clock reads 10:30 when the page is shown, so the now line starts at that
    // minute's height.
    const double tenThirty = f.grid()->gridGeometry().yOf(10 * 60 + 30);
    ASSERT_EQ(f.grid()->nowLineY(), tenThirty);
    EXPECT_EQ(f.clock.pendingTimers(), 1u) << "the tick is a timer of the page's clock";
    // Setting the same clock again after 20 seconds must replace the pending tick rather than add
    // a second one.
    f.clock.advance(seconds(20));
    f.grid()->setClock(f.clock);
    EXPECT_EQ(f.clock.pendingTimers(), 1u) << "one timer at a time";

    // Starting from 10:30:20, each one-minute advance fires the tick once. The line moves down by
    // exactly one minute's height, and one timer stays pending.
    for (int minute = 1; minute <= 3; ++minute) {
        f.clock.advance(minutes(1));
        EXPECT_DOUBLE_EQ(*f.grid()->nowLineY(), f.grid()->gridGeometry().yOf(10 * 60 + 30 + minute));
        EXPECT_EQ(f.clock.pendingTimers(), 1u);
    }
    // The range ends at 21:00: past it the line is gone, and the tick goes on for the next day.
    f.clock.advance(hours(11));
    // Eleven more hours bring the clock to 21:33, past the 21:00 range end. The line is hidden
    // (nullopt), but the timer is still pending.
    EXPECT_FALSE(f.grid()->nowLineY());
    EXPECT_EQ(f.clock.pendingTimers(), 1u);
}

TEST_F(WeekPageTest, BlocksOpenTheirEventAndNeverCreate) {
    f.setEvents({event("a", "2025-03-12", "09:00", 30)});
    QSignalSpy edits(f.page.get(), &WeekCalendarPage::editOccurrenceRequested);
    ASSERT_EQ(f.grid()->blockCount(), 1);
    const QRectF r = f.grid()->blockRect(0);
    // Exact pixel values pin the block's place under the hour area and its resting height. Any
    // change to the grid geometry shows up here.
    EXPECT_DOUBLE_EQ(r.top(), f.grid()->hourArea().top() + 61);
    EXPECT_DOUBLE_EQ(r.height(), 30);
    // Hovering a compact block grows it to 64 pixels.
    QTest::mouseMove(f.grid(), r.center().toPoint());
    EXPECT_DOUBLE_EQ(f.grid()->blockRect(0).height(), 64);
    // A click on a block emits editOccurrenceRequested and never newEventRequested, even though
    // the same point on free time would create.
    QTest::mouseClick(f.grid(), Qt::LeftButton, {}, r.center().toPoint());
    EXPECT_EQ(edits.size(), 1);
    EXPECT_TRUE(created.empty());
}

TEST_F(WeekPageTest, KeyboardReachesBlocks) {
    f.setEvents({event("a", "2025-03-12", "09:00", 30), event("b", "2025-03-13", "11:00", 60)});
    QSignalSpy edits(f.page.get(), &WeekCalendarPage::editOccurrenceRequested);
    f.page->activateWindow();
    // Entering the grid with Tab focus lands on the first block in time order, here "a" on
    // Wednesday.
    f.grid()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.grid()->focusedBlock(), 0);
    EXPECT_DOUBLE_EQ(f.grid()->blockRect(0).height(), 64) << "a focused compact block grows";
    // Inside the grid, Tab moves between blocks instead of leaving the widget. Return then opens
    // the focused block, "b".
    QTest::keyClick(f.grid(), Qt::Key_Tab);
    EXPECT_EQ(f.grid()->focusedBlock(), 1);
    QTest::keyClick(f.grid(), Qt::Key_Return);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].value<EventOccurrence>().id(), "b");
}

// Assistive technology sees the grid as its seven days and one child per block, each named as its tooltip
// reads; moving the focus between blocks is announced, and a block's press action opens it.
TEST_F(WeekPageTest, TheGridReadsAsItsDaysAndBlocks) {
    auto walk = test::series("walk", "2025-03-10", domain::Frequency::Daily, "12:00");
    walk.duration = 45;
    walk.title = "Morning walk";
    walk.type = domain::EventType::Health;
    // The daily series gives seven occurrences in the week, and "a" gives one. "b" (15:00–16:00)
    // and "c" (15:30–16:30) overlap on Friday and merge into a single group block. That makes 7 +
    // 1 + 1 = 9 blocks.
    f.setEvents({walk, event("a", "2025-03-12", "09:00", 30), event("b", "2025-03-14", "15:00", 60),
                 event("c", "2025-03-14", "15:30", 60)});
    WeekGridView* grid = f.grid();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(grid);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->text(QAccessible::Name), "Week, Mar 10 — Mar 16");
    ASSERT_EQ(grid->blockCount(), 9);
    // The seven day columns come first, at indices 0 to 6. Block i is child kAccessibleDays + i,
    // and indexOfChild must agree with that order.
    ASSERT_EQ(tree->childCount(), kAccessibleDays + 9);
    EXPECT_EQ(tree->child(0)->role(), QAccessible::Column);
    EXPECT_EQ(tree->child(0)->text(QAccessible::Name), "Mon, Mar 10");
    EXPECT_EQ(tree->child(6)->text(QAccessible::Name), "Sun, Mar 16");
    QStringList blocks;
    for (int i = 0; i < grid->blockCount(); ++i) {
        QAccessibleInterface* block = tree->child(kAccessibleDays + i);
        EXPECT_EQ(block->role(), QAccessible::Button);
        EXPECT_EQ(block->text(QAccessible::Name), grid->blockAccessibleName(i)) << "the tooltip's words";
        EXPECT_EQ(tree->indexOfChild(block), kAccessibleDays + i);
        blocks << block->text(QAccessible::Name);
    }
    // The expected names show the builder's title "t-" plus the id and the default type Rest. A
    // group is named by its count, its combined span 15:00 to 16:30, and its titles joined by a
    // middle dot.
    for (const char* name :
         {"Morning walk, Health, Mon, Mar 10, 12:00 – 12:45, Every day",
          "t-a, Rest, Wed, Mar 12, 09:00 – 09:30", "2 events, Fri, Mar 14, 15:00 – 16:30, t-b · t-c"})
        EXPECT_TRUE(blocks.contains(name)) << name << "\n" << blocks.join('\n').toStdString();
    // Hit-testing at a block's centre must return that block's child, not the day column under it.
    const QRect first = tree->child(kAccessibleDays)->rect();
    EXPECT_EQ(tree->childAt(first.center().x(), first.center().y()), tree->child(kAccessibleDays));

    std::vector<int> focused;
    // watchAnnouncements installs a hook and returns the one it replaced. The hook is restored
    // once the focus steps are recorded, so later tests hear nothing of this one.
    const auto previous = watchAnnouncements([&](QWidget* w, QAccessible::Event type, int child) {
        if (w == grid && type == QAccessible::Focus)
            focused.push_back(child);
    });
    // The block's focus announcement is delivered after Qt's own focus event, so right after
    // setFocus nothing has been heard yet. QTRY_COMPARE waits for it.
    f.page->activateWindow();
    grid->setFocus(Qt::TabFocusReason);
    // Once Qt has said the grid took the focus: the block is what is heard last.
    EXPECT_TRUE(focused.empty());
    QTRY_COMPARE(focused.size(), 1u);
    QTest::keyClick(grid, Qt::Key_Tab);
    // The Tab announcement is already recorded when the hook is restored, so moving between blocks
    // is announced without waiting.
    watchAnnouncements(previous);
    EXPECT_EQ(focused, (std::vector<int>{kAccessibleDays, kAccessibleDays + 1})) << "each stop is read out";
    EXPECT_TRUE(tree->child(kAccessibleDays + 1)->state().focused);
    EXPECT_TRUE(tree->child(kAccessibleDays + 1)->state().selected);
    EXPECT_FALSE(tree->child(kAccessibleDays)->state().focused);
    EXPECT_EQ(tree->focusChild(), tree->child(kAccessibleDays + 1));

    QSignalSpy edits(f.page.get(), &WeekCalendarPage::editOccurrenceRequested);
    // The Wednesday block is found by name, because its child index depends on the order of the
    // blocks list.
    const int wednesday = static_cast<int>(blocks.indexOf("t-a, Rest, Wed, Mar 12, 09:00 – 09:30"));
    QAccessibleActionInterface* press = tree->child(kAccessibleDays + wednesday)->actionInterface();
    ASSERT_TRUE(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0][0].value<EventOccurrence>().id(), "a");
}

// Arrows walk the week as it is drawn, blocks and the free time between them: up and down within a day in
// steps of the snap (a block is one stop), left and right to the same
// time of the next day (the block there, or the free slot), Home and End to the day's first and last
// block; at an edge the focus stays. Each stop is read out by its name.
TEST_F(WeekPageTest, ArrowKeysWalkBlocksAndTheFreeSlotsBetweenThem) {
    // Monday has blocks at 09:00–09:30, 09:40–10:10 and 18:00–18:30; Wednesday has one at
    // 09:15–10:15. Tuesday stays empty, which gives free slots to land on between them.
    f.setEvents({event("mon9", "2025-03-10", "09:00", 30), event("mon940", "2025-03-10", "09:40", 30),
                 event("mon18", "2025-03-10", "18:00", 30), event("wed915", "2025-03-12", "09:15", 60)});
    WeekGridView* grid = f.grid();
    ASSERT_EQ(grid->blockCount(), 4);
    QStringList heard;
    const auto previous = watchAnnouncements([&](QWidget* w, QAccessible::Event type, int child) {
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(grid);
        if (w == grid && type == QAccessible::Focus)
            heard << tree->child(child)->text(QAccessible::Name);
    });
    // Where the keyboard is, as a test reads it: a block's title, or the free slot's day and minute.
    auto place = [&]() -> std::string {
        // The title is the part of the accessible name before the first comma. A free slot is
        // shown as its day index and its minute.
        if (grid->focusedBlock() >= 0)
            return grid->blockAccessibleName(grid->focusedBlock()).section(',', 0, 0).toStdString();
        const auto slot = grid->focusedSlot();
        if (!slot)
            return "nowhere";
        return std::to_string(slot->day) + " " + formatMinutes(slot->minute);
    };
    f.page->activateWindow();
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(place(), "t-mon9");
    // Traces to check: Down from the 09:00 block lands on the free 09:30 slot where it ends. Right
    // from Tuesday 09:35 lands on the Wednesday block that covers that time. Left from that block
    // goes to Tuesday at the block's start, 09:15. Left at Monday stays put. Home on block-less
    // Tuesday goes to the range start, 08:00.
    const struct {
        Qt::Key key;
        const char* lands;
    } steps[] = {
        {Qt::Key_Down, "0 09:30"},  {Qt::Key_Down, "0 09:35"},   {Qt::Key_Down, "t-mon940"},
        {Qt::Key_Down, "0 10:10"},  {Qt::Key_Up, "t-mon940"},    {Qt::Key_Up, "0 09:35"},
        {Qt::Key_Right, "1 09:35"}, {Qt::Key_Right, "t-wed915"}, {Qt::Key_Left, "1 09:15"},
        {Qt::Key_Down, "1 09:20"},  {Qt::Key_Left, "t-mon9"},    {Qt::Key_End, "t-mon18"},
        {Qt::Key_Home, "t-mon9"},   {Qt::Key_Left, "t-mon9"},    {Qt::Key_Up, "0 08:55"},
        {Qt::Key_Up, "0 08:50"},    {Qt::Key_Up, "0 08:45"},     {Qt::Key_Right, "1 08:45"},
        {Qt::Key_Home, "1 08:00"},
    };
    // Each step must keep the focus on the grid. An arrow at an edge must never move focus to
    // another widget.
    for (const auto& step : steps) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(place(), step.lands) << QKeySequence(step.key).toString().toStdString();
        EXPECT_TRUE(grid->hasFocus());
    }
    watchAnnouncements(previous);
    // A free slot's name spans one snap step, 09:30 to 09:35, and ends with "free".
    EXPECT_TRUE(heard.contains("Mon, Mar 10, 09:30 – 09:35, free")) << heard.join('\n').toStdString();
    EXPECT_TRUE(heard.contains("t-wed915, Rest, Wed, Mar 12, 09:15 – 10:15"))
        << heard.join('\n').toStdString();

    // The free slot is a child of the grid while the keyboard is on it, and its press action creates there.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(grid);
    // A free slot is exposed only while focused, as one extra child after all blocks. Here it is
    // Tuesday 08:00, where the arrow walk stopped.
    ASSERT_EQ(tree->childCount(), kAccessibleDays + grid->blockCount() + 1);
    QAccessibleInterface* slot = tree->focusChild();
    ASSERT_TRUE(slot);
    EXPECT_EQ(tree->indexOfChild(slot), kAccessibleDays + grid->blockCount());
    EXPECT_EQ(slot->text(QAccessible::Name), "Tue, Mar 11, 08:00 – 08:05, free");
    EXPECT_TRUE(slot->state().focused);
    // The slot's press action makes a creation request at Tuesday 08:00 and the editor is then
    // open. Closing the editor must hand focus back to the grid before the keys below.
    slot->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(f.page->editor()->isOpen());
    f.page->editor()->closeEvent();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    // Two requests are expected: one from the press action, and one from Return on the 08:05 slot
    // after Down. The Return request has length 0.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].date, "2025-03-11");
    EXPECT_EQ(created[0].start, "08:00");
    EXPECT_EQ(created[1].start, "08:05");
    EXPECT_EQ(created[1].duration, 0) << "the editor's default length";
}

// The keyboard's place wears a ring of the accent colour: the focused block, and a free slot.
TEST_F(WeekPageTest, TheKeyboardsPlaceWearsARing) {
    f.setEvents({event("a", "2025-03-12", "09:00", 60)});
    WeekGridView* grid = f.grid();
    // Counts pixels whose summed RGB distance from the accent colour is under 40. It checks a
    // rectangle grown by 2 pixels on every side and clipped to the grabbed image. The boolean
    // comparison adds 0 or 1 per pixel.
    auto accentPixels = [&](const QRectF& area) {
        const QImage shot = grid->grab().toImage();
        const QRect r = area.toAlignedRect().adjusted(-2, -2, 2, 2) & shot.rect();
        int count = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                count += std::abs(c.red() - theme::kAccent.red()) +
                             std::abs(c.green() - theme::kAccent.green()) +
                             std::abs(c.blue() - theme::kAccent.blue()) <
                         40;
            }
        return count;
    };
    const QRectF block = grid->blockRect(0);
    const int resting = accentPixels(block);
    f.page->activateWindow();
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(grid->focusedBlock(), 0);
    // A ring should add at least the top and bottom edges' worth of accent pixels, so the increase
    // must exceed twice the block's width.
    EXPECT_GT(accentPixels(grid->blockRect(0)), resting + 2 * block.width()) << "a ring around the block";
    // Left from Wednesday's block moves to Tuesday's free slot at the block's start time, which
    // then must be drawn with a ring of its own.
    QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_TRUE(grid->focusedSlot());
    const QRectF slot = grid->slotRect(*grid->focusedSlot());
    EXPECT_GT(accentPixels(slot), slot.width()) << "a ring around the free slot";
}

// A commitment made at a free slot takes the keyboard over; a deleted block leaves it on the free slot
// where the block began.
TEST_F(WeekPageTest, TheKeyboardKeepsItsPlaceWhenTheWeekChanges) {
    f.setEvents({event("a", "2025-03-12", "09:00", 30)});
    WeekGridView* grid = f.grid();
    f.page->activateWindow();
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Left);
    ASSERT_EQ(grid->focusedSlot(), (WeekGridView::FreeSlot{1, 9 * 60}));
    // Event "b" now starts on the focused free slot, Tuesday 09:00. The keyboard follows onto the
    // new block.
    f.setEvents({event("a", "2025-03-12", "09:00", 30), event("b", "2025-03-11", "09:00", 45)});
    ASSERT_GE(grid->focusedBlock(), 0);
    EXPECT_TRUE(grid->blockAccessibleName(grid->focusedBlock()).startsWith("t-b,"));
    // With "b" gone, the focus returns to the free slot at the deleted block's start rather than
    // jumping elsewhere.
    f.setEvents({event("a", "2025-03-12", "09:00", 30)});
    EXPECT_EQ(grid->focusedBlock(), -1);
    EXPECT_EQ(grid->focusedSlot(), (WeekGridView::FreeSlot{1, 9 * 60}));
}

// Delete asks first: a plain event behind a confirmation (declined: nothing goes), an occurrence of a
// series behind the editor's scope question; a group is left to the editor.
TEST(WeekGridDelete, DeleteAsksBeforeAnythingGoes) {
    // The fixture's own page is not used. Only its data, clock, locale and sent-action list are
    // shared with the page built below.
    test::WeekPageFixture f;
    std::vector<QString> asked;
    bool answer = false;
    // The fixture's services are set at construction; a page of our own takes the scripted question.
    WeekCalendarPage::Services services;
    // Each action is both recorded and applied to the fixture's data, so a later setData shows the
    // week after the deletion.
    services.dispatch = [&](const PlannerAction& a) {
        f.sent.push_back(a);
        f.data = domain::applyPlannerAction(f.data, a);
    };
    // A fixed id, so any id the page generates is the same on every run.
    services.newUuid = [] { return std::string("00000000-0000-4000-8000-000000000001"); };
    services.clock = &f.clock;
    // Each question is recorded as "title | text" and answered with whatever answer holds at that
    // moment. Its first value is false, so the first Delete is declined.
    services.confirm = [&](const QString& title, const QString& text) {
        asked.push_back(title + " | " + text);
        return answer;
    };
    WeekCalendarPage page(f.loc, services);
    // The anchor falls on Wednesday 2025-03-12, so the shown week is Mar 10–16 and holds every
    // event below.
    page.setAnchor(test::at(2025, 3, 12, 10, 30));
    page.resize(1024, 1400);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    const auto walk = test::series("walk", "2025-03-10", domain::Frequency::Weekly, "12:00");
    f.data.events =
        domain::EventList({walk, event("a", "2025-03-12", "09:00", 30), event("b", "2025-03-14", "15:00", 60),
                           event("c", "2025-03-14", "15:30", 60)});
    page.setData(f.data);
    WeekGridView* grid = page.grid();
    // Tab walks the blocks in order from the first.
    auto focusOn = [&](const QString& title) {
        // clearFocus and then setFocus restart the walk at the first block. The loop presses Tab
        // after each check, trying at most blockCount blocks before giving up.
        grid->clearFocus();
        grid->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < grid->blockCount(); ++i, QTest::keyClick(grid, Qt::Key_Tab))
            if (grid->blockAccessibleName(grid->focusedBlock()).startsWith(title + ","))
                return true;
        return false;
    };

    ASSERT_TRUE(focusOn("t-a"));
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toStdString(), "Delete | Delete “t-a”?");
    EXPECT_TRUE(f.sent.empty()) << "declined";
    // With the answer now true, the same key removes "a" with a single CalendarDelete and opens no
    // editor.
    answer = true;
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(f.sent.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<action::CalendarDelete>(f.sent[0]));
    EXPECT_EQ(std::get<action::CalendarDelete>(f.sent[0]).eventId, "a");
    EXPECT_FALSE(page.editor()->isOpen()) << "a plain deletion never shows the editor";

    // The page gets the data with "a" removed, so the remaining blocks are the weekly walk and the
    // Friday group.
    page.setData(f.data);
    asked.clear();
    // A series occurrence skips the confirm callback. The editor shows its scope card with a
    // pending Delete change, and nothing has been dispatched yet.
    ASSERT_TRUE(focusOn("t-walk"));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(asked.empty()) << "a series asks its own question";
    ASSERT_TRUE(page.editor()->state().pendingScope);
    EXPECT_EQ(page.editor()->state().pendingScope->kind, RecurrenceChange::Kind::Delete);
    EXPECT_TRUE(page.editor()->scopeCard()->isVisible());
    EXPECT_EQ(f.sent.size(), 1u);
    page.editor()->closeEvent();

    // The Friday group asks nothing, opens no editor and sends nothing. The single earlier
    // deletion is still the only action.
    ASSERT_TRUE(focusOn("2 events"));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(page.editor()->isOpen());
    EXPECT_EQ(f.sent.size(), 1u);
}

// The keyboard's place is brought into the panel's view, as far down the day as it goes.
TEST(WeekPageScroll, ArrowKeysScrollTheFocusedBlockIntoView) {
    test::WeekPageFixture f;
    // A 520-pixel window is shorter than the day, so the panel must scroll; the assert below
    // checks that it can.
    f.show(1024, 520);
    f.setEvents({event("early", "2025-03-10", "08:00", 30), event("late", "2025-03-10", "20:00", 45),
                 event("next", "2025-03-11", "20:15", 30)});
    QScrollArea* scroll = f.page->calendarScroll();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    WeekGridView* grid = f.grid();
    // Maps the focused block, or the free slot when no block has focus, into viewport coordinates.
    // It then checks that the whole rectangle is visible.
    auto inView = [&] {
        const QRect shown = grid->focusedBlock() >= 0 ? grid->blockRect(grid->focusedBlock()).toAlignedRect()
                                                      : grid->slotRect(*grid->focusedSlot()).toAlignedRect();
        const QRect inViewport(grid->mapTo(scroll->viewport(), shown.topLeft()), shown.size());
        return scroll->viewport()->rect().contains(inViewport);
    };
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 0);
    // End reaches the 20:00 block near the bottom. Right, Home, Down and End then move within
    // Tuesday, and each stop must already be visible.
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Right, Qt::Key_Home, Qt::Key_Down, Qt::Key_End}) {
        QTest::keyClick(grid, key);
        // Scrolled at once, no wait: and a failed QTRY_ inside a gtest test returns without failing it.
        EXPECT_TRUE(inView()) << QKeySequence(key).toString().toStdString();
    }
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

// What Tab stops on in the page is named, and no scrolling frame is a stop of its own; the add button is
// read without its drawn plus, and each day head whole, with today said.
TEST_F(WeekPageTest, EveryTabStopIsNamedAndNoScrollAreaIsOne) {
    f.setEvents({event("a", "2025-03-12", "09:00", 30)});
    int stops = 0;
    for (QWidget* w : f.page->findChildren<QWidget*>()) {
        // Only widgets that take Tab focus and are visible within the page count as stops. Hidden
        // ones and click-only ones are skipped.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(f.page.get()))
            continue;
        ++stops;
        const std::string name = w->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea*>(w)) << name;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(a) << name;
        EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << name;
    }
    // More than ten named stops guards against the loop passing because it found nothing.
    EXPECT_GT(stops, 10);
    auto name = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    EXPECT_EQ(name(f.page->findChild<QWidget*>("weekAddLife")), "Add life commitment");
    EXPECT_EQ(name(f.page->findChild<QWidget*>("weekDayHead0")), "Mon, Mar 10");
    EXPECT_EQ(name(f.page->findChild<QWidget*>("weekDayHead2")), "Wed, Mar 12, Today");
}

TEST_F(WeekPageTest, TitlesShowAsTyped) {
    auto tagged = event("a", "2025-03-12", "09:00", 90);
    tagged.title = "<b>x</b> &amp;";
    f.setEvents({tagged});
    const QRectF r = f.grid()->blockRect(0);
    EXPECT_TRUE(f.grid()->blockAccessibleName(0).startsWith("<b>x</b> &amp;"));
    // The title holds markup and an entity, and must appear in the accessible name exactly as
    // typed.
    QHelpEvent help(QEvent::ToolTip, r.center().toPoint(), f.grid()->mapToGlobal(r.center().toPoint()));
    QApplication::sendEvent(f.grid(), &help);
    QTextDocument shown;
    // Parsing the tooltip as HTML gives back the literal title only if the page escaped it first.
    // Unescaped, the markup would be rendered and the entity turned into "&".
    shown.setHtml(QToolTip::text());
    EXPECT_TRUE(shown.toPlainText().startsWith("<b>x</b> &amp;")) << QToolTip::text().toStdString();
    QToolTip::hideText();
}

TEST_F(WeekPageTest, NavigationAndAddButton) {
    auto* next = f.page->findChild<QAbstractButton*>("weekNext");
    auto* previous = f.page->findChild<QAbstractButton*>("weekPrevious");
    auto* add = f.page->findChild<QAbstractButton*>("weekAddLife");
    ASSERT_TRUE(next && previous && add);
    EXPECT_EQ(add->property("guideTarget").toString(), "add-life");
    // Two weeks back from Mar 10 is Feb 24. The range label must follow, as "Feb 24 — Mar 2".
    previous->click();
    previous->click();
    EXPECT_EQ(f.page->weekView().weekStartKey, "2025-02-24");
    EXPECT_EQ(f.page->findChild<QLabel*>("weekRangeLabel")->text(), QString::fromUtf8("Feb 24 — Mar 2"));
    // The add button creates on today, Wednesday Mar 12, even while another week is shown.
    add->click();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].date, "2025-03-12") << "today, even in another week";
    f.page->findChild<QAbstractButton*>("weekToday")->click();
    EXPECT_EQ(f.page->weekView().weekStartKey, "2025-03-10");
    // Day head 4 is Friday of the week restored by the Today button, so clicking it creates on Mar
    // 14.
    f.page->findChild<QAbstractButton*>("weekDayHead4")->click();
    EXPECT_EQ(created.back().date, "2025-03-14");
}

// Paints the grid through renderInto into an image of the widget's size. Rendering and caching can
// then be compared by pixels without grabbing the screen.
QImage gridPicture(WeekGridView* grid) {
    QImage image(grid->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    grid->renderInto(p, grid->rect());
    return image;
}

// Returns the largest difference in any RGB channel over all pixels; alpha is ignored. It iterates
// over a's size, so callers compare images of the same grid size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST_F(WeekPageTest, BlockPicturesFollowTheDocument) {
    auto walk = event("a", "2025-03-12", "09:00", 90);
    walk.title = "Morning walk";
    f.setEvents({walk});
    const QImage drawn = gridPicture(f.grid());
    // Each new document draws the grid again; an unchanged block soon comes from its picture.
    for (int i = 0; i < 3; ++i) {
        // The same data set three times must keep drawing the same block. A difference of at most
        // 2 allows for rounding between drawing a block and reusing its picture.
        f.page->setData(f.data);
        EXPECT_LE(largestDifference(gridPicture(f.grid()), drawn), 2) << i;
    }
    // The same place and size with another title is another picture.
    walk.title = "Evening swim";
    // Same place and size, different title: a difference over 60 shows that the stored picture was
    // not reused.
    f.setEvents({walk});
    EXPECT_GT(largestDifference(gridPicture(f.grid()), drawn), 60);
    walk.title = "Morning walk";
    walk.type = domain::EventType::Health;
    f.setEvents({walk});
    EXPECT_GT(largestDifference(gridPicture(f.grid()), drawn), 10) << "another colour";
    // Back to the first title and type: the drawing matches the first one again. What is drawn
    // depends on the current title and type, not on pictures made before.
    walk.type = domain::EventType::Rest;
    f.setEvents({walk});
    EXPECT_LE(largestDifference(gridPicture(f.grid()), drawn), 2);
}

// A change to a few blocks mends the resting picture where they were and are; whatever the change, the
// mended week looks exactly like the same week drawn from scratch.
TEST_F(WeekPageTest, AMendedWeekLooksLikeOneDrawnAfresh) {
    std::vector<domain::CalendarEvent> week;
    // Twelve events on days Mar 10 to 16 (i % 7). Odd i start at 09:00 and even i at 09:30, and
    // lengths are 45, 60 or 75. So Mar 10–14 each hold two overlapping events, such as e0 and e7
    // on Mar 10, and Mar 15–16 hold one each.
    for (int i = 0; i < 12; ++i) {
        auto e = event("e" + std::to_string(i), "2025-03-" + std::to_string(10 + i % 7),
                       i % 2 ? "09:00" : "09:30", 45 + 15 * (i % 3));
        e.title = "Block " + std::to_string(i);
        week.push_back(e);
    }
    f.setEvents(week);
    (void)gridPicture(f.grid()); // the resting picture, as it is before every change below

    struct Change {
        const char* name;
        std::function<void(std::vector<domain::CalendarEvent>&)> apply;
    };
    // The changes add up, each applied to the week left by the one before. After "deleted" erases
    // e2, Mar 12 keeps e9 at 09:00–09:45, which the added 09:15 event overlaps. Moving w[0], e0,
    // to 15:00 splits it from e7.
    const Change changes[] = {
        {"retitled", [](auto& w) { w[3].title = "A much longer title than before"; }},
        {"moved to another day", [](auto& w) { w[4].date = "2025-03-16"; }},
        {"longer", [](auto& w) { w[5].duration = 180; }},
        {"another kind", [](auto& w) { w[6].type = domain::EventType::Health; }},
        {"deleted", [](auto& w) { w.erase(w.begin() + 2); }},
        {"added into a group", [](auto& w) { w.push_back(event("n", "2025-03-12", "09:15", 30)); }},
        {"group broken up", [](auto& w) { w[0].start = "15:00"; }},
        {"nothing changed", [](auto&) {}},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.apply(week);
        f.setEvents(week);
        // A new fixture per change draws the same week with no earlier state. The mended grid must
        // match it within 2 per channel.
        test::WeekPageFixture fresh;
        fresh.show(1024, 1400);
        fresh.setEvents(week);
        ASSERT_EQ(f.grid()->size(), fresh.grid()->size());
        EXPECT_LE(largestDifference(gridPicture(f.grid()), gridPicture(fresh.grid())), 2);
    }
}

// With the range at 08:00–21:00, the events at 06:00 and 05:00 lie before it and the one at 21:00
// lies after it.
TEST_F(WeekPageTest, EarlierAndLaterButtonsCountTheMatchingEvents) {
    f.setEvents({event("e1", "2025-03-11", "06:00", 60), event("e2", "2025-03-12", "05:00", 60),
                 event("l1", "2025-03-12", "21:00", 60)});
    auto* earlier = f.page->findChild<QPushButton*>("weekEarlierEvents");
    auto* later = f.page->findChild<QPushButton*>("weekLaterEvents");
    EXPECT_TRUE(earlier->isVisible());
    EXPECT_EQ(earlier->text(), "2 earlier event");
    EXPECT_EQ(later->text(), "1 later event");
    // The query narrows the counts to matching events: one earlier. The later button hides when no
    // later event matches.
    f.page->setQuery("t-e1");
    EXPECT_EQ(earlier->text(), "1 earlier event");
    EXPECT_FALSE(later->isVisible());
}

TEST(WeekPageScroll, DragNearTheBottomEdgeScrollsThePanelEachFrame) {
    test::WeekPageFixture f;
    f.show(1024, 520);
    QScrollArea* scroll = f.page->calendarScroll();
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // The press starts a drag on Wednesday at 09:00. The move below goes 4 pixels above the
    // viewport's bottom edge, in the same column.
    const QPoint start = f.pointAt(2, 9 * 60);
    QTest::mousePress(f.grid(), Qt::LeftButton, {}, start);
    // Just above the panel's bottom edge.
    const QPoint edge = f.grid()->mapFrom(scroll->viewport(), QPoint(200, scroll->viewport()->height() - 4));
    QTest::mouseMove(f.grid(), QPoint(start.x(), edge.y()));
    const int before = f.grid()->selection()->end;
    // Auto-scroll runs on frames, not on pointer moves. The test waits up to 3 seconds for at
    // least 60 pixels of scroll without moving the pointer again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->value() >= 60; }, 3000));
    EXPECT_GT(f.grid()->selection()->end, before) << "the selection follows the scrolled content";
    QTest::mouseRelease(f.grid(), Qt::LeftButton, {}, QPoint(start.x(), edge.y()));
}

} // namespace
} // namespace calmora::ui

#include <QApplication>
#include <QComboBox>

#include "ui/planner/DisplayRangePopup.h"
#include "ui/widgets/DialogLayer.h"

namespace calmora::ui {
namespace {

// A choice in a list as the user makes it: the time fields listen to choices, not to index changes.
void choose(QComboBox* list, const QString& text) {
    // An ASSERT failure here only returns from choose. The calling test continues, but gtest still
    // marks it failed.
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction. So
    // the signal is sent by hand, as a real choice would send it.
    emit list->activated(index);
}

TEST_F(WeekPageTest, DisplayRangePopupStoresOnlyValidRanges) {
    f.page->findChild<QAbstractButton*>("weekDisplayOptions")->click();
    auto* popup = f.page->displayPopup();
    ASSERT_TRUE(popup->isVisible());
    auto* startHour = popup->findChild<QComboBox*>("displayStartHour");
    auto* startMinute = popup->findChild<QComboBox*>("displayStartMinute");
    // Choosing hour 20 against the 21:00 end gives 20:00–21:00, which is stored at once and moves
    // the grid's start to minute 1200.
    choose(startHour, "20");
    choose(startMinute, "30"); // 20:30 with end 21:00
    EXPECT_TRUE(popup->alertShown());
    EXPECT_EQ(f.data.calendarDisplay.start, "20:00") << "20:00-21:00 was valid and stored; 20:30 is not";
    EXPECT_EQ(f.page->weekView().calendarStartMinute, 20 * 60);
    // Restoring the default range writes DEFAULT_CALENDAR_DISPLAY to the data and clears the alert
    // left by the rejected 20:30.
    popup->findChild<QAbstractButton*>("displayRestoreDefault")->click();
    EXPECT_EQ(f.data.calendarDisplay, DEFAULT_CALENDAR_DISPLAY);
    EXPECT_FALSE(popup->alertShown());

    auto* endHour = popup->findChild<QComboBox*>("displayEndHour");
    // With the end at 24:00 there is no later minute to pick, so the minute list is disabled.
    choose(endHour, "24");
    EXPECT_EQ(f.data.calendarDisplay.end, "24:00");
    EXPECT_FALSE(popup->findChild<QComboBox*>("displayEndMinute")->isEnabled());
    // The default start is 08:00 and the end is now 24:00, so 16 hours at 56 pixels an hour give
    // the height.
    EXPECT_DOUBLE_EQ(f.page->weekView().calendarHeight, 16 * 56);
}

TEST_F(WeekPageTest, DisplayRangePopupKeepsAnOddStoredMinute) {
    f.data.calendarDisplay.start = "07:50";
    f.data.calendarDisplay.end = "20:07";
    f.page->setData(f.data);
    f.page->findChild<QAbstractButton*>("weekDisplayOptions")->click();
    auto* endMinute = f.page->displayPopup()->findChild<QComboBox*>("displayEndMinute");
    // The stored 20:07 is not on the list's steps, so its minute shows as an extra, marked entry
    // instead of being rounded away.
    EXPECT_EQ(endMinute->currentText(), "07 (original minute)");
    // Picking a new end hour writes 22:00; the odd minute is not carried to the new hour. The
    // start, 07:50, stays unchanged.
    choose(f.page->displayPopup()->findChild<QComboBox*>("displayEndHour"), "22");
    EXPECT_EQ(f.data.calendarDisplay.end, "22:00");
    EXPECT_EQ(f.data.calendarDisplay.start, "07:50");
}

TEST_F(WeekPageTest, DisplayRangePopoverSitsUnderItsButtonAndClosesLikeAPopover) {
    auto* button = f.page->findChild<QAbstractButton*>("weekDisplayOptions");
    auto* popup = f.page->displayPopup();
    enum class Close { Escape, OutsidePress };
    for (Close how : {Close::Escape, Close::OutsidePress}) {
        SCOPED_TRACE(static_cast<int>(how));
        button->setFocus();
        // Space opens the popover from the keyboard, as a click would.
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_TRUE(popup->isVisible());
        const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
        const QPoint popupCorner = popup->mapToGlobal(QPoint(popup->width(), 0));
        // The popover's top-right corner sits 8 pixels below the button's bottom-right corner, and
        // focus moves into the popover.
        EXPECT_EQ(popupCorner, corner + QPoint(0, 8)) << "right edges aligned, 8 pixels below";
        EXPECT_TRUE(popup->isAncestorOf(QApplication::focusWidget()));

        if (how == Close::Escape) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            // The popover's parent is the overlay. A press on it, 200 pixels left of and 300 below
            // the button's corner, falls outside the popover.
            auto* overlay = popup->parentWidget();
            QTest::mouseClick(overlay, Qt::LeftButton, {},
                              overlay->mapFromGlobal(corner + QPoint(-200, 300)));
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FALSE(f.page->dialogLayer()->isVisible());
        EXPECT_TRUE(button->hasFocus());
    }
    // The outside press closed the popover without reaching the grid below, so no creation was
    // requested.
    EXPECT_TRUE(created.empty()) << "the press that closed the popover creates nothing";
}

} // namespace
} // namespace calmora::ui
