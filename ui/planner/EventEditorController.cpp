// The event editor controller (see EventEditorController.h).
#include "ui/planner/EventEditorController.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/i18n/Localization.h"
#include "ui/planner/EventEditorForm.h"
#include "ui/planner/RecurringScopeForm.h"
#include "ui/planner/planner_dialog_style.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/ModalFrame.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Drives the event editor and the recurring-scope question as two modal frames built on first
// need, both steered by one EditorState. Public openers and the forms' signals all go through
// domain rules that return either a new state or an EditorStep. run() sends a step's action and
// then passes its state to setState. setState builds whichever frame the state needs, reloads the
// form only when the edited record changed, finishes or opens the frames, and emits editorOpened
// or editorClosed on a transition.
ModalFrame* frameFor(QWidget* host, const QString& name, QWidget* content, int width) {
    auto* frame = new ModalFrame(host);
    frame->setObjectName(name);
    frame->setCardWidth(width);
    content->setParent(frame->card());
    frame->bodyLayout()->addWidget(content);
    return frame;
}

} // namespace

// The host becomes the QObject parent, so the controller is deleted along with the host.
EventEditorController::EventEditorController(const Localization& localization,
                                             std::function<void(const PlannerAction&)> dispatch,
                                             domain::UuidGenerator newUuid, QWidget* host)
    : QObject(host), loc_(localization), dialogs_(host), dispatch_(std::move(dispatch)),
      newUuid_(std::move(newUuid)) {}

void EventEditorController::makeEditor() {
    // editorCard_ is a QPointer, so if the frame was deleted elsewhere, this builds a fresh form
    // and frame instead of returning.
    if (editorCard_)
        return;
    // Made without a parent; frameFor moves it onto the frame's card, so the frame owns it from
    // then on.
    form_ = new EventEditorForm(loc_);
    editorCard_ = frameFor(dialogs_.host(), QStringLiteral("eventEditorDialog"), form_, 540);
    // The form's own buttons are laid out in the frame's button row rather than inside the form.
    editorCard_->buttonLayout()->addWidget(form_->deleteButton());
    editorCard_->buttonLayout()->addWidget(form_->saveButton());
    // The guide's spotlight frames the whole dialog, heading to buttons, not just the fields.
    editorCard_->card()->setProperty("guideTarget", QStringLiteral("life-form"));
    // Run again on every textsChanged, so the heading follows the add/edit switch and a change of
    // language.
    auto retitle = [this] {
        editorCard_->setTitle(form_->heading());
        editorCard_->setDescription(form_->intro());
        editorCard_->setCloseLabel(loc_.text("close", "common"));
    };
    retitle();
    connect(form_, &EventEditorForm::textsChanged, this, retitle);
    // Closing the editor drops the draft.
    connect(editorCard_, &ModalFrame::dismissed, this, &EventEditorController::closeEvent);
    // The lambda reads state_ when the signal fires, not when it is connected, so a save always
    // applies to the editor as it is now.
    connect(form_, &EventEditorForm::saveRequested, this,
            [this](const EventDraft& draft) { run(saveEvent(state_, draft, newUuid_)); });
    connect(form_, &EventEditorForm::deleteRequested, this, [this] { run(deleteEvent(state_)); });
    dialogs_.place(editorCard_, DialogOrder::EventEditor);
}

void EventEditorController::makeScope() {
    if (scopeCard_)
        return;
    scope_ = new RecurringScopeForm(loc_);
    scopeCard_ = frameFor(dialogs_.host(), QStringLiteral("recurringScopeDialog"), scope_, 440);
    auto retitle = [this] {
        scopeCard_->setTitle(scope_->heading());
        scopeCard_->setDescription(scope_->text());
        scopeCard_->setCloseLabel(loc_.text("close", "common"));
    };
    retitle();
    connect(scope_, &RecurringScopeForm::textsChanged, this, retitle);
    // Closing the question returns to the editor.
    connect(scopeCard_, &ModalFrame::dismissed, this, &EventEditorController::cancelScope);
    connect(scope_, &RecurringScopeForm::scopeChosen, this,
            [this](RecurrenceScope scope) { run(applyScope(state_, scope, newUuid_)); });
    dialogs_.place(scopeCard_, DialogOrder::RecurringScope);
}

EventEditorForm* EventEditorController::form() const {
    // The getters are const but may still build the frame; building never opens it, only setState
    // does.
    const_cast<EventEditorController*>(this)->makeEditor();
    return form_;
}
RecurringScopeForm* EventEditorController::scopeForm() const {
    const_cast<EventEditorController*>(this)->makeScope();
    return scope_;
}
ModalFrame* EventEditorController::editorCard() const {
    const_cast<EventEditorController*>(this)->makeEditor();
    return editorCard_;
}
ModalFrame* EventEditorController::scopeCard() const {
    const_cast<EventEditorController*>(this)->makeScope();
    return scopeCard_;
}

