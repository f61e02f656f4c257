// Chart geometry (see chart_geometry.h).
#include "ui/widgets/charts/chart_geometry.h"

#include <algorithm>
#include <cmath>

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

// This margin leaves room for the upper half of the top tick label, which paintValueAxis centres
// on the plot's top edge.
constexpr double kPlotTop = 18;
constexpr double kColumnRight = 8;
constexpr double kLineRight = 12;
// The gap between the plot's bottom and the category labels; bands and labels both start below it.
constexpr double kLabelGap = 6;

// The smallest "nice" step not below `raw`, never below 1: 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 × 10^k (minutes
// read well in steps of 15, 30 or 60); 1.5 and 2.5 only from 10 up, where they are whole numbers.
double niceStep(double raw) {
    // The negated test also sends NaN to 1.
    if (!(raw > 1))
        return 1;
    // The power of ten at or below raw.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) {
        const double step = factor * power;
        // Below 10, fractional steps such as 1.5 are skipped. Example: raw 1.2 gives 2, but raw 12
        // gives 15.
        if (power < 10 && step != std::floor(step))
            continue;
        // The small tolerance keeps a raw value that equals a step, up to rounding, from being
        // pushed to the next step. Example: raw 37.5 tries 10, 15, 20, 25 and 30, then returns 40.
        if (step >= raw - 1e-9)
            return step;
    }
    return 10 * power;
}

QRectF plotRect(const QSizeF& size, double left, double right, double bottom) {
    // The right and bottom edges stay at least 1 pixel past the left and top edges, so a tiny
    // widget still gets a plot of positive size.
    return QRectF(QPointF(left, kPlotTop), QPointF(std::max(left + 1, size.width() - right),
                                                   std::max(kPlotTop + 1, size.height() - bottom)));
}

double maxOf(const std::vector<double>& values) {
    // Starting from 0 makes an empty or all-negative list give 0. Non-finite values are ignored.
    double m = 0;
    for (double v : values)
        if (std::isfinite(v))
            m = std::max(m, v);
    return m;
}

double clean(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

double ValueScale::yOf(double value, const QRectF& plot) const {
    return plot.bottom() - lengthOf(value, plot.height());
}

double ValueScale::lengthOf(double value, double extent) const {
    // A top that is not positive, or is NaN, gives length 0.
    if (!(top > 0))
        return 0;
    // The ratio is clamped, so values above top stop at the full extent and negative or non-finite
    // ones at 0.
    return std::clamp(clean(value) / top, 0.0, 1.0) * extent;
}

ValueScale niceScale(double maxValue, int tickCount) {
    // At least 2 ticks, so tickCount − 1 is never zero. Example: max 37 with 5 ticks gives raw
    // 9.25 and step 10, so top is 40 with ticks 0, 10, 20, 30 and 40. A max of 0 gives step 1 and
    // top 4.
    tickCount = std::max(2, tickCount);
    ValueScale scale;
    const double step = niceStep(clean(maxValue) / (tickCount - 1));
    scale.top = step * (tickCount - 1);
    for (int i = 0; i < tickCount; ++i)
        scale.ticks.push_back(step * i);
    return scale;
}

int hitTest(const std::vector<QRectF>& areas, const QPointF& point) {
    // Where areas overlap, the lowest index wins.
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (areas[i].contains(point))
            return static_cast<int>(i);
    return -1;
}

QRectF placeTooltip(const QSizeF& size, const QPointF& anchor, const QRectF& bounds) {
    constexpr double gap = 12;
    double x = anchor.x() + gap;
    if (x + size.width() > bounds.right())
        x = anchor.x() - gap - size.width();
    double y = anchor.y() - size.height() / 2;
    // std::max keeps each clamp range valid when the box is larger than bounds; the box is then
    // pinned to the left or top edge.
    x = std::clamp(x, bounds.left(), std::max(bounds.left(), bounds.right() - size.width()));
    y = std::clamp(y, bounds.top(), std::max(bounds.top(), bounds.bottom() - size.height()));
    return QRectF(QPointF(x, y), size);
}

// ---- columns ----

ColumnLayout layoutColumns(const QSizeF& size, const std::vector<double>& values,
                           std::optional<double> average, double axisWidth, double labelHeight) {
    ColumnLayout l;
    l.plot = plotRect(size, axisWidth, kColumnRight, labelHeight + kLabelGap);
    // The scale covers the average as well, so the dashed line stays inside the plot.
    l.scale = niceScale(std::max(maxOf(values), average ? clean(*average) : 0.0));
    const double n = static_cast<double>(values.size());
    const double band = n > 0 ? l.plot.width() / n : 0;
    // A column takes 80% of its band, but at most kColumnMaxWidth, and is centred in it. Example:
    // a 400-wide plot with 10 values gives bands of 40 and columns of 32; with 5 values the bands
    // are 80 and the columns 34, inset 23.
    const double width = std::min(kColumnMaxWidth, band * 0.8);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double left = l.plot.left() + band * static_cast<double>(i);
        l.bands.emplace_back(left, l.plot.top(), band, l.plot.height());
        const double height = l.scale.lengthOf(values[i], l.plot.height());
        l.columns.emplace_back(left + (band - width) / 2, l.plot.bottom() - height, width, height);
        l.labels.emplace_back(left, l.plot.bottom() + kLabelGap, band, labelHeight);
    }
    if (average)
        l.averageY = l.scale.yOf(*average, l.plot);
    return l;
}

