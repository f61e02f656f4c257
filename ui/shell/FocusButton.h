// The global focus button of the top bar: idle (play, "Start focus"), running (a live dot, "Focus in
// progress" and the elapsed time) or pending (clock, "Finish previous record"). Carries the guide target
// "start-focus" in its dynamic property "guideTarget".
#pragma once

#include <QAbstractButton>

#include "ui/shell/shell_types.h"

class QVariantAnimation;

namespace calmora::ui {

class Localization;

class FocusButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit FocusButton(const Localization& localization, QWidget* parent = nullptr);

    void setStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    FocusButtonState status() const { return state_; }
    // Reduced motion keeps the dot still.
    void setReducedMotion(bool reduced);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void refresh();
    QString label() const;
    QString figure() const;

    const Localization& loc_;
    FocusButtonState state_ = FocusButtonState::Idle;
    qint64 elapsed_ = 0;
    bool hovered_ = false;
    bool reducedMotion_ = false;
    QVariantAnimation* pulse_;
};

} // namespace calmora::ui
