// An overlay that always covers its whole parent: the base of in-window dialogs and popovers.
// Such a widget is often built before the dialog layer it ends up in exists and is moved there
// later, so it follows whichever parent it has now, not the one it was built over. While it is open,
// Tab and Shift+Tab cycle through the controls of its focus scope (the card) and never reach the page
// behind it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

class ParentFillingOverlay : public QWidget {
    Q_OBJECT
  public:
    explicit ParentFillingOverlay(QWidget* parent = nullptr);

  protected:
    // Shows the overlay over its whole parent, remembering where the focus was. Inside a dialog layer the
    // stacking order is the layer's; elsewhere the overlay comes to the front.
    void showOverlay();
    // Hides it and gives the focus back to where it was when the overlay opened.
    void hideOverlay(Qt::FocusReason reason);

    // Called after the overlay took its parent's new size.
    virtual void parentResized() {}

    // The widget whose controls Tab cycles through; the overlay itself unless set.
    void setFocusScope(QWidget* scope) { focusScope_ = scope; }
    // The controls of the focus scope that Tab reaches, in the window's focus order.
    QList<QWidget*> focusChain() const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    QPointer<QWidget> returnFocus_;
    QPointer<QWidget> focusScope_;
};

} // namespace calmora::ui
