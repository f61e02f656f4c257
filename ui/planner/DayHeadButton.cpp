// A day head of the week grid (see DayHeadButton.h).
#include "ui/planner/DayHeadButton.h"

#include <QPainter>

#include "ui/planner/week_palette.h"

namespace calmora::ui {

namespace pal = week_palette;

DayHeadButton::DayHeadButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void DayHeadButton::setDay(const QString& weekday, int dayOfMonth, bool today) {
    weekday_ = weekday;
    day_ = dayOfMonth;
    today_ = today;
    update();
}

void DayHeadButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DayHeadButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DayHeadButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    if (hovered_ || hasFocus()) {
        p.setPen(hasFocus() ? QPen(pal::kFocusRing, 1.5) : Qt::NoPen);
        p.setBrush(QColor(0xf4, 0xf1, 0xe8));
        p.drawRoundedRect(r.adjusted(4, 3, -4, -3), 10, 10);
    }
    p.setFont(pal::font(11));
    p.setPen(pal::kMutedText);
    p.drawText(QRectF(0, 6, r.width(), 16), Qt::AlignCenter, weekday_);
    const QRectF number(r.width() / 2 - 13, 24, 26, 26);
    if (today_) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal::kHeadToday);
        p.drawEllipse(number);
        p.setPen(pal::kOnToday);
    } else {
        p.setPen(pal::kPageText);
    }
    p.setFont(pal::font(15, QFont::DemiBold));
    p.drawText(number, Qt::AlignCenter, QString::number(day_));
}

} // namespace calmora::ui
