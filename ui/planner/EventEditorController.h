// The event editor as the page, the shell and the guide use it: opens a new draft or an occurrence, shows
// the form and, for a change to a series occurrence, the scope question, and sends the planner action the
// pure editor rules produce. Both are modal frames, each made when first needed; they live over the host
// until a dialog layer is given.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "domain/document/uuid.h"
#include "domain/planner/event_editor.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/ModalFrame.h"

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class EventEditorForm;
class Localization;
class RecurringScopeForm;

class EventEditorController : public QObject {
    Q_OBJECT

  public:
    EventEditorController(const Localization& localization,
                          std::function<void(const PlannerAction&)> dispatch, domain::UuidGenerator newUuid,
                          QWidget* host);
    ~EventEditorController() override;

    // Puts both frames (made or still to come) into `layer`, in their places of the shell's order (the
    // editor below the scope question).
    void setDialogLayer(DialogLayer* layer);

    // The stored events, for looking up a series and for the overlap notice.
    void setEvents(EventList events);

    void openLifeDraft(const QString& dateKey, const QString& start = {}, int durationMinutes = 0);
    void openOccurrence(const EventOccurrence& occurrence);
    // Deletes an occurrence as the editor's Delete button would, asking first: the scope question for an
    // occurrence of a series (over the editor, as there), `confirmPlain` for any other event.
    void deleteOccurrence(const EventOccurrence& occurrence, const std::function<bool()>& confirmPlain);
    void closeEvent();
    void cancelScope();
    void resetTaskSurface();

    const EditorState& state() const { return state_; }
    bool isOpen() const { return state_.editor.has_value(); }
    // Each made here if it was not yet.
    EventEditorForm* form() const;
    RecurringScopeForm* scopeForm() const;
    ModalFrame* editorCard() const;
    ModalFrame* scopeCard() const;

  signals:
    void editorOpened();
    void editorClosed();
    // A save created a new event that is not a focus record (the guide's life-commitment task).
    void lifeCommitmentCreated();

  private:
    void setState(EditorState state);
    void run(const EditorStep& step);
    void makeEditor();
    void makeScope();

    const Localization& loc_;
    DialogPlacement dialogs_;
    std::function<void(const PlannerAction&)> dispatch_;
    domain::UuidGenerator newUuid_;
    EventList events_;
    EditorState state_;
    // Made when first needed. Guarded: in the shell's layer the frames are not the host's children, and
    // the layer may go first.
    QPointer<ModalFrame> editorCard_;
    EventEditorForm* form_ = nullptr;
    QPointer<ModalFrame> scopeCard_;
    RecurringScopeForm* scope_ = nullptr;
};

} // namespace calmora::ui
