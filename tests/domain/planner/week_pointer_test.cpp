// Pointer rules of the week grid.
#include <gtest/gtest.h>

#include "domain/planner/week_pointer.h"

namespace calmora::domain {
namespace {

// Each value is rounded to the nearest multiple of five, with halves going up, and then clamped to
// [low, high]: 877 becomes 875, 877.5 becomes 880, 470 is raised to 480, and 1260 is lowered to
// 1255 unless high is 1260 itself.
TEST(SnapMinute, RoundsToFiveAndClamps) {
    struct Case {
        double minute;
        int low, high, expected;
    };
    const Case cases[] = {
        {877, 480, 1255, 875},                            // 14:37 -> 14:35
        {877.5, 480, 1255, 880}, {882.5, 480, 1255, 885}, // halves round up
        {470, 480, 1255, 480},   {1260, 480, 1255, 1255}, {1260, 480, 1260, 1260},
    };
    for (const auto& c : cases)
        EXPECT_EQ(snapMinute(c.minute, c.low, c.high), c.expected) << c.minute;
}

// The span always keeps at least 15 minutes in the drag direction; where that would cross a limit,
// the span is placed on the anchor's other side instead. For example, anchor 485 going up would
// need 470, so it becomes 485 to 500. A pointer at 400 is clamped to 480, leaving 120 minutes.
TEST(SelectionRange, MinimumLengthAndFlippingAtTheEdges) {
    struct Case {
        int anchor, pointer, direction, low, high;
        MinuteSpan expected;
    };
    const Case cases[] = {
        {540, 615, 1, 480, 1260, {540, 615}},  // 09:00 to 10:15
        {540, 545, 1, 480, 1260, {540, 555}},  // too short: 15 minutes downwards
        {540, 535, -1, 480, 1260, {525, 540}}, // too short upwards
        {485, 480, -1, 480, 1260, {485, 500}}, // 5 minutes below the range start: flips below
        {1255, 1260, 1, 480, 1260, {1240, 1255}}, {600, 500, -1, 480, 1260, {500, 600}},
        {600, 400, -1, 480, 1260, {480, 600}}, // clamped at the edge, still long enough
    };
    for (const auto& c : cases) {
        const auto span = selectionRange(c.anchor, c.pointer, c.direction, c.low, c.high);
        EXPECT_EQ(span.start, c.expected.start) << c.anchor << " " << c.pointer;
        EXPECT_EQ(span.end, c.expected.end) << c.anchor << " " << c.pointer;
    }
}

// Within the 48 pixels next to the edge of a panel from 100 to 600, the step grows linearly up to
// 12. At 124, halfway into the top band, the step is -6. At or beyond an edge it stays at ±12.
TEST(AutoScrollStep, RampsWithinFortyEightPixelsOfEitherEdge) {
    struct Case {
        double y, expected;
    };
    // Panel from 100 to 600.
    const Case cases[] = {{300, 0}, {148, 0}, {124, -6}, {100, -12}, {20, -12},
                          {552, 0}, {576, 6}, {600, 12}, {700, 12}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(autoScrollStep(c.y, 100, 600), c.expected) << c.y;
}

// The distance is straight-line. A distance of 4 pixels along one axis stays under the threshold,
// while 3 by 3 (4.24 pixels) or 5 pixels crosses it.
TEST(DragThreshold, StraightLineDistance) {
    EXPECT_FALSE(beyondDragThreshold(3, 0));
    EXPECT_FALSE(beyondDragThreshold(0, 4));
    EXPECT_TRUE(beyondDragThreshold(3, 3)); // 4.24 px
    EXPECT_TRUE(beyondDragThreshold(0, -5));
}

} // namespace
} // namespace calmora::domain
