// The pulsing dot (see PulseDot.h).
#include "ui/widgets/PulseDot.h"

#include <QPainter>
#include <QVariantAnimation>

#include "ui/domain_names.h"

namespace calmora::ui {

// Over 1800 ms the value rises from 0 to 1 at the midpoint and falls back to 0, looping for as
// long as it runs. Each new value only requests a repaint, because paintEvent reads the current
// value itself.
PulseDot::PulseDot(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setFixedSize(14, 14);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    pulse_ = new QVariantAnimation(this);
    pulse_->setStartValue(0.0);
    pulse_->setKeyValueAt(0.5, 1.0);
    pulse_->setEndValue(0.0);
    pulse_->setDuration(1800);
    pulse_->setLoopCount(-1);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void PulseDot::setActive(bool active) {
    active_ = active;
    sync();
}

void PulseDot::setReducedMotion(bool reduced) {
    reducedMotion_ = reduced;
    sync();
}

bool PulseDot::pulsing() const {
    return pulse_->state() == QAbstractAnimation::Running;
}

void PulseDot::sync() {
    // Every setter and the show and hide events come through here, so the animation runs only
    // while all three conditions hold.
    const bool animate = active_ && !reducedMotion_ && isVisible();
    if (animate && !pulsing())
        pulse_->start();
    else if (!animate && pulsing())
        pulse_->stop();
    update();
}

void PulseDot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sync();
}

void PulseDot::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    sync();
}

void PulseDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stopped dot paints with glow 0, giving a halo of radius 5 at alpha 0.15. At the peak, glow
    // 1 gives radius 7 at alpha 0.40, which just fits the 14-pixel square around its centre.
    const qreal glow = pulsing() ? pulse_->currentValue().toReal() : 0.0;
    const QPointF centre = QRectF(rect()).center();
    QColor halo = colour_;
    halo.setAlphaF(0.15 + 0.25 * glow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, 5 + 2 * glow, 5 + 2 * glow);
    painter.setBrush(colour_);
    painter.drawEllipse(centre, 3.5, 3.5);
}

} // namespace calmora::ui
