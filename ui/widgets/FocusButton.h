// The focus button wherever it appears (top bar, weekly energy card, project cards): idle (play, "Start
// focus"), running (a pulsing dot, "Focus in progress" and the elapsed time) or pending (clock, "Finish
// previous record"). The owner names it and gives it a guide target when it has one (the top bar's is
// "start-focus").
#pragma once

#include <QAbstractButton>

class QVariantAnimation;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

enum class FocusButtonState { Idle, Running, Pending };

class FocusButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit FocusButton(const Localization& localization, QWidget* parent = nullptr);

    // A new elapsed time alone (the running timer's tick) repaints only the figure, unless its width changes.
    void setStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    FocusButtonState status() const { return state_; }
    qint64 elapsed() const { return elapsed_; }
    // Reduced motion keeps the dot still.
    void setReducedMotion(bool reduced);
    bool pulsing() const;

    // On a card: as wide as its place, a smaller face, the content centred and the label elided when the
    // place is too narrow. Elsewhere the button is as wide as its content.
    void setFillsWidth(bool fills);
    // What the button starts focus on (a project's name), read after its label: several buttons on a
    // page must not all sound alike.
    void setSubject(const QString& subject);

    // Where the elapsed time is drawn, in the button's coordinates (empty unless running).
    QRect figureRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    QString spokenName(const QString& text) const;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    struct Layout {
        QRectF icon;
        QRectF label;
        QString labelText;
        QRect figure;
    };
    Layout contentLayout() const;
    int contentWidth() const;
    QFont labelFont() const;
    QFont figureFaceFont() const;
    void refresh();
    void syncPulse();
    QString label() const;
    QString figure() const;

    const Localization& loc_;
    FocusButtonState state_ = FocusButtonState::Idle;
    qint64 elapsed_ = 0;
    bool reducedMotion_ = false;
    QString subject_;
    bool fillsWidth_ = false;
    QVariantAnimation* pulse_;
};

} // namespace calmora::ui
