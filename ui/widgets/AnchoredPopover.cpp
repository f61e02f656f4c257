// Placement, outside presses and focus handling of the anchored popover.
#include "ui/widgets/AnchoredPopover.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

constexpr int kGap = 8;
constexpr int kEdge = 8;

} // namespace

AnchoredPopover::AnchoredPopover(QWidget* content, QWidget* parent)
    : ParentFillingOverlay(parent), content_(content) {
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    content_->setParent(this);
    content_->installEventFilter(this);
    setFocusScope(content_);
    // No backdrop sets the card apart from the page, so a shadow does.
    auto* shadow = new QGraphicsDropShadowEffect(content_);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 8);
    shadow->setColor(theme::kShadowLight);
    content_->setGraphicsEffect(shadow);
}

void AnchoredPopover::openBelow(QWidget* anchor) {
    anchor_ = anchor;
    showOverlay();
    content_->show();
    place();
    const QList<QWidget*> chain = focusChain();
    (chain.isEmpty() ? content_ : chain.first())->setFocus(Qt::PopupFocusReason);
}

void AnchoredPopover::dismiss() {
    if (!isVisible())
        return;
    hideOverlay(Qt::PopupFocusReason);
    emit dismissed();
}

void AnchoredPopover::place() {
    if (!isVisible())
        return;
    content_->adjustSize();
    const QSize size = content_->size();
    QPoint corner(width() - kEdge, kEdge);
    if (anchor_ && anchor_->isVisible())
        corner = mapFromGlobal(anchor_->mapToGlobal(QPoint(anchor_->width(), anchor_->height() + kGap)));
    // Kept inside the window, even when the window is narrower than the page behind it.
    const int x =
        std::clamp(corner.x() - size.width(), kEdge, std::max(kEdge, width() - size.width() - kEdge));
    const int y = std::clamp(corner.y(), kEdge, std::max(kEdge, height() - size.height() - kEdge));
    content_->move(x, y);
}

bool AnchoredPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        // A shown or hidden alert changes the card's height; its right edge stays on the anchor.
        place();
    }
    return ParentFillingOverlay::eventFilter(watched, event);
}

void AnchoredPopover::mousePressEvent(QMouseEvent* event) {
    if (!content_->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void AnchoredPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace calmora::ui
