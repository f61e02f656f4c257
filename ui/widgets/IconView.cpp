// Icon painting for headings and cards.
#include "ui/widgets/IconView.h"

#include <QPainter>

#include "ui/domain_names.h"

namespace calmora::ui {

// The tone is fixed for the box's lifetime; it chooses the style property, the icon colour and
// whether showing the box raises an accessibility alert.
IconView::IconView(IconKind kind, int size, const QColor& colour, QWidget* parent)
    : QWidget(parent), kind_(kind), size_(size), colour_(colour) {
    // Decoration only: the text beside it says the same.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Sets the fixed size straight away, so layouts know the icon's size before any disc is added.
    updateSize();
}

void IconView::setKind(IconKind kind) {
    // An unchanged kind returns early and skips the repaint.
    if (kind == kind_)
        return;
    kind_ = kind;
    update();
}

void IconView::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void IconView::setDisc(const QColor& colour, int padding) {
    disc_ = colour;
    padding_ = padding;
    // Padding is added on both sides, so the widget grows: an 18-pixel icon with padding 9 becomes
    // 36 by 36 pixels.
    updateSize();
    update();
}

void IconView::updateSize() {
    setFixedSize(size_ + 2 * padding_, size_ + 2 * padding_);
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A default QColor is invalid, so no disc is drawn until setDisc supplies one; when drawn, the
    // disc fills the whole widget.
    if (disc_.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc_);
        painter.drawEllipse(rect());
    }
    paintIcon(painter, kind_, QRectF(padding_, padding_, size_, size_), colour_);
}

} // namespace calmora::ui