QPainterPath columnPath(const QRectF& c, double topRadius, double bottomRadius) {
    QPainterPath path;
    if (c.height() <= 0 || c.width() <= 0)
        return path;
    // The top radius is at most half the width and at most the height. The bottom radius gets only
    // the height left over, so the arcs never overlap. Example: a column 34 wide and 4 tall gets
    // top 4 and bottom 0.
    const double top = std::min({topRadius, c.width() / 2, c.height()});
    const double bottom = std::min({bottomRadius, c.width() / 2, std::max(0.0, c.height() - top)});
    path.moveTo(c.left(), c.bottom() - bottom);
    path.lineTo(c.left(), c.top() + top);
    // Qt angles count counter-clockwise from three o'clock, so a sweep of −90 turns clockwise
    // through the corner.
    path.arcTo(QRectF(c.left(), c.top(), 2 * top, 2 * top), 180, -90);
    path.lineTo(c.right() - top, c.top());
    path.arcTo(QRectF(c.right() - 2 * top, c.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(c.right(), c.bottom() - bottom);
    if (bottom > 0)
        path.arcTo(QRectF(c.right() - 2 * bottom, c.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    path.lineTo(c.left() + bottom, c.bottom());
    if (bottom > 0)
        path.arcTo(QRectF(c.left(), c.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.closeSubpath();
    return path;
}

// ---- lines ----

LineLayout layoutLines(const QSizeF& size, const std::vector<std::vector<double>>& series, double axisWidth,
                       double labelHeight, double legendHeight, double pointInset) {
    LineLayout l;
    // The bottom margin stacks the labels, their gap and the legend row.
    l.plot = plotRect(size, axisWidth, kLineRight, labelHeight + kLabelGap + legendHeight);
    double top = 0;
    std::size_t count = 0;
    for (const auto& values : series) {
        top = std::max(top, maxOf(values));
        // count is the longest series; shorter ones are padded with 0 when their points are made.
        count = std::max(count, values.size());
    }
    l.scale = niceScale(top);
    // The inset is capped at half the plot width, so span is never negative.
    const double inset = std::min(pointInset, l.plot.width() / 2);
    const double span = l.plot.width() - 2 * inset;
    for (std::size_t i = 0; i < count; ++i)
        l.xs.push_back(count == 1
                           ? l.plot.center().x()
                           : l.plot.left() + inset + span * static_cast<double>(i) / double(count - 1));
    for (const auto& values : series) {
        std::vector<QPointF> points;
        for (std::size_t i = 0; i < count; ++i)
            points.emplace_back(l.xs[i], l.scale.yOf(i < values.size() ? values[i] : 0, l.plot));
        l.points.push_back(std::move(points));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Bands split half-way between neighbours; the first starts at the plot's left edge, the
        // last ends at its right.
        const double left = i == 0 ? l.plot.left() : (l.xs[i - 1] + l.xs[i]) / 2;
        const double right = i + 1 == count ? l.plot.right() : (l.xs[i] + l.xs[i + 1]) / 2;
        l.bands.emplace_back(QPointF(left, l.plot.top()),
                             QPointF(right, l.plot.bottom() + kLabelGap + labelHeight));
        // Labels are at least 40 wide and centred on their point, so on a dense chart they may
        // overlap.
        const double labelWidth = std::max(right - left, 40.0);
        l.labels.emplace_back(l.xs[i] - labelWidth / 2, l.plot.bottom() + kLabelGap, labelWidth, labelHeight);
    }
    l.legend = QRectF(0, size.height() - legendHeight, size.width(), legendHeight);
    return l;
}

std::vector<CubicSegment> monotoneSegments(const std::vector<QPointF>& p) {
    const std::size_t n = p.size();
    std::vector<CubicSegment> segments;
    if (n < 2)
        return segments;
    std::vector<double> h(n - 1), d(n - 1), m(n);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        h[k] = p[k + 1].x() - p[k].x();
        // An interval of zero width gets slope 0 instead of a division by zero.
        d[k] = h[k] != 0 ? (p[k + 1].y() - p[k].y()) / h[k] : 0;
    }
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (std::size_t k = 1; k + 1 < n; ++k)
        m[k] = d[k - 1] * d[k] <= 0 ? 0 : (d[k - 1] + d[k]) / 2;
    // Fritsch–Carlson: a flat piece has flat ends; elsewhere the tangents are scaled back into the circle of
    // radius 3 (in units of the secant), which keeps each piece monotone.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (d[k] == 0) {
            m[k] = 0;
            m[k + 1] = 0;
            continue;
        }
        const double a = m[k] / d[k];
        const double b = m[k + 1] / d[k];
        const double s = a * a + b * b;
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[k] = t * a * d[k];
            m[k + 1] = t * b * d[k];
        }
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // The control points lie a third of the interval in from each end along the tangent, the
        // Hermite-to-Bézier conversion. Example: h = 30 puts them 10 pixels in, with a y offset of
        // m × 10.
        const double third = h[k] / 3;
        segments.push_back({QPointF(p[k].x() + third, p[k].y() + m[k] * third),
                            QPointF(p[k + 1].x() - third, p[k + 1].y() - m[k + 1] * third), p[k + 1]});
    }
    return segments;
}

QPainterPath monotonePath(const std::vector<QPointF>& points) {
    QPainterPath path;
    // A single point gives a path with only a moveTo.
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (const auto& s : monotoneSegments(points))
        path.cubicTo(s.c1, s.c2, s.end);
    return path;
}

// ---- bars ----

BarLayout layoutBars(const QSizeF& size, const std::vector<double>& values, double nameWidth,
                     double valueLabelWidth) {
    BarLayout l;
    // Minimum widths keep room for names and value labels.
    nameWidth = std::max(35.0, nameWidth);
    valueLabelWidth = std::max(55.0, valueLabelWidth);
    l.plot = plotRect(size, nameWidth, valueLabelWidth, 0);
    l.scale = niceScale(maxOf(values));
    const double n = static_cast<double>(values.size());
    const double band = n > 0 ? l.plot.height() / n : 0;
    // A bar takes 62% of its row, but at most kBarMaxThickness. Example: a plot 200 high with 4
    // values gives rows of 50 and bars of 24, inset 13.
    const double thickness = std::min(kBarMaxThickness, band * 0.62);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double top = l.plot.top() + band * static_cast<double>(i);
        // Rows span the whole widget width.
        l.rows.emplace_back(0, top, size.width(), band);
        const double length = l.scale.lengthOf(values[i], l.plot.width());
        const QRectF bar(l.plot.left(), top + (band - thickness) / 2, length, thickness);
        l.bars.push_back(bar);
        // Names start 2 pixels in and leave 8 pixels before the plot; value labels start 6 pixels
        // right of the bar's end.
        l.names.emplace_back(2, top, nameWidth - 10, band);
        l.valueLabels.emplace_back(bar.right() + 6, top, valueLabelWidth - 6, band);
    }
    return l;
}

QPainterPath barPath(const QRectF& bar, double radius) {
    QPainterPath path;
    if (bar.width() <= 0 || bar.height() <= 0)
        return path;
    // Only the right corners are rounded, so the radius may reach the full width but at most half
    // the height.
    const double r = std::min({radius, bar.width(), bar.height() / 2});
    path.moveTo(bar.left(), bar.top());
    path.lineTo(bar.right() - r, bar.top());
    path.arcTo(QRectF(bar.right() - 2 * r, bar.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bar.right(), bar.bottom() - r);
    path.arcTo(QRectF(bar.right() - 2 * r, bar.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(bar.left(), bar.bottom());
    path.closeSubpath();
    return path;
}

} // namespace calmora::ui::charts
