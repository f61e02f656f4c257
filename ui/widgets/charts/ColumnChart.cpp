// The column chart (see ColumnChart.h).
#include "ui/widgets/charts/ColumnChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/chart_painting.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {

// Columns are drawn in the chart focus colour until setColour changes it.
ColumnChart::ColumnChart(QWidget* parent) : ChartView(parent), colour_(theme::kChartFocus) {}

void ColumnChart::setColumns(std::vector<Column> columns, std::optional<double> average) {
    columns_ = std::move(columns);
    // The average is stored before setTooltips, because setTooltips relays out through invalidate
    // and relayout reads average_.
    average_ = average;
    std::vector<QStringList> tooltips;
    for (const auto& c : columns_)
        tooltips.push_back(c.tooltip);
    setTooltips(std::move(tooltips));
}

void ColumnChart::setColour(const QColor& colour) {
    colour_ = colour;
    invalidate();
}

void ColumnChart::relayout() {
    std::vector<double> values;
    for (const auto& c : columns_)
        values.push_back(c.value);
    // The scale's maximum includes the average, so the average line stays inside the plot. Columns
    // of 3 and 5 with an average of 6 scale to 6. With no columns and no average the maximum is 0.
    double maxValue = average_.value_or(0);
    for (double v : values)
        maxValue = std::max(maxValue, v);
    // The label row is one axis-font line high, rounded up to whole pixels.
    const double labelHeight = std::ceil(QFontMetricsF(axisFont()).height());
    layout_ =
        layoutColumns(QSizeF(size()), values, average_, valueAxisWidth(niceScale(maxValue)), labelHeight);
}

QRectF ColumnChart::itemArea(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.bands.size()))
        return {};
    // The band and the label under it.
    const auto i = static_cast<std::size_t>(index);
    // The label belongs to the hit area, so hovering or clicking a label selects its column.
    return layout_.bands[i] | layout_.labels[i];
}

QRectF ColumnChart::activeArea(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.bands.size()))
        return {};
    return layout_.bands[static_cast<std::size_t>(index)];
}

QPointF ColumnChart::tooltipAnchor(int index) const {
    const auto& band = layout_.bands[static_cast<std::size_t>(index)];
    const auto& column = layout_.columns[static_cast<std::size_t>(index)];
    // The anchor is the column's right edge, at the column's top or the band's centre, whichever
    // is higher. A short column thus gets its tooltip at mid-band, not down at its low top.
    return QPointF(band.center().x() + column.width() / 2, std::min(column.top(), band.center().y()));
}

void ColumnChart::paintColumn(QPainter& p, int index) const {
    p.setPen(Qt::NoPen);
    p.setBrush(colour_);
    p.drawPath(columnPath(layout_.columns[static_cast<std::size_t>(index)]));
}

void ColumnChart::paintAverage(QPainter& p) const {
    if (!layout_.averageY)
        return;
    p.setPen(dashedPen(theme::kChartAverage, 1, 3, 4));
    // Rounding and adding 0.5 puts the 1 px line on a pixel's centre, so it is drawn sharp.
    const double y = std::round(*layout_.averageY) + 0.5;
    p.drawLine(QPointF(layout_.plot.left(), y), QPointF(layout_.plot.right(), y));
}

void ColumnChart::paintBase(QPainter& p) {
    paintValueAxis(p, layout_.scale, layout_.plot);
    // Paint order matters: axis, then the columns, then the average line over them, then the
    // labels.
    for (int i = 0; i < static_cast<int>(columns_.size()); ++i)
        paintColumn(p, i);
    paintAverage(p);
    p.setFont(axisFont());
    p.setPen(theme::kChartAxisText);
    const QFontMetricsF fm(p.font());
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const QRectF& r = layout_.labels[i];
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(columns_[i].label, Qt::ElideRight, r.width()));
    }
}

void ColumnChart::paintActive(QPainter& p, int index) {
    const QRectF band = layout_.bands[static_cast<std::size_t>(index)];
    p.save();
    // Clipped to the band. The band's fill covers the cached column and average line, so both are
    // drawn again on top.
    p.setClipRect(band);
    p.fillRect(band, theme::kChartHoverBand);
    paintColumn(p, index);
    paintAverage(p);
    p.restore();
}

} // namespace calmora::ui::charts
