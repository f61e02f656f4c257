// Initial badge painting.
#include "ui/shell/InitialBadge.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

InitialBadge::InitialBadge(int diameter, bool interactive, QWidget* parent)
    : QAbstractButton(parent), diameter_(diameter) {
    // Fixed to a square of the diameter, matching the sizeHint in the header.
    setFixedSize(diameter, diameter);
    if (interactive) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    } else {
        setFocusPolicy(Qt::NoFocus);
        // Mouse events pass through a passive badge to the widget beneath it, so it can never be
        // pressed.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void InitialBadge::setInitial(const QString& initial) {
    initial_ = initial;
    // The button's own text is kept equal to the initial as well, while paintEvent draws from
    // initial_.
    setText(initial);
    update();
}

void InitialBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is inset one pixel so its antialiased edge is not clipped by the widget bounds.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDown() ? theme::kAccentHover : theme::kAccent);
    painter.drawEllipse(circle);
    if (showsFocusRing(this)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(theme::kInk, 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
    // The letter's size is 42 % of the diameter, rounded: a 32-px badge uses qRound(13.44) = 13.
    painter.setFont(textFont(qRound(diameter_ * 0.42), QFont::Bold));
    painter.setPen(theme::kOnAccent);
    painter.drawText(rect(), Qt::AlignCenter, initial_);
}

} // namespace calmora::ui
