// The line chart (see LineChart.h).
#include "ui/widgets/charts/LineChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/chart_painting.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

// Height of the legend row; layoutLines only gets it when there is at least one series, so a chart
// without series keeps no empty strip under its labels.
constexpr double kLegendHeight = 26;
// Length of the line sample in front of each legend name; paintLegend counts it in every entry's
// width.
constexpr double kLegendMarker = 16;

} // namespace

LineChart::LineChart(QWidget* parent) : ChartView(parent) {}

void LineChart::setData(Data data) {
    data_ = std::move(data);
    // paintBase uses labelInterval as a modulus, so it is raised to at least 1 here; 0 or a
    // negative value would not be usable.
    data_.labelInterval = std::max(1, data_.labelInterval);
    auto tooltips = data_.tooltips;
    // Tooltips are padded with empty lists or cut to the label count, so the base view gets
    // exactly one per point.
    tooltips.resize(data_.labels.size());
    setTooltips(std::move(tooltips));
}

void LineChart::relayout() {
    std::vector<std::vector<double>> values;
    double maxValue = 0;
    for (const auto& s : data_.series) {
        auto v = s.values;
        // Each series is padded with zeros or cut to the label count, so every series has one
        // value per label, as layoutLines expects. Only the kept values count towards maxValue.
        v.resize(data_.labels.size(), 0);
        for (double x : v)
            maxValue = std::max(maxValue, x);
        values.push_back(std::move(v));
    }
    const double labelHeight = std::ceil(QFontMetricsF(axisFont()).height());
    // The first and last points stand far enough in for their grown dots and their centred labels.
    double inset = 0;
    for (const auto& s : data_.series)
        inset = std::max(inset, s.activeDotRadius + 3);
    for (const auto& label : {data_.labels.empty() ? QString() : data_.labels.front(),
                              data_.labels.empty() ? QString() : data_.labels.back()})
        inset = std::max(inset, QFontMetricsF(axisFont()).horizontalAdvance(label) / 2 + 2);
    // The axis width is measured on the tick labels of the default five-tick scale for the largest
    // value.
    layout_ = layoutLines(QSizeF(size()), values, valueAxisWidth(niceScale(maxValue)), labelHeight,
                          data_.series.empty() ? 0 : kLegendHeight, inset);
}

QPointF LineChart::pointPosition(int series, int index) const {
    // An out-of-range series or index gives a default QPointF instead of reading past the vectors.
    if (series < 0 || series >= static_cast<int>(layout_.points.size()))
        return {};
    const auto& points = layout_.points[static_cast<std::size_t>(series)];
    if (index < 0 || index >= static_cast<int>(points.size()))
        return {};
    return points[static_cast<std::size_t>(index)];
}

QRectF LineChart::itemArea(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.bands.size()))
        return {};
    return layout_.bands[static_cast<std::size_t>(index)];
}

QRectF LineChart::activeArea(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.xs.size()))
        return {};
    // The strip must hold the largest active dot plus its 2-pixel white border, and 1 more pixel
    // on each side. Example: activeDotRadius 5 gives radius 7 and a strip 16 wide, reaching 8
    // above and below the plot. paintActive clips its redrawn lines to this strip.
    double radius = 0;
    for (const auto& s : data_.series)
        radius = std::max(radius, s.activeDotRadius + 2);
    const double x = layout_.xs[static_cast<std::size_t>(index)];
    return QRectF(x - radius - 1, layout_.plot.top() - radius - 1, 2 * radius + 2,
                  layout_.plot.height() + 2 * radius + 2);
}

QRectF LineChart::focusArea(int index) const {
    // Bands of the first and last points reach only to the plot's edge, while their labels stand centred
    // on the point: the ring is centred on the point too, around its dots and its label.
    const QRectF band = itemArea(index);
    // Bands, xs and labels have one entry per point, so a non-empty band also guards the two
    // lookups below.
    if (band.isEmpty())
        return {};
    const double x = layout_.xs[static_cast<std::size_t>(index)];
    const double label =
        QFontMetricsF(axisFont()).horizontalAdvance(data_.labels[static_cast<std::size_t>(index)]);
    // The half-width is half the label plus 6, but never less than 12. Example: a 30-pixel label
    // gives 21, a 10-pixel one gives 12.
    const double half = std::max(label / 2 + 6, 12.0);
    // The ring starts 6 pixels above the band and ends 2 below it.
    return QRectF(x - half, band.top() - 6, 2 * half, band.height() + 8);
}

