// The round colour choice (see ColorSwatch.h).
#include "ui/widgets/ColorSwatch.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Being checkable and auto-exclusive, checking one swatch unchecks its siblings under the same
// parent. The size is fixed at the 36×36 sizeHint.
ColorSwatch::ColorSwatch(const QColor& colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setCheckable(true);
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // WA_Hover makes the widget repaint when the mouse enters or leaves, which the hover shade in
    // paintEvent needs.
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

void ColorSwatch::keyPressEvent(QKeyEvent* event) {
    // Enter chooses as Space does; the arrow keys are QAbstractButton's own for auto-exclusive buttons.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isChecked()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is inset by 1.5 so the 2 px pen stays inside the widget. On 36 px that leaves a 33
    // px circle.
    const QRectF outer = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    if (isChecked() || hasFocus()) {
        // The ring is ink when the swatch is chosen and accent when it only has focus.
        painter.setPen(QPen(isChecked() ? theme::kInk : theme::kAccent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(outer);
    }
    painter.setPen(Qt::NoPen);
    // An unchosen swatch under the mouse is filled 8% darker, since darker(108) divides its value
    // by 1.08.
    painter.setBrush(underMouse() && !isChecked() ? colour_.darker(108) : colour_);
    // The fill sits 4.5 px inside the ring, so on 36 px the coloured disc is 24 px across.
    painter.drawEllipse(outer.adjusted(4.5, 4.5, -4.5, -4.5));
    // A swatch that is both chosen and focused gets a dotted accent ring 1 px outside the ink
    // ring, so both states show at once.
    if (isChecked() && hasFocus()) {
        painter.setPen(QPen(theme::kAccent, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(outer.adjusted(-1, -1, 1, 1));
    }
}

} // namespace calmora::ui
