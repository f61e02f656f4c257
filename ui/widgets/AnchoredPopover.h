// An in-window popover: a transparent overlay (for a dialog layer) holding one card placed under an anchor
// widget, its right edge on the anchor's. A press outside the card or Escape closes it; focus moves into the
// card on opening, Tab stays inside, and focus returns to where it was when it closes. Unlike a modal frame
// it does not dim the page: it belongs to one button, not to the window.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/widgets/ParentFillingOverlay.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class AnchoredPopover : public ParentFillingOverlay {
    Q_OBJECT

  public:
    // `content` becomes the card; the overlay covers `parent` and follows its size.
    AnchoredPopover(QWidget* content, QWidget* parent);

    QWidget* content() const { return content_; }

    void openBelow(QWidget* anchor);
    // What an outside press and Escape do.
    void dismiss();

  signals:
    void dismissed();

  protected:
    void parentResized() override { place(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void place();

    QWidget* content_;
    QPointer<QWidget> anchor_;
};

} // namespace calmora::ui
