// Chart geometry: value scales, columns, monotone lines, bars, hit areas and tooltip placement.
#include <gtest/gtest.h>

#include "ui/widgets/charts/chart_geometry.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

TEST(ChartGeometry, NiceScalesCoverTheLargestValueWithWholeTicks) {
    struct Case {
        double max;
        double top;
        double step;
    };
    // Each step is top / 4, so the five ticks are 0, step, 2·step, 3·step and top; for 37 that is
    // 0, 10, 20, 30, 40. A maximum already on a whole tick, like 60 or 100, stays the top, while
    // 61 moves up to 80. Zero and -5 both get the smallest scale, 0 to 4.
    const Case cases[] = {{0, 4, 1},       {3, 4, 1},         {4.5, 8, 2},    {37, 40, 10},
                          {60, 60, 15},    {61, 80, 20},      {100, 100, 25}, {130, 160, 40},
                          {500, 600, 150}, {1000, 1000, 250}, {-5, 4, 1}};
    for (const auto& c : cases) {
        const auto scale = niceScale(c.max);
        SCOPED_TRACE(c.max);
        EXPECT_DOUBLE_EQ(scale.top, c.top);
        ASSERT_EQ(scale.ticks.size(), 5u);
        EXPECT_DOUBLE_EQ(scale.ticks[0], 0);
        EXPECT_DOUBLE_EQ(scale.ticks[1], c.step);
        EXPECT_DOUBLE_EQ(scale.ticks.back(), c.top);
    }
}

TEST(ChartGeometry, ColumnsStandInTheirBandsAtMost34Wide) {
    // At 530 × 228 the plot spans x 30 to 522 and y 18 to 208. The largest value, 60, gives a
    // scale topped at 60, so each column's height is value / 60 of the 190 px plot.
    const auto l = layoutColumns(QSizeF(530, 228), {0, 30, 60, 15, 0, 0, 45}, 150.0 / 7, 30, 14);
    EXPECT_EQ(l.plot, QRectF(QPointF(30, 18), QPointF(522, 228 - 20)));
    ASSERT_EQ(l.columns.size(), 7u);
    // Each band is 492 / 7 ≈ 70.3 px. 80 % of that would be 56.2, so here the 34 px cap sets the
    // width.
    const double band = l.plot.width() / 7;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(l.bands[i].left(), 30 + band * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(l.columns[i].width(), 34);
        EXPECT_DOUBLE_EQ(l.columns[i].center().x(), l.bands[i].center().x());
        EXPECT_DOUBLE_EQ(l.columns[i].bottom(), l.plot.bottom());
    }
    EXPECT_DOUBLE_EQ(l.columns[2].top(), l.plot.top()) << "60 is the top of the scale";
    EXPECT_DOUBLE_EQ(l.columns[1].height(), l.plot.height() / 2);
    EXPECT_DOUBLE_EQ(l.columns[0].height(), 0);
    ASSERT_TRUE(l.averageY);
    // The average 150 / 7 ≈ 21.43 is 0.357 of the scale, so its line sits near y 208 − 67.86 ≈
    // 140.14. NEAR allows for the rounding of that fraction.
    EXPECT_NEAR(*l.averageY, l.plot.bottom() - l.plot.height() * (150.0 / 7 / 60), 1e-9);

    // Narrow: 80 % of the band.
    const auto narrow = layoutColumns(QSizeF(170, 228), std::vector<double>(7, 10), std::nullopt, 30, 14);
    // A plot 132 px wide gives bands of 18.86 px, and 80 % of that, 15.09, is under the 34 cap.
    // With no average given there is no average line.
    EXPECT_NEAR(narrow.columns[0].width(), (170 - 30 - 8) / 7.0 * 0.8, 1e-9);
    EXPECT_FALSE(narrow.averageY);
}

