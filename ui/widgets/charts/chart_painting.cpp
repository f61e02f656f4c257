// Shared chart painting (see chart_painting.h).
#include "ui/widgets/charts/chart_painting.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/chart_geometry.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {

QFont axisFont() {
    return textFont(11);
}

QString tickText(double value) {
    // std::llround rounds halves away from zero; ticks are whole steps, so this normally reads
    // them exactly.
    return QString::number(static_cast<qlonglong>(std::llround(value)));
}

double valueAxisWidth(const ValueScale& scale) {
    const QFontMetricsF fm(axisFont());
    double width = 0;
    for (double tick : scale.ticks)
        width = std::max(width, fm.horizontalAdvance(tickText(tick)));
    // The extra 8 pixels match the gap paintValueAxis leaves between the labels and the plot.
    return std::ceil(width) + 8;
}

void paintValueAxis(QPainter& p, const ValueScale& scale, const QRectF& plot) {
    p.save();
    // Without antialiasing, a rounded y plus 0.5 puts each 1-pixel grid line on one pixel row.
    // save and restore bring back the hint, pen and font.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(theme::kChartGrid, 1));
    for (double tick : scale.ticks) {
        const double y = std::round(scale.yOf(tick, plot));
        p.drawLine(QPointF(plot.left(), y + 0.5), QPointF(plot.right(), y + 0.5));
    }
    p.setFont(axisFont());
    p.setPen(theme::kChartAxisText);
    const double height = QFontMetricsF(p.font()).height();
    for (double tick : scale.ticks) {
        const double y = scale.yOf(tick, plot);
        // The label box runs from x = 0 to 8 pixels left of the plot and is centred on the
        // unrounded tick y.
        p.drawText(QRectF(0, y - height / 2, plot.left() - 8, height), Qt::AlignRight | Qt::AlignVCenter,
                   tickText(tick));
    }
    p.restore();
}

QPen dashedPen(const QColor& colour, double width, double dash, double gap) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    // Qt counts dashes in pen widths, so the pixel lengths are divided by the width. Example:
    // width 2 with dash 5 and gap 4 gives {2.5, 2}.
    pen.setDashPattern({dash / width, gap / width});
    return pen;
}

} // namespace calmora::ui::charts
