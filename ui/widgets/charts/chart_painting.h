// Painting helpers the three charts share: the axis font, value labels and grid lines of a value scale.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

#include "ui/domain_names.h"

namespace calmora::ui::charts {

struct ValueScale;

QFont axisFont();
// A tick value as the axis writes it: whole numbers without decimals.
QString tickText(double value);
// Width of the widest tick label of the scale, plus the gap to the plot.
double valueAxisWidth(const ValueScale& scale);
// Horizontal grid lines at the ticks across the plot, and the tick labels right-aligned left of it.
void paintValueAxis(QPainter& painter, const ValueScale& scale, const QRectF& plot);
// A dashed pen whose dashes and gaps are given in pixels (Qt counts them in pen widths).
QPen dashedPen(const QColor& colour, double width, double dash, double gap);

} // namespace calmora::ui::charts