TEST(ChartGeometry, ColumnPathsKeepToTheirRectangle) {
    // A tall column, one only 3 px high and one only 4 px wide. Rounding the corners must neither
    // spill past the rectangle nor shrink it, even when the rectangle is smaller than a corner.
    for (const QRectF& column : {QRectF(10, 20, 34, 100), QRectF(10, 20, 34, 3), QRectF(10, 20, 4, 50)}) {
        const QPainterPath path = columnPath(column);
        EXPECT_NEAR(path.boundingRect().top(), column.top(), 1e-6);
        EXPECT_NEAR(path.boundingRect().bottom(), column.bottom(), 1e-6);
        EXPECT_NEAR(path.boundingRect().width(), column.width(), 1e-6);
    }
    EXPECT_TRUE(columnPath(QRectF(10, 20, 34, 0)).isEmpty());
    // The top corners are round, the bottom ones nearly square.
    const QPainterPath tall = columnPath(QRectF(0, 0, 34, 100));
    // (0.5, 0.5) lies in the cut-away top-left corner. At the bottom, either of two points near
    // the corner may be filled, which allows a small bottom radius.
    EXPECT_FALSE(tall.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(tall.contains(QPointF(0.9, 99.5)) || tall.contains(QPointF(1.2, 99.2)));
}

// y of a cubic Bézier piece at t.
double bezierY(const QPointF& a, const CubicSegment& s, double t) {
    // u weights the start and t the end, so t = 0 gives a.y() and t = 1 gives s.end.y(). A segment
    // stores only its two controls and its end; its start is the previous point.
    const double u = 1 - t;
    return u * u * u * a.y() + 3 * u * u * t * s.c1.y() + 3 * u * t * t * s.c2.y() + t * t * t * s.end.y();
}

TEST(ChartGeometry, MonotoneLinesNeverOvershootBetweenPoints) {
    // Steep rises, flat runs, a lone spike and a two-point line: shapes where a smooth curve could
    // bulge past its points.
    const std::vector<std::vector<double>> series = {
        {0, 100, 100, 0, 50, 51, 300, 0, 0, 10, 11, 1000},
        {5, 5, 5, 5},
        {0, 1000, 0},
        {10, 20},
    };
    for (const auto& values : series) {
        std::vector<QPointF> points;
        // Points stand 40 px apart with y = 200 − value / 10, so larger values sit higher; 1000
        // maps to y 100.
        for (std::size_t i = 0; i < values.size(); ++i)
            points.emplace_back(40.0 * static_cast<double>(i), 200 - values[i] / 10);
        const auto segments = monotoneSegments(points);
        ASSERT_EQ(segments.size(), points.size() - 1);
        for (std::size_t k = 0; k < segments.size(); ++k) {
            EXPECT_EQ(segments[k].end, points[k + 1]);
            const double low = std::min(points[k].y(), points[k + 1].y());
            const double high = std::max(points[k].y(), points[k + 1].y());
            double previous = points[k].y();
            // Each piece is sampled at 64 steps. Every y must stay between the piece's two ends
            // and move only one way, within 1e-9 of rounding.
            for (int step = 1; step <= 64; ++step) {
                const double y = bezierY(points[k], segments[k], step / 64.0);
                EXPECT_GE(y, low - 1e-9) << "segment " << k;
                EXPECT_LE(y, high + 1e-9) << "segment " << k;
                // Monotone within the piece: never turns back.
                if (points[k + 1].y() >= points[k].y()) {
                    EXPECT_GE(y, previous - 1e-9);
                } else {
                    EXPECT_LE(y, previous + 1e-9);
                }
                previous = y;
            }
        }
    }
    // A lone point has nothing to join, so no segment comes back.
    EXPECT_TRUE(monotoneSegments({QPointF(0, 0)}).empty());
}

TEST(ChartGeometry, LinePointsSpreadAcrossThePlotAndBandsMeetHalfWay) {
    // At 600 × 228 the plot's bottom is 228 − 26 − 6 − 14 = 182, with a 26 px legend row along the
    // foot. The first and last points stand 10 px in from the plot's edges.
    const auto l = layoutLines(QSizeF(600, 228), {{0, 60, 30, 90}, {10, 10, 10, 10}}, 30, 14, 26, 10);
    EXPECT_EQ(l.plot.top(), 18);
    EXPECT_EQ(l.plot.right(), 600 - 12);
    EXPECT_DOUBLE_EQ(l.plot.bottom(), 228 - 26 - 6 - 14);
    ASSERT_EQ(l.xs.size(), 4u);
    EXPECT_DOUBLE_EQ(l.xs.front(), l.plot.left() + 10);
    EXPECT_DOUBLE_EQ(l.xs.back(), l.plot.right() - 10);
    EXPECT_DOUBLE_EQ(l.points[0][3].y(), l.scale.yOf(90, l.plot));
    EXPECT_DOUBLE_EQ(l.points[1][0].y(), l.scale.yOf(10, l.plot));
    EXPECT_DOUBLE_EQ(l.bands.front().left(), l.plot.left());
    EXPECT_DOUBLE_EQ(l.bands.back().right(), l.plot.right());
    // The bands tile the plot with no gap, so every x inside it belongs to exactly one point.
    for (std::size_t i = 0; i + 1 < l.bands.size(); ++i)
        EXPECT_DOUBLE_EQ(l.bands[i].right(), l.bands[i + 1].left());
    // A spot 3 px right of point 2 and inside the plot hits band 2. y 5 is above the plot's top of
    // 18, so nothing is hit.
    EXPECT_EQ(hitTest(l.bands, QPointF(l.xs[2] + 3, l.plot.top() + 5)), 2);
    EXPECT_EQ(hitTest(l.bands, QPointF(l.xs[2], 5)), -1) << "above the plot";
    EXPECT_EQ(l.legend, QRectF(0, 202, 600, 26));
    // One point sits in the middle.
    const auto one = layoutLines(QSizeF(600, 228), {{5}}, 30, 14, 26, 10);
    // With one point there is no spacing to spread, so it stands at the plot's centre rather than
    // 10 px in.
    EXPECT_DOUBLE_EQ(one.xs[0], one.plot.center().x());
}

TEST(ChartGeometry, BarsRunFromTheNamesWithRoomForTheirLabels) {
    // Small name and label widths leave the plot running from x 35 to 275. Widths of 80 and 70
    // push its edges out to 80 and to 330 − 70 = 260.
    const auto l = layoutBars(QSizeF(330, 172), {120, 0, 60}, 20, 30);
    EXPECT_EQ(l.plot, QRectF(QPointF(35, 18), QPointF(330 - 55, 172)));
    ASSERT_EQ(l.bars.size(), 3u);
    EXPECT_DOUBLE_EQ(l.bars[0].left(), 35);
    // A bar's length is value / scale top of the plot width, so 60 gives half the length of 120
    // and 0 gives none.
    EXPECT_DOUBLE_EQ(l.bars[0].width(), l.plot.width() * 120 / l.scale.top);
    EXPECT_DOUBLE_EQ(l.bars[2].width(), l.bars[0].width() / 2);
    EXPECT_DOUBLE_EQ(l.bars[1].width(), 0);
    EXPECT_LE(l.bars[0].height(), kBarMaxThickness);
    EXPECT_DOUBLE_EQ(l.valueLabels[0].left(), l.bars[0].right() + 6);
    EXPECT_DOUBLE_EQ(l.rows[1].top(), l.rows[0].bottom());
    // x 300 is right of the plot, in the room kept for labels, yet it still finds row 2 because
    // the row reaches that far.
    EXPECT_EQ(hitTest(l.rows, QPointF(300, l.rows[2].center().y())), 2);
    const auto wide = layoutBars(QSizeF(330, 172), {1}, 80, 70);
    EXPECT_DOUBLE_EQ(wide.plot.left(), 80);
    EXPECT_DOUBLE_EQ(wide.plot.right(), 260);
    EXPECT_TRUE(barPath(QRectF(35, 10, 0, 20)).isEmpty());
}

TEST(ChartGeometry, TooltipsSitBesideTheirAnchorInsideTheChart) {
    const QRectF bounds(0, 0, 400, 200);
    const QSizeF size(120, 60);
    // The tooltip goes 12 px right of the anchor and is centred on it: 100 + 12 = 112 and 100 − 60
    // / 2 = 70.
    EXPECT_EQ(placeTooltip(size, QPointF(100, 100), bounds), QRectF(112, 70, 120, 60));
    // At 350 the right-hand placement would end at 482, past 400, so the tooltip goes left: 350 −
    // 12 − 120 = 218.
    EXPECT_EQ(placeTooltip(size, QPointF(350, 100), bounds), QRectF(218, 70, 120, 60)) << "flips to the left";
    // Near the top and bottom it is pushed back inside. Centred on y 10 it would start at −20;
    // centred on y 190 it would end at 220.
    EXPECT_EQ(placeTooltip(size, QPointF(100, 10), bounds).top(), 0) << "stays inside";
    EXPECT_EQ(placeTooltip(size, QPointF(60, 190), bounds).bottom(), 200);
    // In bounds only 150 wide, neither side fits: the right one ends at 232 and the left one
    // starts at −32. So the tooltip is held at the left edge.
    EXPECT_EQ(placeTooltip(size, QPointF(100, 100), QRectF(0, 0, 150, 200)).left(), 0);
}

} // namespace
} // namespace calmora::ui::charts
