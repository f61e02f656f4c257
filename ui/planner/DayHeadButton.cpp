// A day head of the week grid (see DayHeadButton.h).
#include "ui/planner/DayHeadButton.h"

#include <QPainter>

#include "ui/widgets/Theme.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// StrongFocus lets both Tab and a click give the head focus, and focus draws the same rounded fill
// as hovering does.
DayHeadButton::DayHeadButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Qt tracks the pointer and repaints on entering and leaving; paintEvent reads underMouse().
    setAttribute(Qt::WA_Hover);
}

// Only stores the values and schedules a repaint. Nothing here checks that dayOfMonth is a real
// day, so paintEvent prints whatever number it is given.
void DayHeadButton::setDay(const QString& weekday, int dayOfMonth, bool today) {
    weekday_ = weekday;
    day_ = dayOfMonth;
    today_ = today;
    update();
}

void DayHeadButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // The fill shows while the pointer is over the head or it has focus. The accent outline is
    // added only when showsFocusRing says so, so a head focused by a click gets the fill without
    // the ring.
    if (underMouse() || hasFocus()) {
        p.setPen(showsFocusRing(this) ? QPen(theme::kAccent, 1.5) : Qt::NoPen);
        p.setBrush(theme::kSurfaceHover);
        p.drawRoundedRect(r.adjusted(4, 3, -4, -3), 10, 10);
    }
    p.setFont(sizedFont(11));
    p.setPen(theme::kMuted);
    p.drawText(QRectF(0, 6, r.width(), 16), Qt::AlignCenter, weekday_);
    // A 26-pixel square, centred across the width and starting just below the weekday line (6 to
    // 22). A width of 100 puts it at x 37 to 63. Today's filled circle is drawn in this square.
    const QRectF number(r.width() / 2 - 13, 24, 26, 26);
    if (today_) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kAccent);
        p.drawEllipse(number);
        p.setPen(theme::kOnAccent);
    } else {
        p.setPen(theme::kInk);
    }
    p.setFont(sizedFont(15, QFont::DemiBold));
    p.drawText(number, Qt::AlignCenter, QString::number(day_));
}

} // namespace calmora::ui
