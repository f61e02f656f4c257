// The event editor as the page, the shell and the guide use it: opens a new draft or an occurrence, shows
// the form and, for a change to a series occurrence, the scope question, and sends the planner action the
// pure editor rules produce. Until the application's modal frame hosts them, the form and the question sit
// in plain cards over the host widget.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "ui/core/uuid.h"
#include "ui/planner/event_editor.h"

class QFrame;
class QWidget;

namespace calmora::ui {

class EventEditorForm;
class Localization;
class RecurringScopeForm;

class EventEditorController : public QObject {
    Q_OBJECT

  public:
    EventEditorController(const Localization& localization,
                          std::function<void(const PlannerAction&)> dispatch, core::UuidGenerator newUuid,
                          QWidget* host);

    // The stored events, for looking up a series and for the overlap notice.
    void setEvents(EventList events);

    void openLifeDraft(const QString& dateKey, const QString& start = {}, int durationMinutes = 0);
    void openOccurrence(const EventOccurrence& occurrence);
    void closeEvent();
    void cancelScope();
    void resetTaskSurface();

    const EditorState& state() const { return state_; }
    bool isOpen() const { return state_.editor.has_value(); }
    EventEditorForm* form() const { return form_; }
    RecurringScopeForm* scopeForm() const { return scope_; }
    QFrame* editorCard() const { return editorCard_; }
    QFrame* scopeCard() const { return scopeCard_; }

  signals:
    void editorOpened();
    void editorClosed();
    // A save created a new event that is not a focus record (the guide's life-commitment task).
    void lifeCommitmentCreated();

  private:
    void setState(EditorState state);
    void run(const EditorStep& step);
    void place();

    const Localization& loc_;
    std::function<void(const PlannerAction&)> dispatch_;
    core::UuidGenerator newUuid_;
    QPointer<QWidget> host_;
    EventList events_;
    EditorState state_;
    QFrame* editorCard_;
    EventEditorForm* form_;
    QFrame* scopeCard_;
    RecurringScopeForm* scope_;
};

} // namespace calmora::ui
