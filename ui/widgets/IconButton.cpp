// Painting of the round icon button: surface, hover and press tints, and a focus ring for the keyboard.
#include "ui/widgets/IconButton.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/accessible_role.h"

#include "ui/domain_names.h"

namespace calmora::ui {

IconButton::IconButton(IconKind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Qt tracks the pointer and repaints on entering and leaving; paintEvent reads underMouse().
    setAttribute(Qt::WA_Hover);
    setFixedSize(diameter_, diameter_);
    // Its tooltip is its name; read once.
    setAccessibleButtonRole(this, QAccessible::Button);
}

void IconButton::setLabel(const QString& label) {
    setAccessibleName(label);
    setToolTip(label);
}

void IconButton::setKind(IconKind kind) {
    kind_ = kind;
    update();
}

void IconButton::setDiameter(int diameter) {
    diameter_ = diameter;
    setFixedSize(diameter_, diameter_);
}

void IconButton::setIconSize(int size) {
    iconSize_ = size;
    update();
}

void IconButton::setFilled(bool filled) {
    filled_ = filled;
    update();
}

QSize IconButton::sizeHint() const {
    return {diameter_, diameter_};
}

void IconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = filled_ ? theme::kSurface : QColor(Qt::transparent);
    if (isDown() || isChecked())
        fill = theme::kAccentSoft;
    else if (underMouse())
        fill = theme::kSurfaceMuted;
    painter.setBrush(fill);
    painter.setPen(filled_ ? QPen(theme::kBorder, 1) : Qt::NoPen);
    painter.drawEllipse(circle);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::kAccent, 2));
        painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QColor ink = isEnabled() ? theme::kInk : theme::kFaint;
    const QRectF iconRect((width() - iconSize_) / 2.0, (height() - iconSize_) / 2.0, iconSize_, iconSize_);
    paintIcon(painter, kind_, iconRect, ink);
}

} // namespace calmora::ui
