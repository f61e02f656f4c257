// The focus timer as the shell, the calendar page and the projects page use it: what a focus button press
// does (openFocusEntry), ending, continuing, discarding and saving the session, logging past focus, the
// three dialogs (timer, confirmation, log past focus) and the one-second tick.
//
// The tick is a single-shot timer of the injected clock, armed only while the session runs: with no running
// session nothing periodic is set. Each tick reads the clock once and hands the new elapsed time to whatever
// shows it (statusChanged); those repaint their figures only.
//
// The controller never changes the document itself: it sends planner actions and learns the outcome from
// setData, which the owner calls on every content change (a dispatch may call it back at once).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>

#include "domain/document/uuid.h"
#include "domain/planner/focus_rules.h"
#include "ui/core/Clock.h"
#include "ui/widgets/DialogLayer.h"
#include "ui/widgets/FocusButton.h"

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class FocusConfirmationDialog;
class FocusLogDialog;
class FocusTimerDialog;
class Localization;

class FocusController : public QObject {
    Q_OBJECT

  public:
    struct Services {
        std::function<void(const PlannerAction&)> dispatch;
        domain::UuidGenerator newUuid;
        // A system confirmation box (title, text): true when the user accepted.
        std::function<bool(const QString&, const QString&)> confirm;
    };

    // Each dialog is made when it is first needed; it lives over `host` until a dialog layer is given.
    FocusController(const Localization& localization, core::Clock& clock, Services services, QWidget* host);
    ~FocusController() override;

    // Puts the three dialogs (those made and those still to come) into `layer`: log past focus, then the
    // timer, then the confirmation.
    void setDialogLayer(DialogLayer* layer);

    // The document's content, on load and after every change. A session that is pending when the document is
    // first given, or that turns pending, opens its confirmation by itself.
    void setData(const AppData& data);
    // A whole document was loaded (a restored backup, a reload, a change of data folder), after its setData:
    // a pending session in it opens its confirmation, whatever was pending before.
    void documentLoaded();

    // The focus button: with a session, opens its dialog (timer or confirmation) and gives false; without
    // one, starts a session for `projectId` (or the current week's priority project), closes the timer and
    // confirmation dialogs, emits focusStarted and gives true.
    bool openFocusEntry(const std::optional<std::string>& projectId = std::nullopt);
    void endFocus();
    void continueFocus();
    // Asks first; on yes discards the pending session and closes the confirmation.
    void discardTimedFocus();
    void saveTimedFocus(const TimedFocusResult& result);
    void openFocusDraft();
    void saveLoggedFocus(const FocusLogForm& form);
    void closeFocus();
    void closeFocusTimer();
    void closeFocusConfirmation();
    // Hides all three dialogs (a guide task takes the screen).
    void resetTaskSurface();

    FocusButtonState status() const { return status_; }
    qint64 elapsed() const { return elapsed_; }
    // Whether the one-second tick is armed.
    bool ticking() const;

    // Each made here if it was not yet.
    FocusTimerDialog* timerDialog() const;
    FocusConfirmationDialog* confirmationDialog() const;
    FocusLogDialog* logDialog() const;

  signals:
    // On every change of the session and on every tick while it runs.
    void statusChanged(calmora::ui::FocusButtonState state, qint64 elapsedMilliseconds);
    // openFocusEntry started a new timer (the guide's focus-record task completes on it).
    void focusStarted();
    // A past focus record was logged (the guide's focus-record task completes after it).
    void pastFocusLogged();
    // A saved record wants the calendar on its week: 12:00 on the record's date.
    void anchorRequested(calmora::domain::LocalDateTime anchor);

  private:
    void tick();
    void armTick();
    void publish();
    void openConfirmation();
    void openTimer();
    void dispatch(const PlannerAction& action);
    void requestAnchor(const std::string& dateKey);

    FocusTimerDialog* timer();
    FocusConfirmationDialog* confirmation();
    FocusLogDialog* log();

    const Localization& loc_;
    DialogPlacement dialogs_;
    core::Clock& clock_;
    Services services_;
    AppData data_;
    bool hasData_ = false;
    FocusState state_ = FocusState::Idle;
    FocusButtonState status_ = FocusButtonState::Idle;
    qint64 elapsed_ = 0;
    domain::Instant lastTick_{};
    std::unique_ptr<core::Timer> tick_;
    // Made when first needed. Guarded: in the shell's layer the dialogs are not the host's children, and the
    // layer may go first.
    QPointer<FocusTimerDialog> timer_;
    QPointer<FocusConfirmationDialog> confirmation_;
    QPointer<FocusLogDialog> log_;
};

} // namespace calmora::ui