QPointF LineChart::tooltipAnchor(int index) const {
    // The index must be a valid point index; nothing here checks its range.
    const double x = layout_.xs[static_cast<std::size_t>(index)];
    double y = layout_.plot.center().y();
    // The anchor sits at the first series' point, or at the plot's vertical centre when there are
    // no series.
    if (!layout_.points.empty())
        y = layout_.points.front()[static_cast<std::size_t>(index)].y();
    return QPointF(x, y);
}

QPen LineChart::linePen(const Series& s) const {
    QPen pen = s.dashed ? dashedPen(s.colour, s.width, 5, 4) : QPen(s.colour, s.width);
    // Round caps would add half a pen width to each end of every dash and eat into the gaps, so
    // dashed lines get flat caps.
    pen.setCapStyle(s.dashed ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void LineChart::paintBase(QPainter& p) {
    // Grid lines and tick labels come first, so the lines are painted over them.
    paintValueAxis(p, layout_.scale, layout_.plot);
    p.setFont(axisFont());
    p.setPen(theme::kChartAxisText);
    const QFontMetricsF fm(p.font());
    for (std::size_t i = 0; i < data_.labels.size(); ++i) {
        // Only every labelInterval-th label is written, starting at 0. Example: an interval of 3
        // with 7 labels writes indices 0, 3 and 6.
        if (i % static_cast<std::size_t>(data_.labelInterval) != 0)
            continue;
        const QRectF& r = layout_.labels[i];
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(data_.labels[i], Qt::ElideRight, r.width()));
    }
    // Series are painted in order, so a later series lies on top of an earlier one.
    for (std::size_t s = 0; s < data_.series.size(); ++s) {
        const Series& series = data_.series[s];
        p.setPen(linePen(series));
        p.setBrush(Qt::NoBrush);
        p.drawPath(monotonePath(layout_.points[s]));
        // Resting dots: white with a ring of the line's colour.
        p.setPen(QPen(series.colour, std::min(series.width, 2.0)));
        p.setBrush(theme::kSurface);
        for (const QPointF& point : layout_.points[s])
            p.drawEllipse(point, series.dotRadius, series.dotRadius);
    }
    paintLegend(p);
}

void LineChart::paintLegend(QPainter& p) const {
    if (data_.series.empty())
        return;
    const QFontMetricsF fm(axisFont());
    constexpr double gap = 6;
    constexpr double spacing = 18;
    double total = 0;
    for (const auto& s : data_.series)
        total += kLegendMarker + gap + fm.horizontalAdvance(s.name) + spacing;
    // The sum drops the spacing after the last entry, so the whole row is centred. Example: names
    // 40 and 60 wide give 80 + 100 − 18 = 162, starting 81 left of centre.
    total -= spacing;
    double x = layout_.legend.center().x() - total / 2;
    const double y = layout_.legend.center().y() + 2;
    p.setFont(axisFont());
    for (const auto& s : data_.series) {
        p.setPen(linePen(s));
        p.drawLine(QPointF(x, y), QPointF(x + kLegendMarker, y));
        x += kLegendMarker + gap;
        const double width = fm.horizontalAdvance(s.name);
        p.setPen(theme::kMuted);
        // The extra pixel of width keeps rounding from clipping the last glyph of the name.
        p.drawText(QRectF(x, y - fm.height() / 2, width + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   s.name);
        x += width + spacing;
    }
}

void LineChart::paintActive(QPainter& p, int index) {
    // The index must be valid; there is no range check here.
    const double x = layout_.xs[static_cast<std::size_t>(index)];
    p.setPen(QPen(theme::kChartCursor, 1));
    p.drawLine(QPointF(x, layout_.plot.top()), QPointF(x, layout_.plot.bottom()));
    // The cursor lies under the lines: they are drawn again where it crosses them.
    p.save();
    // Clipping to the cursor strip repaints only the stretch of each line that crosses the cursor;
    // save and restore keep this clip from reaching the dots.
    p.setClipRect(activeArea(index), Qt::IntersectClip);
    p.setBrush(Qt::NoBrush);
    for (std::size_t s = 0; s < data_.series.size(); ++s) {
        p.setPen(linePen(data_.series[s]));
        p.drawPath(monotonePath(layout_.points[s]));
    }
    p.restore();
    for (std::size_t s = 0; s < data_.series.size(); ++s) {
        const Series& series = data_.series[s];
        // Active dots are filled with the series colour and ringed in a 2-pixel surface colour,
        // drawn last so they lie above lines and cursor.
        p.setPen(QPen(theme::kSurface, 2));
        p.setBrush(series.colour);
        p.drawEllipse(layout_.points[s][static_cast<std::size_t>(index)], series.activeDotRadius,
                      series.activeDotRadius);
    }
}

} // namespace calmora::ui::charts
