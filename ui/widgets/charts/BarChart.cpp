// The horizontal bar chart (see BarChart.h).
#include "ui/widgets/charts/BarChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/chart_painting.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

QFont nameFont() {
    return textFont(12);
}

} // namespace

BarChart::BarChart(QWidget* parent) : ChartView(parent) {}

void BarChart::setBars(std::vector<Bar> bars) {
    bars_ = std::move(bars);
    // Tooltips are handed on in bar order, so ChartView's item i is bar i everywhere. setTooltips
    // then triggers relayout and repaint through invalidate.
    std::vector<QStringList> tooltips;
    for (const auto& b : bars_)
        tooltips.push_back(b.tooltip);
    setTooltips(std::move(tooltips));
}

void BarChart::relayout() {
    std::vector<double> values;
    const QFontMetricsF names(nameFont());
    const QFontMetricsF labels(axisFont());
    // The name and label columns take the widest text over all bars, rounded up, plus 10 px. A
    // widest name of 57.3 px gives a 68 px name column.
    double nameWidth = 0;
    double labelWidth = 0;
    for (const auto& b : bars_) {
        values.push_back(b.value);
        nameWidth = std::max(nameWidth, names.horizontalAdvance(b.name));
        labelWidth = std::max(labelWidth, labels.horizontalAdvance(b.valueLabel));
    }
    layout_ = layoutBars(QSizeF(size()), values, std::ceil(nameWidth) + 10, std::ceil(labelWidth) + 10);
}

QRectF BarChart::itemArea(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.rows.size()))
        return {};
    return layout_.rows[static_cast<std::size_t>(index)];
}

QRectF BarChart::activeArea(int index) const {
    return itemArea(index);
}

QPointF BarChart::tooltipAnchor(int index) const {
    // ChartView asks for an anchor only for an item that has tooltip lines. The anchor is the end
    // of the label's text rather than its box, kept at least 4 px inside the right edge, at the
    // height of the bar's centre.
    const QRectF& bar = layout_.bars[static_cast<std::size_t>(index)];
    const QRectF& label = layout_.valueLabels[static_cast<std::size_t>(index)];
    const double labelWidth =
        QFontMetricsF(axisFont()).horizontalAdvance(bars_[static_cast<std::size_t>(index)].valueLabel);
    return QPointF(std::min(label.left() + labelWidth, double(width()) - 4), bar.center().y());
}

void BarChart::paintRow(QPainter& p, std::size_t i) const {
    const Bar& b = bars_[i];
    p.setFont(nameFont());
    p.setPen(theme::kMuted);
    const QFontMetricsF names(p.font());
    // The name is cut with an ellipsis to its column's width and aligned right, against its bar.
    p.drawText(layout_.names[i], Qt::AlignRight | Qt::AlignVCenter,
               names.elidedText(b.name, Qt::ElideRight, layout_.names[i].width()));
    p.setPen(Qt::NoPen);
    p.setBrush(b.colour);
    p.drawPath(barPath(layout_.bars[i]));
    p.setFont(axisFont());
    p.setPen(theme::kMuted);
    p.drawText(layout_.valueLabels[i], Qt::AlignLeft | Qt::AlignVCenter, b.valueLabel);
}

void BarChart::paintBase(QPainter& p) {
    for (std::size_t i = 0; i < bars_.size(); ++i)
        paintRow(p, i);
}

void BarChart::paintActive(QPainter& p, int index) {
    const auto i = static_cast<std::size_t>(index);
    // The row is clipped so the band and the redrawn row stay inside it. The band spans the plot
    // plus 4 px on each side and is inset 2 px at top and bottom. The row is drawn again because
    // the band covers its cached picture.
    const QRectF row = layout_.rows[i];
    p.save();
    p.setClipRect(row);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::kChartHoverBand);
    p.drawRoundedRect(
        QRectF(layout_.plot.left() - 4, row.top() + 2, layout_.plot.width() + 8, row.height() - 4), 6, 6);
    paintRow(p, i);
    p.restore();
}

} // namespace calmora::ui::charts
