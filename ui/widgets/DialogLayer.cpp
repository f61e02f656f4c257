// Keeps the layer over its host and visible exactly while an overlay is.
#include "ui/widgets/DialogLayer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QEvent>

#include <algorithm>
#include <mutex>

#include "ui/widgets/ModalFrame.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

constexpr const char* kOrderProperty = "dialogOrder";

constexpr const char* kHostProperty = "calmoraDialogHost";

int orderOf(const QWidget* overlay) {
    return overlay->property(kOrderProperty).toInt();
}

// The host as assistive technology reads it: Qt's children of the widget, less those the layer keeps out
// of the tree while a modal card is open. The layer is looked up on every question, so a host whose layer
// went away (a page handing its dialogs to the shell's layer) reads as a plain widget again.
class DialogHostAccessible final : public QAccessibleWidget {
  public:
    explicit DialogHostAccessible(QWidget* host) : QAccessibleWidget(host) {}

    int childCount() const override { return shown().size(); }
    QAccessibleInterface* child(int index) const override { return shown().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return shown().indexOf(const_cast<QAccessibleInterface*>(child));
    }

  private:
    QList<QAccessibleInterface*> shown() const {
        const auto* layer = widget()->findChild<DialogLayer*>(QString(), Qt::FindDirectChildrenOnly);
        QList<QAccessibleInterface*> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child &&
                (!layer || layer->keepsInAccessibleTree(qobject_cast<const QWidget*>(child->object()))))
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface* hostFactory(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->property(kHostProperty).toBool())
        return new DialogHostAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

DialogLayer::DialogLayer(QWidget* host) : QWidget(host) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(hostFactory); });
    host->setProperty(kHostProperty, true);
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

bool DialogLayer::hasVisibleModal() const {
    for (QObject* child : children()) {
        auto* frame = qobject_cast<ModalFrame*>(child);
        if (frame && !frame->isHidden())
            return true;
    }
    return false;
}

bool DialogLayer::keepsInAccessibleTree(const QWidget* child) const {
    if (!modalShown_ || child == this)
        return true;
    return std::any_of(above_.begin(), above_.end(),
                       [child](const QPointer<QWidget>& w) { return w == child; });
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
    if (const bool modal = hasVisibleModal(); modal != modalShown_) {
        modalShown_ = modal;
        // The host's children changed for assistive technology: the page behind went or came back.
        QAccessibleEvent event(parentWidget(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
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
