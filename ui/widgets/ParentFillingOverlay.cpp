// Parent-filling overlay (see the header).
#include "ui/widgets/ParentFillingOverlay.h"

#include <QEvent>

namespace calmora::ui {

ParentFillingOverlay::ParentFillingOverlay(QWidget* parent) : QWidget(parent) {
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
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
