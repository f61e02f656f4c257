// Overlay geometry, backdrop, focus handling and the dismiss paths of the modal frame.
#include "ui/widgets/ModalFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/IconButton.h"
#include "ui/widgets/IconView.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {

ModalFrame::ModalFrame(QWidget* parent) : ParentFillingOverlay(parent) {
    setObjectName(QStringLiteral("modalFrame"));
    setAttribute(Qt::WA_NoSystemBackground);
    hide();

    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("modalCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    // Read as a dialog with its title and text, so a screen reader says where the focus went.
    setAccessibleWidgetRole(card_, QAccessible::Dialog);

    auto* cardLayout = new QVBoxLayout(card_);
    cardLayout->setContentsMargins(28, 24, 24, 24);
    cardLayout->setSpacing(14);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    icon_ = new IconView(IconKind::Pencil, 18, theme::kAccent, card_);
    icon_->setDisc(theme::kAccentSoft, 9);
    icon_->hide();
    header->addWidget(icon_, 0, Qt::AlignTop);
    title_ = new QLabel(card_);
    title_->setObjectName(QStringLiteral("modalTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(titleFont(theme::kTitleModal));
    header->addWidget(title_, 1, Qt::AlignVCenter);
    close_ = new IconButton(IconKind::Close, card_);
    close_->setObjectName(QStringLiteral("modalClose"));
    close_->setDiameter(34);
    close_->setIconSize(16);
    close_->setFilled(false);
    header->addWidget(close_, 0, Qt::AlignTop);
    cardLayout->addLayout(header);

    description_ = new QLabel(card_);
    description_->setObjectName(QStringLiteral("modalDescription"));
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->hide();
    cardLayout->addWidget(description_);

    body_ = new QVBoxLayout;
    body_->setSpacing(10);
    cardLayout->addLayout(body_);

    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(10);
    buttons_->addStretch(1);
    cardLayout->addSpacing(4);
    cardLayout->addLayout(buttons_);

    // Centred by stretches, not by an alignment flag: an aligned item loses height-for-width, and a
    // wrapped title or text would be cut off.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card_);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    setCardWidth(460);

    setFocusScope(card_);
    card_->installEventFilter(this);
    connect(close_, &IconButton::clicked, this, &ModalFrame::dismiss);
}

void ModalFrame::setIcon(std::optional<IconKind> icon) {
    icon_->setVisible(icon.has_value());
    if (icon)
        icon_->setKind(*icon);
}

void ModalFrame::setIconColours(const QColor& icon, const QColor& disc) {
    icon_->setColour(icon);
    icon_->setDisc(disc, 9);
}

void ModalFrame::setTitle(const QString& title) {
    title_->setText(title);
    setAccessibleName(title);
    card_->setAccessibleName(title);
}

void ModalFrame::setDescription(const QString& text) {
    description_->setText(text);
    description_->setVisible(!text.isEmpty());
    card_->setAccessibleDescription(text);
}

void ModalFrame::setCloseLabel(const QString& label) {
    close_->setLabel(label);
}

void ModalFrame::setCardWidth(int width) {
    card_->setFixedWidth(width);
}

void ModalFrame::open(QWidget* focusTarget) {
    showOverlay();
    QWidget* target = focusTarget;
    if (!target) {
        for (QWidget* child : card_->findChildren<QWidget*>()) {
            if (child != close_ && child->isVisibleTo(card_) && child->isEnabled() &&
                (child->focusPolicy() & Qt::TabFocus)) {
                target = child;
                break;
            }
        }
    }
    (target ? target : close_)->setFocus(Qt::OtherFocusReason);
}

void ModalFrame::finish() {
    if (!isVisible())
        return;
    hideAndRestoreFocus();
}

void ModalFrame::dismiss() {
    if (!isVisible())
        return;
    hideAndRestoreFocus();
    emit dismissed();
}

void ModalFrame::hideAndRestoreFocus() {
    hideOverlay(Qt::OtherFocusReason);
    emit closed();
}

namespace {

constexpr int kShadowSpread = 20;
constexpr int kShadowOffset = 12;
constexpr qreal kCardRadius = 18;

// A soft shadow for a card of `size`: rounded rectangles growing outwards with fading strength, which is
// close to a blur of the card's outline and needs no image filter.
QPixmap cardShadow(QSize size) {
    QPixmap pixmap(size + QSize(2 * kShadowSpread, 2 * kShadowSpread));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card(kShadowSpread, kShadowSpread, size.width(), size.height());
    for (int step = kShadowSpread; step >= 1; --step) {
        QColor colour = theme::kShadow;
        // Each ring adds a little; the inner rings overlap, so the strength rises towards the card.
        const qreal fade = 1.0 - qreal(step) / (kShadowSpread + 1);
        colour.setAlphaF(theme::kShadow.alphaF() * fade * fade * 0.16);
        painter.setBrush(colour);
        painter.drawRoundedRect(card.adjusted(-step, -step, step, step), kCardRadius + step,
                                kCardRadius + step);
    }
    return pixmap;
}

} // namespace

void ModalFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme::kBackdrop);
    // Painted here rather than as a graphics effect on the card: an effect draws the whole card again for
    // any change inside it, such as the focus timer's figure every second.
    if (shadow_.size() != card_->size() + QSize(2 * kShadowSpread, 2 * kShadowSpread))
        shadow_ = cardShadow(card_->size());
    painter.drawPixmap(card_->pos() + QPoint(-kShadowSpread, kShadowOffset - kShadowSpread), shadow_);
}

bool ModalFrame::eventFilter(QObject* watched, QEvent* event) {
    // The shadow reaches past the card: when the card moves or grows, the backdrop around it is painted
    // again.
    if (watched == card_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return ParentFillingOverlay::eventFilter(watched, event);
}

void ModalFrame::mousePressEvent(QMouseEvent* event) {
    // Presses inside the card that no control took arrive here too; only the backdrop closes.
    if (!card_->geometry().contains(event->position().toPoint()))
        dismiss();
    event->accept();
}

void ModalFrame::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && escapeCloses_) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace calmora::ui
