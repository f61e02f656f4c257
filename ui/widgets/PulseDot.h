// A small dot that pulses softly (every 1.8 seconds, like the focus button's) while it is active, can be
// seen and the system does not ask for reduced motion; otherwise it stands still. The weekly energy card's
// dot is active while a focus session runs, so an idle program runs no animation.
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

#include "ui/domain_names.h"

namespace calmora::ui {

class PulseDot : public QWidget {
    Q_OBJECT

  public:
    PulseDot(const QColor& colour, QWidget* parent = nullptr);

    void setActive(bool active);
    void setReducedMotion(bool reduced);
    bool pulsing() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void sync();

    QColor colour_;
    bool active_ = false;
    bool reducedMotion_ = false;
    QVariantAnimation* pulse_;
};

} // namespace calmora::ui
