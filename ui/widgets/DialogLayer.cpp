// Keeps the layer over its host and visible exactly while an overlay is.
#include "ui/widgets/DialogLayer.h"

#include <QChildEvent>
#include <QEvent>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

constexpr const char* kOrderProperty = "dialogOrder";

int orderOf(const QWidget* overlay) {
    return overlay->property(kOrderProperty).toInt();
}

} // namespace

DialogLayer::DialogLayer(QWidget* host) : QWidget(host) {
    setObjectName(QStringLiteral("dialogLayer"));
    setAttribute(Qt::WA_NoSystemBackground);
    host->installEventFilter(this);
    setGeometry(host->rect());
    hide();
}

void DialogLayer::addOverlay(QWidget* overlay, DialogOrder order) {
    const bool visible = overlay->isVisibleTo(overlay->parentWidget());
    overlay->setProperty(kOrderProperty, static_cast<int>(order));
    overlay->setParent(this);
    // Children stack in the order of the list: the new one goes under the first of a higher order.
    overlay->raise();
    for (QObject* child : children()) {
        auto* other = qobject_cast<QWidget*>(child);
        if (other && other != overlay && orderOf(other) > static_cast<int>(order)) {
            overlay->stackUnder(other);
            break;
        }
    }
    overlay->setGeometry(rect());
    overlay->setVisible(visible);
    overlay->installEventFilter(this);
    syncVisibility();
}

void DialogLayer::keepAbove(QWidget* widget) {
    above_.append(widget);
    widget->raise();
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
            raiseLayer();
    } else if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        syncVisibility();
    }
    return QWidget::eventFilter(watched, event);
}

void DialogLayer::syncVisibility() {
    const bool wanted = hasVisibleOverlay();
    if (wanted) {
        setGeometry(parentWidget()->rect());
        raiseLayer();
    }
    setVisible(wanted);
}

void DialogLayer::raiseLayer() {
    raise();
    above_.removeAll(nullptr);
    for (QWidget* widget : above_)
        if (widget->parentWidget() == parentWidget())
            widget->raise();
}

void DialogPlacement::place(QWidget* overlay, DialogOrder order) {
    placed_.emplace_back(overlay, order);
    if (layer_)
        layer_->addOverlay(overlay, order);
}

void DialogPlacement::setLayer(DialogLayer* layer) {
    if (!layer)
        return;
    layer_ = layer;
    for (const auto& [overlay, order] : placed_)
        if (overlay)
            layer->addOverlay(overlay, order);
}

} // namespace calmora::ui
