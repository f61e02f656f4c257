// Placement, outside presses and focus handling of the anchored popover.
#include "ui/planner/AnchoredPopover.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/widgets/DialogLayer.h"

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
    // No backdrop sets the card apart from the page, so a shadow does.
    auto* shadow = new QGraphicsDropShadowEffect(content_);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(20, 30, 25, 50));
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

QList<QWidget*> AnchoredPopover::focusChain() const {
    QList<QWidget*> chain;
    for (QWidget* w = content_->nextInFocusChain(); w && w != content_; w = w->nextInFocusChain()) {
        if (!content_->isAncestorOf(w))
            continue;
        if (w->isVisibleTo(content_) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !chain.contains(w))
            chain << w;
        if (chain.size() > 200)
            break;
    }
    return chain;
}

bool AnchoredPopover::focusNextPrevChild(bool next) {
    // Tab cycles through the card: the popover stays open until it is dismissed.
    const QList<QWidget*> chain = focusChain();
    if (chain.isEmpty())
        return true;
    const int at = static_cast<int>(chain.indexOf(focusWidget()));
    const int count = static_cast<int>(chain.size());
    const int to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace calmora::ui
