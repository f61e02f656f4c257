// The round tick (see TickButton.h).
#include "ui/widgets/TickButton.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

TickButton::TickButton(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Fixes the button at its 30 by 30 hint.
    setFixedSize(sizeHint());
}

void TickButton::setLabel(const QString& label) {
    setAccessibleName(label);
    setToolTip(label);
}

void TickButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is inset 3 pixels, leaving room for the focus ring. That ring is drawn at a 0.75
    // inset with a 1.5 pen, so its outer edge meets the widget's edge.
    const QRectF circle = QRectF(rect()).adjusted(3, 3, -3, -3);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(underMouse() ? theme::kAccentHover : theme::kAccent);
        painter.drawEllipse(circle);
        // The check mark is inset a further 4 pixels inside the filled circle and drawn with a 2.4
        // pen.
        paintIcon(painter, IconKind::Check, circle.adjusted(4, 4, -4, -4), theme::kOnAccent, 2.4);
    } else {
        painter.setPen(QPen(underMouse() ? theme::kAccent : theme::kAccentLine, 1.6));
        painter.setBrush(underMouse() ? theme::kAccentSoft : theme::kSurface);
        painter.drawEllipse(circle);
    }
    // Tests hasFocus directly, so the ring shows whenever the button has focus, however it got
    // there.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::kInk, 1.5));
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

} // namespace calmora::ui
