// Parent-filling overlay (see the header).
#include "ui/widgets/ParentFillingOverlay.h"

#include <QApplication>
#include <QEvent>

#include "ui/widgets/DialogLayer.h"

#include "ui/domain_names.h"

namespace calmora::ui {

ParentFillingOverlay::ParentFillingOverlay(QWidget* parent) : QWidget(parent) {
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

void ParentFillingOverlay::showOverlay() {
    if (!isVisible()) {
        QWidget* current = window() ? window()->focusWidget() : nullptr;
        if (!current)
            current = QApplication::focusWidget();
        // Focus that is already inside (a reopened overlay) has nowhere better to go back to.
        returnFocus_ = (current && !isAncestorOf(current)) ? current : nullptr;
    }
    setGeometry(parentWidget()->rect());
    show();
    if (!qobject_cast<DialogLayer*>(parentWidget()))
        raise();
}

void ParentFillingOverlay::hideOverlay(Qt::FocusReason reason) {
    // The focus goes back before the overlay hides: hiding the widget that holds it would first hand it on
    // to the next in the window's chain (the sidebar), and a screen reader would read that out.
    if (returnFocus_ && returnFocus_->isVisible() && returnFocus_->isEnabled())
        returnFocus_->setFocus(reason);
    hide();
    returnFocus_ = nullptr;
}

QList<QWidget*> ParentFillingOverlay::focusChain() const {
    const QWidget* scope = focusScope_ ? focusScope_.data() : this;
    // The window's focus chain is a ring that holds every widget once, so one turn ends back at the scope.
    QList<QWidget*> chain;
    for (QWidget* w = scope->nextInFocusChain(); w && w != scope; w = w->nextInFocusChain()) {
        // A widget with a focus proxy (the text field inside a date or spin box) hands its focus to the
        // proxy, which is in the chain itself: counting both would keep Tab on the same box.
        if (scope->isAncestorOf(w) && w->isVisibleTo(scope) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            chain << w;
    }
    return chain;
}

bool ParentFillingOverlay::focusNextPrevChild(bool next) {
    const QList<QWidget*> chain = focusChain();
    if (chain.isEmpty())
        return true;
    const int at = static_cast<int>(chain.indexOf(focusWidget()));
    const int count = static_cast<int>(chain.size());
    const int to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ParentFillingOverlay::event(QEvent* event) {
    if (event->type() == QEvent::ParentAboutToChange && parentWidget()) {
        parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange && parentWidget()) {
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
        parentResized();
    }
    return QWidget::event(event);
}

bool ParentFillingOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        parentResized();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace calmora::ui
