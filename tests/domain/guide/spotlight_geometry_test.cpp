// Spotlight geometry: the grown and clipped rectangle, masks that never have a negative size, and the
// coachmark card beside, below or above the target.
#include <gtest/gtest.h>

#include <algorithm>

#include "domain/guide/spotlight_geometry.h"

namespace calmora::domain {
namespace {

// Boxes are left, top, right, bottom, and WindowSize is width then height. Most cases use this
// 1280 × 860 window.
constexpr WindowSize kWindow{1280, 860};

// Each edge moves outward by 7 and is then clamped to the window. For example {1240, 830, 1280,
// 860} becomes {1233, 823, 1287, 867} and is clamped to {1233, 823, 1280, 860}.
TEST(SpotlightGeometry, RectangleGrowsBySevenAndIsClippedToTheWindow) {
    struct Case {
        const char* what;
        Box target;
        Box expected;
    };
    const Case cases[] = {
        {"inside", {100, 200, 180, 240}, {93, 193, 187, 247}},
        {"touching the top-left corner", {0, 0, 40, 40}, {0, 0, 47, 47}},
        {"touching the bottom-right corner", {1240, 830, 1280, 860}, {1233, 823, 1280, 860}},
        {"wider and taller than the window", {-100, -50, 1500, 1000}, {0, 0, 1280, 860}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(spotlightRect(c.target, kWindow), c.expected);
    }
}

TEST(SpotlightGeometry, MasksSurroundTheRectangleAndNeverHaveANegativeSize) {
    // The masks come in this order: the full-width band above the rectangle, the strip to its
    // left, the strip to its right and the full-width band below it.
    const auto masks = spotlightMasks({93, 193, 187, 247}, kWindow);
    EXPECT_EQ(masks[0], (Box{0, 0, 1280, 193}));
    EXPECT_EQ(masks[1], (Box{0, 193, 93, 247}));
    EXPECT_EQ(masks[2], (Box{187, 193, 1280, 247}));
    EXPECT_EQ(masks[3], (Box{0, 247, 1280, 860}));

    // Includes rectangles partly or entirely outside the window, which would give negative mask
    // sizes without clamping.
    const Box rects[] = {
        spotlightRect({-100, -50, 1500, 1000}, kWindow), // the whole window
        {0, 0, 47, 47},
        {1233, 823, 1280, 860},
        {1400, 900, 1500, 950}, // scrolled away entirely
        {-300, -200, -100, -50},
    };
    for (const Box& rect : rects) {
        long area = 0;
        for (const Box& m : spotlightMasks(rect, kWindow)) {
            EXPECT_GE(m.width(), 0);
            EXPECT_GE(m.height(), 0);
            area += long(m.width()) * m.height();
        }
        // The masks tile the window around the part of the rectangle inside it, without overlapping.
        const long holeWidth = std::max(0, std::min(rect.right, kWindow.width) - std::max(rect.left, 0));
        const long holeHeight = std::max(0, std::min(rect.bottom, kWindow.height) - std::max(rect.top, 0));
        const long hole = holeWidth * holeHeight;
        EXPECT_EQ(area + hole, long(kWindow.width) * kWindow.height);
    }
}

// Placed beside, x is right + 16 (560 → 576) and y is the top, but never below H − 230 (860 →
// 630). Below, y is bottom + 14 (80 → 94). Above, y is top − 220 (700 → 480). x always stays
// within [16, W − 326], which is 954 for a window width of 1280.
TEST(SpotlightGeometry, CoachmarkGoesBesideBelowOrAboveTheRectangle) {
    struct Case {
        const char* what;
        Box rect;
        WindowSize window;
        Point expected;
    };
    // When neither side has more room, as with 313 on each side of the editor, the right side
    // wins.
    const Case cases[] = {
        {"room on the right: beside it, level with its top", {400, 150, 560, 200}, kWindow, {576, 150}},
        {"near the right edge (the top bar's focus button): below it",
         {1050, 30, 1200, 80},
         kWindow,
         {1050 - 96, 94}},
        {"at the right edge: left edge at W − 326", {1233, 30, 1280, 80}, kWindow, {954, 94}},
        {"wide target at the left: never left of 16", {0, 100, 1280, 300}, kWindow, {16, 314}},
        {"near the bottom: 220 above the rectangle's top", {1000, 700, 1200, 760}, kWindow, {954, 480}},
        {"just room above: 16 from the top", {1000, 236, 1200, 700}, kWindow, {954, 16}},
        // Neither below nor above fits: beside it on the roomier side, over its edge at most, level with its
        // top.
        {"as tall as the window, more room left", {1000, 100, 1200, 700}, kWindow, {674, 100}},
        {"as tall as the window, more room right", {200, 60, 1000, 800}, kWindow, {954, 60}},
        {"the editor in the smallest window: pinned 16 px inside, its title left clear",
         {313, 68, 867, 696},
         {1180, 760},
         {854, 68}},
        {"the editor a little left of centre: the left side", {330, 68, 860, 696}, {1180, 760}, {16, 68}},
        {"beside, but low in the window: never lower than H − 230",
         {200, 800, 260, 840},
         kWindow,
         {276, 630}},
        {"small window, target near the bottom right", {1100, 650, 1180, 700}, {1180, 760}, {854, 430}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(coachmarkPosition(c.rect, c.window), c.expected);
    }
}

// A target needs scrolling once its top is above 12 or its bottom is past H − 12, which is 848 in
// this window. The edges 12 and 848 themselves are accepted.
TEST(SpotlightGeometry, TargetsNearTheTopOrBottomEdgeAreScrolledIntoView) {
    EXPECT_FALSE(needsScrolling({10, 12, 50, 848}, kWindow));
    EXPECT_TRUE(needsScrolling({10, 11, 50, 40}, kWindow));
    EXPECT_TRUE(needsScrolling({10, 800, 50, 849}, kWindow));
}

} // namespace
} // namespace calmora::domain