EventEditorController::~EventEditorController() {
    // Hidden first, so a dialog layer that outlives the frames does not stay over the window.
    for (ModalFrame* frame : {scopeCard_.data(), editorCard_.data()}) {
        if (frame)
            frame->hide();
        // A QPointer that is already null yields nullptr here, and deleting nullptr does nothing.
        delete frame;
    }
}

void EventEditorController::setDialogLayer(DialogLayer* layer) {
    dialogs_.setLayer(layer);
}

void EventEditorController::setEvents(EventList events) {
    events_ = std::move(events);
    // The record on the form is gone (another device's version taken in): nothing is left to edit,
    // and a save of the form would silently change nothing.
    if (state_.editor && !state_.editor->isNew() && !events_.indexOf(state_.editor->initialId))
        closeEvent();
}

void EventEditorController::openLifeDraft(const QString& dateKey, const QString& start, int durationMinutes) {
    // An empty start or a duration of zero or less is passed as no value at all, rather than as ""
    // or 0.
    setState(domain::openLifeDraft(
        dateKey.toStdString(), start.isEmpty() ? std::nullopt : std::optional(start.toStdString()),
        durationMinutes > 0 ? std::optional<double>(durationMinutes) : std::nullopt));
}

void EventEditorController::openOccurrence(const EventOccurrence& occurrence) {
    setState(domain::openOccurrence(events_, occurrence));
}

void EventEditorController::deleteOccurrence(const EventOccurrence& occurrence,
                                             const std::function<bool()>& confirmPlain) {
    // Opened into a local state first, so a plain deletion never shows the editor.
    EditorState opened = domain::openOccurrence(events_, occurrence);
    // Nothing was found, or the occurrence opened as a new draft: there is no stored record to
    // delete.
    if (!opened.editor || opened.editor->isNew())
        return;
    if (opened.editor->isSeriesOccurrence()) {
        // The editor is opened first, so the step built from state_ can stack the scope question
        // over it.
        setState(std::move(opened));
        run(deleteEvent(state_));
    } else if (confirmPlain && confirmPlain()) {
        // Never shown: the plain deletion closes the editor in the same step.
        run(deleteEvent(opened));
    }
}

void EventEditorController::closeEvent() {
    setState(domain::closeEvent(state_));
}
void EventEditorController::cancelScope() {
    setState(domain::cancelScope(state_));
}
void EventEditorController::resetTaskSurface() {
    setState(domain::resetTaskSurface(state_));
}

void EventEditorController::run(const EditorStep& step) {
    // The action goes out before the state changes; without a dispatcher the action is dropped but
    // the state still advances.
    if (step.action && dispatch_)
        dispatch_(*step.action);
    setState(step.state);
    // Emitted after the new state is applied, so listeners already see the editor as the step left
    // it.
    if (step.createdLifeCommitment)
        emit lifeCommitmentCreated();
}

void EventEditorController::setState(EditorState next) {
    const bool wasOpen = state_.editor.has_value();
    // Reopened means a record is now shown and it differs from the previous one by id or initial
    // draft. It is false when only the scope question appears or goes away over the same record.
    const bool reopened =
        next.editor.has_value() && (!wasOpen || next.editor->initialId != state_.editor->initialId ||
                                    !(next.editor->initial == state_.editor->initial));
    state_ = std::move(next);
    // The frames are built before the steps below use form_, scope_ or the cards.
    if (state_.editor)
        makeEditor();
    if (state_.pendingScope)
        makeScope();
    // The fields are reloaded only on a reopen, so typed edits survive a state change that keeps
    // the same record.
    if (state_.editor && reopened)
        form_->open(state_.editor->initial, !state_.editor->isNew(), events_, state_.editor->initialId);
    if (state_.pendingScope)
        scope_->setDeletion(state_.pendingScope->kind == RecurrenceChange::Kind::Delete);

    // The question closes before the editor, so each hands the focus back to what was under it.
    if (!state_.pendingScope && scopeCard_)
        scopeCard_->finish();
    if (!state_.editor && editorCard_)
        editorCard_->finish();
    // A frame that is already visible is opened again only on a reopen; the name field is passed
    // to open.
    if (state_.editor && (reopened || !editorCard_->isVisible()))
        editorCard_->open(form_->nameField());
    if (state_.pendingScope && !scopeCard_->isVisible())
        scopeCard_->open();

    // Emitted only on a transition between closed and open, not on a switch between records.
    if (state_.editor && !wasOpen)
        emit editorOpened();
    else if (!state_.editor && wasOpen)
        emit editorClosed();
}

} // namespace calmora::ui
