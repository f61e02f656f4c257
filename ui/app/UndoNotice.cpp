// The undo notice (see UndoNotice.h).
#include "ui/app/UndoNotice.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The parent is dereferenced at once for the event filter and later in place(), so it must not be
// null. The notice starts hidden.
UndoNotice::UndoNotice(core::Clock& clock, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("undoNotice"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 12, 10);
    row->setSpacing(16);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("undoNoticeText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setFont(textFont(theme::kTextBody));
    undo_ = new QPushButton(this);
    undo_->setObjectName(QStringLiteral("undoNoticeButton"));
    undo_->setCursor(Qt::PointingHandCursor);
    undo_->setFont(textFont(theme::kTextBody, QFont::DemiBold));
    row->addWidget(text_, 1);
    row->addWidget(undo_);
    // The notice is dismissed before undoRequested is emitted, so it is already hidden when the
    // undo handlers run.
    connect(undo_, &QPushButton::clicked, this, [this] {
        dismiss();
        emit undoRequested();
    });
    timer_ = clock.makeTimer([this] { dismiss(); });
    // Every focus change in the application re-checks whether focus has entered or left the
    // notice.
    connect(qApp, &QApplication::focusChanged, this, [this] { holdOrCountDown(); });
    parent->installEventFilter(this);
    hide();
}

void UndoNotice::setUndoLabel(const QString& label) {
    undo_->setText(label);
    // A new label can change the width, so a visible notice is placed again.
    if (isVisible())
        place();
}

QString UndoNotice::message() const {
    return text_->text();
}

void UndoNotice::showMessage(const QString& message) {
    present(message, true);
    // Read out at once, whether the notice was showing or not.
    announceAlert(this);
}

void UndoNotice::showStatus(const QString& message) {
    present(message, false);
    announceStatus(this);
}

void UndoNotice::present(const QString& message, bool offerUndo) {
    undo_->setVisible(offerUndo);
    text_->setText(message);
    setAccessibleName(message);
    place();
    show();
    raise();
    // Stopping first makes holdOrCountDown start a full kShownFor. It only starts a timer that is
    // not already active, so a running timer would otherwise keep the old message's deadline.
    timer_->stop();
    holdOrCountDown();
}

void UndoNotice::dismiss() {
    timer_->stop();
    hide();
}

void UndoNotice::holdOrCountDown() {
    if (!isVisible())
        return;
    const QWidget* focus = QApplication::focusWidget();
    // Hover or focus inside the notice stops the timer outright. Once both are gone, a fresh 6000
    // ms starts rather than the time that was left.
    const bool held = hovered_ || (focus && isAncestorOf(focus));
    if (held)
        timer_->stop();
    else if (!timer_->isActive())
        timer_->start(kShownFor);
}

void UndoNotice::place() {
    const QWidget* host = parentWidget();
    adjustSize();
    // The width is capped at the host's width minus 2 × 24. For example, a hint of 500 on a
    // 400-wide host gives 352, placed at x = 24 and 24 above the host's bottom edge.
    const int width = std::min(sizeHint().width(), host->width() - 2 * kBottomMargin);
    resize(width, sizeHint().height());
    move((host->width() - width) / 2, host->height() - height() - kBottomMargin);
}

bool UndoNotice::event(QEvent* event) {
    switch (event->type()) {
    // Tracks hover from Enter and Leave and re-checks the countdown. The event always goes on to
    // QFrame.
    case QEvent::Enter:
        hovered_ = true;
        holdOrCountDown();
        break;
    case QEvent::Leave:
        hovered_ = false;
        holdOrCountDown();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

bool UndoNotice::eventFilter(QObject* watched, QEvent* event) {
    // Only a visible notice follows the parent's resize, since present places it anew each time it
    // is shown. The filter never consumes the event.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

} // namespace calmora::ui
