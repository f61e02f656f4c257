// Parent-filling overlay (see the header).
#include "ui/widgets/ParentFillingOverlay.h"

#include <QApplication>
#include <QEvent>

#include "ui/widgets/DialogLayer.h"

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
    hide();
    if (returnFocus_ && returnFocus_->isVisible() && returnFocus_->isEnabled())
        returnFocus_->setFocus(reason);
    returnFocus_ = nullptr;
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
