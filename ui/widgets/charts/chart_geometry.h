// Where everything of the three charts sits: value scales, columns, line points and their monotone curves,
// horizontal bars, hover bands and tooltip boxes. Pure functions of sizes and values (Qt value types only),
// so painting, hit testing and the redraw regions use one geometry and the tests check it without a widget.
#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "ui/domain_names.h"

namespace calmora::ui::charts {

// A value axis from 0 to `top` with evenly spaced whole-number ticks (0 included), `top` at least the
// largest value. Steps are whole "nice" numbers (15, 20, 25, 30, 40, 50, 60, 80, 100, …).
struct ValueScale {
    double top = 4;
    std::vector<double> ticks;

    // y of a value in a plot rectangle (0 at the bottom).
    double yOf(double value, const QRectF& plot) const;
    // Length of a value along a plot of this extent.
    double lengthOf(double value, double extent) const;
};
ValueScale niceScale(double maxValue, int tickCount = 5);

// Index of the first rectangle containing the point, or -1.
int hitTest(const std::vector<QRectF>& areas, const QPointF& point);

// A tooltip box of `size` beside `anchor`: right of it, or left when it would leave `bounds`, vertically
// centred on it, and always inside `bounds` as far as it fits.
QRectF placeTooltip(const QSizeF& size, const QPointF& anchor, const QRectF& bounds);

// ---- column chart ----

inline constexpr double kColumnMaxWidth = 34;
inline constexpr double kColumnTopRadius = 6;
inline constexpr double kColumnBottomRadius = 2;

struct ColumnLayout {
    QRectF plot;
    ValueScale scale;
    // One per value: the full-height band (hover band and hit area) and the column in it.
    std::vector<QRectF> bands;
    std::vector<QRectF> columns;
    // Under each band, where its category label goes.
    std::vector<QRectF> labels;
    std::optional<double> averageY;
};

// `axisWidth`: room for the value labels left of the plot; `labelHeight`: room for the category labels
// under it. Plot margins: top 18, right 8.
ColumnLayout layoutColumns(const QSizeF& size, const std::vector<double>& values,
                           std::optional<double> average, double axisWidth, double labelHeight);

// A column with rounded top corners and slightly rounded bottom ones; radii shrink for short columns.
QPainterPath columnPath(const QRectF& column, double topRadius = kColumnTopRadius,
                        double bottomRadius = kColumnBottomRadius);

// ---- line chart ----

struct LineLayout {
    QRectF plot;
    ValueScale scale;
    std::vector<double> xs;
    // Per series, one point per value.
    std::vector<std::vector<QPointF>> points;
    // One per point: from half-way to the previous point to half-way to the next, plot and labels high.
    std::vector<QRectF> bands;
    std::vector<QRectF> labels;
    // The legend's row under the labels.
    QRectF legend;
};

// All series have `pointCount` values. Plot margins: top 18, right 12; points are inset `pointInset` from
// the plot's sides so that a grown dot stays inside.
LineLayout layoutLines(const QSizeF& size, const std::vector<std::vector<double>>& series, double axisWidth,
                       double labelHeight, double legendHeight, double pointInset = 10);

// One cubic Bézier piece from the previous point to `end`.
struct CubicSegment {
    QPointF c1;
    QPointF c2;
    QPointF end;
};
// A monotone cubic through the points (Fritsch–Carlson tangents): between two points the curve stays
// within their two values, so it never shows a peak or dip the data does not have. x must increase.
std::vector<CubicSegment> monotoneSegments(const std::vector<QPointF>& points);
QPainterPath monotonePath(const std::vector<QPointF>& points);

// ---- horizontal bar chart ----

inline constexpr double kBarRadius = 6;
inline constexpr double kBarMaxThickness = 24;

struct BarLayout {
    QRectF plot;
    ValueScale scale;
    // One per value: the row (hover band and hit area), the bar, the name left of the plot, the value label
    // right of the bar.
    std::vector<QRectF> rows;
    std::vector<QRectF> bars;
    std::vector<QRectF> names;
    std::vector<QRectF> valueLabels;
};

// `nameWidth`: the column of category names (at least 35); `valueLabelWidth`: room right of the longest bar
// (at least 55). Plot margin: top 18.
BarLayout layoutBars(const QSizeF& size, const std::vector<double>& values, double nameWidth,
                     double valueLabelWidth);

// A bar with its right-hand corners rounded.
QPainterPath barPath(const QRectF& bar, double radius = kBarRadius);

} // namespace calmora::ui::charts
