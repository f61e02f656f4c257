// Keeps the layer over its host and visible exactly while an overlay is.
#include "ui/widgets/DialogLayer.h"

#include <QChildEvent>
#include <QEvent>

namespace calmora::ui {

DialogLayer::DialogLayer(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("dialogLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    host->installEventFilter(this);
    setGeometry(host->rect());
    hide();
}

void DialogLayer::addOverlay(QWidget* overlay) {
    const bool visible = overlay->isVisibleTo(overlay->parentWidget());
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->setVisible(visible);
    overlay->installEventFilter(this);
    syncVisibility();
}

bool DialogLayer::hasVisibleOverlay() const {
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isHidden())
            return true;
    }
    return false;
}

bool DialogLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A page added to the host later must not end up above the dialogs.
        if (event->type() == QEvent::ChildAdded && isVisible())
            raise();
    } else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        syncVisibility();
    }
    return QWidget::eventFilter(watched, event);
}

void DialogLayer::syncVisibility() {
    const bool wanted = hasVisibleOverlay();
    if (wanted) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(wanted);
}

} // namespace calmora::ui
