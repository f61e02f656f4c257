// The planner's modal frame: an overlay inside the window that dims what lies behind it and shows a card
// with an optional icon, a title, an optional text, the dialog's own content, its buttons and a close
// button. A press on the backdrop, the close button or Escape dismisses it. Focus moves into the card on
// opening, Tab stays inside it, and focus returns to where it was when the frame closes.
#pragma once

#include <optional>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "ui/widgets/ParentFillingOverlay.h"

#include "ui/widgets/icons.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class IconView;

class ModalFrame : public ParentFillingOverlay {
    Q_OBJECT

  public:
    // The frame covers its parent (usually the DialogLayer) and follows its size.
    explicit ModalFrame(QWidget* parent);

    void setIcon(std::optional<IconKind> icon);
    // The icon's colour and the tint of the disc behind it (the accent and its soft tint unless set).
    void setIconColours(const QColor& icon, const QColor& disc);
    void setTitle(const QString& title);
    void setDescription(const QString& text);
    void setCloseLabel(const QString& label);
    void setCardWidth(int width);
    // Dialogs that must not vanish on a stray key turn this off.
    void setEscapeCloses(bool closes) { escapeCloses_ = closes; }

    QVBoxLayout* bodyLayout() const { return body_; }
    QHBoxLayout* buttonLayout() const { return buttons_; }
    QWidget* card() const { return card_; }
    IconButton* closeButton() const { return close_; }

    // Shows the frame and focuses `focusTarget`, or the first control of the card.
    void open(QWidget* focusTarget = nullptr);
    // Hides the frame (a confirmed dialog) and gives the focus back; emits closed but not dismissed.
    void finish();
    // What the backdrop, the close button and Escape do.
    void dismiss();

  signals:
    void dismissed();
    void closed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void hideAndRestoreFocus();

    QWidget* card_;
    IconView* icon_;
    QLabel* title_;
    QLabel* description_;
    IconButton* close_;
    QVBoxLayout* body_;
    QHBoxLayout* buttons_;
    bool escapeCloses_ = true;
    // The card's shadow for its current size, painted with the backdrop (see paintEvent).
    QPixmap shadow_;
};

} // namespace calmora::ui
