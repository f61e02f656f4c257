// The event editor controller (see EventEditorController.h).
#include "ui/planner/EventEditorController.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/RecurringScopeForm.h"

namespace calmora::ui {
namespace {

QFrame* card(QWidget* host, const QString& name, QWidget* content, int width) {
    auto* frame = new QFrame(host);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(
        QStringLiteral(
            "#%1 { background: #ffffff; border: 1px solid #e4dfd2; border-radius: 16px; }"
            "#eventEditorHeading, #scopeHeading { font-size: 20px; font-weight: 600; color: #24352c; }"
            "#eventOverlap { color: #b07a3c; }"
            "QLabel[role=\"fieldLabel\"] { color: #5f6b63; font-size: 12px; margin-top: 6px; }")
            .arg(name));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 22, 24, 22);
    content->setParent(frame);
    layout->addWidget(content);
    frame->setFixedWidth(width);
    auto* close = new QPushButton(QStringLiteral("×"), frame);
    close->setObjectName(name + QStringLiteral("Close"));
    close->setFixedSize(30, 30);
    close->move(width - 30 - 12, 12);
    close->setStyleSheet(QStringLiteral("border: none; font-size: 18px; color: #5f6b63;"));
    frame->hide();
    return frame;
}

} // namespace

EventEditorController::EventEditorController(const Localization& localization,
                                             std::function<void(const PlannerAction&)> dispatch,
                                             core::UuidGenerator newUuid, QWidget* host)
    : QObject(host), loc_(localization), dispatch_(std::move(dispatch)), newUuid_(std::move(newUuid)),
      host_(host) {
    form_ = new EventEditorForm(localization);
    editorCard_ = card(host, QStringLiteral("eventEditorDialog"), form_, 520);
    scope_ = new RecurringScopeForm(localization);
    scopeCard_ = card(host, QStringLiteral("recurringScopeDialog"), scope_, 420);
    // Closing the question returns to the editor; closing the editor drops the draft.
    const std::pair<QFrame*, void (EventEditorController::*)()> closers[] = {
        {editorCard_, &EventEditorController::closeEvent}, {scopeCard_, &EventEditorController::cancelScope}};
    for (const auto& [cardFrame, slot] : closers) {
        auto* button = cardFrame->findChild<QPushButton*>(cardFrame->objectName() + QStringLiteral("Close"),
                                                          Qt::FindDirectChildrenOnly);
        button->setAccessibleName(localization.text("close", "common"));
        button->setToolTip(localization.text("close", "common"));
        connect(button, &QPushButton::clicked, this, slot);
    }
    connect(form_, &EventEditorForm::saveRequested, this,
            [this](const EventDraft& draft) { run(saveEvent(state_, draft, newUuid_)); });
    connect(form_, &EventEditorForm::deleteRequested, this, [this] { run(deleteEvent(state_)); });
    connect(scope_, &RecurringScopeForm::scopeChosen, this,
            [this](RecurrenceScope scope) { run(applyScope(state_, scope, newUuid_)); });
}

void EventEditorController::setEvents(EventList events) {
    events_ = std::move(events);
}

void EventEditorController::openLifeDraft(const QString& dateKey, const QString& start, int durationMinutes) {
    setState(ui::openLifeDraft(dateKey.toStdString(),
                               start.isEmpty() ? std::nullopt : std::optional(start.toStdString()),
                               durationMinutes > 0 ? std::optional<double>(durationMinutes) : std::nullopt));
}

void EventEditorController::openOccurrence(const EventOccurrence& occurrence) {
    setState(ui::openOccurrence(events_, occurrence));
}

void EventEditorController::closeEvent() {
    setState(ui::closeEvent(state_));
}
void EventEditorController::cancelScope() {
    setState(ui::cancelScope(state_));
}
void EventEditorController::resetTaskSurface() {
    setState(ui::resetTaskSurface(state_));
}

void EventEditorController::run(const EditorStep& step) {
    if (step.action && dispatch_)
        dispatch_(*step.action);
    setState(step.state);
    if (step.createdLifeCommitment)
        emit lifeCommitmentCreated();
}

void EventEditorController::setState(EditorState next) {
    const bool wasOpen = state_.editor.has_value();
    const bool reopened =
        next.editor.has_value() && (!wasOpen || next.editor->initialId != state_.editor->initialId ||
                                    !(next.editor->initial == state_.editor->initial));
    state_ = std::move(next);
    if (state_.editor && reopened)
        form_->open(state_.editor->initial, !state_.editor->isNew(), events_, state_.editor->initialId);
    if (state_.pendingScope)
        scope_->setDeletion(state_.pendingScope->kind == RecurrenceChange::Kind::Delete);
    editorCard_->setVisible(state_.editor.has_value());
    scopeCard_->setVisible(state_.pendingScope.has_value());
    place();
    if (state_.editor && !wasOpen)
        emit editorOpened();
    else if (!state_.editor && wasOpen)
        emit editorClosed();
}

void EventEditorController::place() {
    if (!host_)
        return;
    for (QFrame* c : {editorCard_, scopeCard_}) {
        if (!c->isVisible())
            continue;
        c->adjustSize();
        const QSize s = c->sizeHint();
        // Centred on the part of the host that is in view: a page wider than its window is cut at the right.
        QRect shown = host_->visibleRegion().boundingRect();
        if (shown.isEmpty())
            shown = host_->rect();
        c->setGeometry(shown.left() + (shown.width() - s.width()) / 2,
                       shown.top() + std::max(16, (shown.height() - s.height()) / 2), s.width(), s.height());
        c->raise();
    }
}

} // namespace calmora::ui
