// The coloured dot (see ColourDot.h).
#include "ui/widgets/ColourDot.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/domain_names.h"

namespace calmora::ui {

ColourDot::ColourDot(int diameter, QWidget* parent) : QWidget(parent) {
    // The widget is a fixed square of the given diameter, so the rounded rect in paintEvent is a
    // circle.
    setFixedSize(diameter, diameter);
}

void ColourDot::setColour(const QColor& colour) {
    // Setting the same colour again causes no repaint.
    if (colour == colour_)
        return;
    colour_ = colour;
    update();
}

void ColourDot::paintEvent(QPaintEvent*) {
    // A default QColor is invalid, so the dot stays blank until setColour gives it a valid colour.
    if (!colour_.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    const qreal radius = width() / 2.0;
    // A corner radius of half the width turns the square into a disc. For example, a 10 px dot
    // uses radius 5.
    disc.addRoundedRect(QRectF(rect()), radius, radius);
    p.fillPath(disc, colour_);
}

} // namespace calmora::ui
