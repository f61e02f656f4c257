// The week grid's one geometry: columns, heights, the pointer's slot, blocks, selection, labels, strips.
#include <gtest/gtest.h>

#include "domain/planner/week_grid_geometry.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/domain/planner/week_test_support.h"

namespace calmora::domain {
namespace {

using test::at;
using test::event;

// 08:00-21:00 (728 pixels high) in a grid whose hour area is 700 pixels wide: 100 per column.
const WeekGridGeometry kEven(AXIS_WIDTH_PX + 700, 480, 1260);

TEST(WeekGridGeometry, ColumnsAreWholePixelsThatTileTheHourArea) {
    // 703 / 7 = 100.43: edges are rounded once, and every column starts where the one before ends.
    const WeekGridGeometry g(AXIS_WIDTH_PX + 703, 480, 1260);
    const int expected[] = {54, 154, 255, 355, 456, 556, 657, 757};
    for (int e = 0; e <= 7; ++e)
        EXPECT_EQ(g.columnEdge(e), expected[e]) << e;
    for (int d = 0; d < 7; ++d) {
        const PixelRect c = g.column(d);
        EXPECT_EQ(c.left, g.columnEdge(d));
        EXPECT_EQ(c.right(), g.columnEdge(d + 1));
        EXPECT_DOUBLE_EQ(c.height, 728);
        // The day a pointer maps to is the column drawn there, to the pixel.
        EXPECT_EQ(g.dayAt(c.left), d);
        EXPECT_EQ(g.dayAt(c.right() - 0.01), d);
    }
}

TEST(WeekGridGeometry, MinutesAndHeightsConvertBothWays) {
    EXPECT_DOUBLE_EQ(kEven.height(), 728);
    EXPECT_DOUBLE_EQ(kEven.yOf(480), 0);
    EXPECT_DOUBLE_EQ(kEven.yOf(540), 56);
    EXPECT_DOUBLE_EQ(kEven.yOf(1260), 728);
    for (double m : {480.0, 517.5, 877.0, 1260.0})
        EXPECT_DOUBLE_EQ(kEven.minuteAt(kEven.yOf(m)), m);
}

TEST(WeekGridGeometry, SlotMapsPointsToDayAndSnappedMinute) {
    struct Case {
        double x, y;
        int day, minute;
    };
    const double a = AXIS_WIDTH_PX;
    const Case cases[] = {
        {a, 0, 0, 480},          {a + 350, 6 * 56 + 37 * 56 / 60.0, 3, 875}, // 14:37 on Thursday -> 14:35
        {a + 699, 728, 6, 1255},                                             // the very bottom: range end - 5
        {a + 900, 800, 6, 1255},                                             // clamped from outside
        {a - 20, -5, 0, 480},    {a + 100, 56, 1, 540}, // a column edge belongs to the next day
    };
    for (const auto& c : cases) {
        const auto slot = kEven.slotAt(c.x, c.y, 1255);
        EXPECT_EQ(slot.dayIndex, c.day) << c.x << "," << c.y;
        EXPECT_EQ(slot.minute, c.minute) << c.x << "," << c.y;
    }
    const auto unmeasured = WeekGridGeometry(AXIS_WIDTH_PX, 480, 1260).slotAt(10, 10, 1255);
    EXPECT_EQ(unmeasured.dayIndex, 0);
    EXPECT_EQ(unmeasured.minute, 480);
}

TEST(WeekGridGeometry, Blocks) {
    AppData data;
    data.events =
        EventList{event("half", "2025-03-12", "09:00", 30), event("long", "2025-03-14", "10:00", 120),
                  event("bottom", "2025-03-15", "20:40", 20), event("early", "2025-03-11", "07:00", 90),
                  event("over", "2025-03-13", "20:30", 90)};
    const auto v = buildWeekView(data, at(2025, 3, 12), "", at(2025, 3, 12));
    ASSERT_EQ(v.visibleEventGroups.size(), 5u);
    const auto group = [&](const char* id) {
        for (const auto& g : v.visibleEventGroups)
            if (g.events.front().id() == id)
                return g;
        return EventGroup{};
    };
    const auto half = kEven.block(group("half"), 2);
    EXPECT_EQ(half.rect, (PixelRect{AXIS_WIDTH_PX + 207, 61, 86, 30}));
    EXPECT_TRUE(half.compact);
    EXPECT_EQ(kEven.expanded(half).rect, (PixelRect{AXIS_WIDTH_PX + 207, 61, 86, 64}));

    const auto longBlock = kEven.block(group("long"), 4);
    EXPECT_FALSE(longBlock.compact);
    EXPECT_DOUBLE_EQ(longBlock.rect.height, 112 - 7);
    EXPECT_EQ(kEven.expanded(longBlock).rect, longBlock.rect);

    // Near the bottom of the area a compact block grows upwards and keeps its bottom edge.
    const auto low = kEven.block(group("bottom"), 5);
    EXPECT_DOUBLE_EQ(kEven.expanded(low).rect.bottom(), low.rect.bottom());
    EXPECT_DOUBLE_EQ(kEven.expanded(low).rect.height, 64);

    // Cut by the range: drawn from the range start with an up arrow, or to its end with a down arrow.
    const auto early = kEven.block(group("early"), 1);
    EXPECT_TRUE(early.startsBefore);
    EXPECT_DOUBLE_EQ(early.rect.top, 5);
    const auto over = kEven.block(group("over"), 3);
    EXPECT_TRUE(over.endsAfter);
    EXPECT_TRUE(over.compact) << "only 30 minutes are visible";
}

TEST(WeekGridGeometry, SelectionLabelsAndStrips) {
    EXPECT_EQ(kEven.selection(2, {540, 600}), (PixelRect{AXIS_WIDTH_PX + 204, 56, 92, 56}));

    // Labels hang below, sit above or centre on their minute's height, and never leave the hour area.
    EXPECT_EQ(kEven.axisLabel(540, 20, LabelPlacement::Below, 3), (PixelRect{3, 56, 48, 20}));
    EXPECT_EQ(kEven.axisLabel(540, 20, LabelPlacement::Above, 3), (PixelRect{3, 36, 48, 20}));
    EXPECT_EQ(kEven.axisLabel(540, 20, LabelPlacement::Centred, 0, 10), (PixelRect{0, 46, 44, 20}));
    EXPECT_DOUBLE_EQ(kEven.axisLabel(480, 20, LabelPlacement::Centred).top, 0);
    EXPECT_DOUBLE_EQ(kEven.axisLabel(1260, 20, LabelPlacement::Below).top, 708);

    // Strips are whole pixels that hold the minute's height with its reach on either side.
    const PixelRect s = kEven.strip(547, 14); // y = 62.53
    EXPECT_EQ(s, (PixelRect{0, 48, AXIS_WIDTH_PX + 700, 29}));
    const PixelRect c = kEven.columnStrip(2, 600, 540, 24);
    EXPECT_EQ(c, (PixelRect{AXIS_WIDTH_PX + 200, 32, 100, 104}));
}

} // namespace
} // namespace calmora::domain
