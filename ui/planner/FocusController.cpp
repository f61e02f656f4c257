// The focus timer's operations, dialogs and tick (see FocusController.h).
#include "ui/planner/FocusController.h"

#include "ui/i18n/Localization.h"
#include "ui/planner/FocusConfirmationDialog.h"
#include "ui/planner/FocusLogDialog.h"
#include "ui/planner/FocusTimerDialog.h"
#include "ui/widgets/DialogLayer.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// Maps the session state to the focus button's state. Running and Pending map one to one; Idle
// breaks out of the switch to the final return, so any value not listed also yields Idle.
FocusButtonState buttonState(FocusState state) {
    switch (state) {
    case FocusState::Running:
        return FocusButtonState::Running;
    case FocusState::Pending:
        return FocusButtonState::Pending;
    case FocusState::Idle:
        break;
    }
    return FocusButtonState::Idle;
}

} // namespace

// The tick timer is made once here and reused: tick() re-arms it after each firing, and setData
// starts or stops it. No dialog is made yet, so timer_, confirmation_ and log_ stay null until
// first asked for.
FocusController::FocusController(const Localization& localization, core::Clock& clock, Services services,
                                 QWidget* host)
    : QObject(host), loc_(localization), dialogs_(host), clock_(clock), services_(std::move(services)) {
    tick_ = clock_.makeTimer([this] { tick(); });
}

// A dialog already destroyed along with its layer reads as null through its QPointer, so it is
// neither hidden nor deleted twice; deleting null does nothing.
FocusController::~FocusController() {
    // Hidden first, so a dialog layer that outlives the dialogs does not stay over the window.
    for (ModalFrame* dialog :
         {static_cast<ModalFrame*>(confirmation_.data()), static_cast<ModalFrame*>(timer_.data()),
          static_cast<ModalFrame*>(log_.data())}) {
        if (dialog)
            dialog->hide();
        delete dialog;
    }
}

// The const getters cast away const so that asking for a dialog still makes it on first use.
FocusTimerDialog* FocusController::timerDialog() const {
    return const_cast<FocusController*>(this)->timer();
}
FocusConfirmationDialog* FocusController::confirmationDialog() const {
    return const_cast<FocusController*>(this)->confirmation();
}
FocusLogDialog* FocusController::logDialog() const {
    return const_cast<FocusController*>(this)->log();
}

// Made once, with its end button wired to endFocus. A dialog made while a session already runs is
// given the start time and the last elapsed figure at once, because setData and publish only
// update a timer that exists.
FocusTimerDialog* FocusController::timer() {
    if (!timer_) {
        timer_ = new FocusTimerDialog(loc_, dialogs_.host());
        connect(timer_, &FocusTimerDialog::endRequested, this, &FocusController::endFocus);
        dialogs_.place(timer_, DialogOrder::FocusTimer);
        if (state_ == FocusState::Running && data_.focusSession)
            timer_->setStartedAt(domain::parseDateTime(data_.focusSession->startedAt));
        timer_->setElapsed(elapsed_);
    }
    return timer_;
}

// The three signals are wired once here; the dialog's contents come later, from openWith.
FocusConfirmationDialog* FocusController::confirmation() {
    if (!confirmation_) {
        confirmation_ = new FocusConfirmationDialog(loc_, dialogs_.host());
        connect(confirmation_, &FocusConfirmationDialog::continueRequested, this,
                &FocusController::continueFocus);
        connect(confirmation_, &FocusConfirmationDialog::discardRequested, this,
                &FocusController::discardTimedFocus);
        connect(confirmation_, &FocusConfirmationDialog::saveRequested, this,
                &FocusController::saveTimedFocus);
        dialogs_.place(confirmation_, DialogOrder::FocusConfirmation);
    }
    return confirmation_;
}

// A log dialog made after the first setData gets the current document here. Before any setData,
// hasData_ keeps the empty data_ from being handed over.
FocusLogDialog* FocusController::log() {
    if (!log_) {
        log_ = new FocusLogDialog(loc_, dialogs_.host());
        connect(log_, &FocusLogDialog::saveRequested, this, &FocusController::saveLoggedFocus);
        dialogs_.place(log_, DialogOrder::LogFocus);
        if (hasData_)
            log_->setData(data_);
    }
    return log_;
}

void FocusController::setDialogLayer(DialogLayer* layer) {
    dialogs_.setLayer(layer);
}

void FocusController::setData(const AppData& data) {
    // first is read before hasData_ is set, so the very first document counts as a change even
    // when its session is already pending.
    const bool first = !hasData_;
    hasData_ = true;
    data_ = data;
    const FocusState previous = state_;
    state_ = focusState(data_.focusSession);

    if (state_ == FocusState::Running) {
        // The time is taken at once, then every second from there.
        if (previous != FocusState::Running || !tick_->isActive()) {
            lastTick_ = clock_.now();
            armTick();
        }
        if (timer_)
            timer_->setStartedAt(domain::parseDateTime(data_.focusSession->startedAt));
    } else {
        // Any state but Running stops the tick and closes the timer dialog, so nothing periodic
        // stays set.
        tick_->stop();
        if (timer_)
            timer_->finish();
    }
    if (confirmation_) {
        // The confirmation closes once the session is no longer pending (continued, discarded or
        // saved). While it stays pending, only its overlap notice follows the new events.
        if (state_ != FocusState::Pending)
            confirmation_->finish();
        else
            confirmation_->setEvents(data_.events);
    }
    if (log_)
        log_->setData(data_);
    publish();

    // A session stopped before the program closed is confirmed at the next start.
    if (state_ == FocusState::Pending && (first || previous != FocusState::Pending))
        openConfirmation();
}

void FocusController::documentLoaded() {
    // Unlike setData, this opens the confirmation whenever the loaded session is pending, even if
    // it was pending before.
    if (state_ == FocusState::Pending)
        openConfirmation();
}

bool FocusController::ticking() const {
    return tick_->isActive();
}

// Each tick reads the clock once, publishes the elapsed time from that reading and arms the next
// single shot. It does not check state_: setData stops the timer when the session stops running.
void FocusController::tick() {
    lastTick_ = clock_.now();
    publish();
    armTick();
}

void FocusController::armTick() {
    // On the elapsed time's next whole second, so the figure turns evenly whatever the start's milliseconds.
    const auto started =
        data_.focusSession ? domain::parseDateTime(data_.focusSession->startedAt) : std::nullopt;
    // Worked example with the one-second period: a start at 10:00:00.300 and a reading at
    // 10:00:05.100 give 4800 ms elapsed, so the delay is 1000 - 800 = 200 ms. Without a parsable
    // start, or with a reading before the start, the delay stays one full period.
    std::int64_t delay = FOCUS_TICK_MS;
    if (started && lastTick_ >= *started)
        delay = FOCUS_TICK_MS - (lastTick_ - *started).count() % FOCUS_TICK_MS;
    tick_->start(std::chrono::milliseconds(delay));
}

void FocusController::publish() {
    // The elapsed time comes from the last clock reading, not a fresh one. A publish from setData
    // that did not re-arm the tick therefore reports the figure as of the last tick.
    elapsed_ = focusElapsedMilliseconds(data_.focusSession, lastTick_);
    status_ = buttonState(state_);
    if (state_ == FocusState::Running && timer_)
        timer_->setElapsed(elapsed_);
    emit statusChanged(status_, elapsed_);
}

void FocusController::dispatch(const PlannerAction& action) {
    // With no dispatch service the action is dropped.
    if (services_.dispatch)
        services_.dispatch(action);
}

bool FocusController::openFocusEntry(const std::optional<std::string>& projectId) {
    // focusEntry decides from the document. A running session shows the timer and a pending one
    // shows the confirmation; only otherwise is a start action built. entry.action is dereferenced
    // only in the Started case.
    const FocusEntry entry = focusEntry(data_, projectId, clock_.now());
    switch (entry.kind) {
    case FocusEntry::Kind::ShowTimer:
        openTimer();
        return false;
    case FocusEntry::Kind::ShowConfirmation:
        openConfirmation();
        return false;
    case FocusEntry::Kind::Started:
        break;
    }
    closeFocusTimer();
    closeFocusConfirmation();
    dispatch(*entry.action);
    emit focusStarted();
    return true;
}

void FocusController::endFocus() {
    // Nothing happens when focusEntry has no session to end. Otherwise the localized default title
    // goes with the end action, and the timer gives way to the confirmation.
    const auto end =
        focusEndAction(data_.focusSession, clock_.now(), loc_.text("focusDefault", "calendar").toStdString());
    if (!end)
        return;
    dispatch(*end);
    closeFocusTimer();
    // This reads data_, which the dispatch may already have updated through setData. It returns
    // early if setData has already opened the confirmation.
    openConfirmation();
}

void FocusController::continueFocus() {
    // The state check makes a repeated click, or a signal arriving after the session left Pending,
    // do nothing.
    if (state_ != FocusState::Pending)
        return;
    dispatch(action::FocusContinue{});
    closeFocusConfirmation();
    openTimer();
}

void FocusController::discardTimedFocus() {
    if (state_ != FocusState::Pending)
        return;
    // Without a confirm service the answer counts as no, so nothing is discarded.
    const bool yes = services_.confirm && services_.confirm(loc_.text("discardFocus", "calendar"),
                                                            loc_.text("discardFocusConfirm", "calendar"));
    if (!yes)
        return;
    dispatch(action::FocusDiscard{});
    closeFocusConfirmation();
}

void FocusController::saveTimedFocus(const TimedFocusResult& result) {
    // The note gets the duration in minutes. A missing UUID service passes an empty id. If either
    // the action or the placement from the start and end times fails, nothing is sent and the
    // dialog stays open.
    const QString note =
        loc_.text("focusNote", "calendar", {{"count", static_cast<std::int64_t>(result.durationMinutes)}});
    const auto action = saveTimedFocusAction(result, services_.newUuid ? services_.newUuid() : std::string(),
                                             note.toStdString());
    const auto placement = focusPlacement(result.startedAt, result.endedAt);
    if (!action || !placement)
        return;
    dispatch(*action);
    closeFocusConfirmation();
    requestAnchor(placement->date);
}

void FocusController::openFocusDraft() {
    const auto now = domain::toLocal(clock_.now()).value_or(LocalDateTime{});
    log()->openWith(newFocusLogForm(data_, now, loc_.text("focusDefault", "calendar").toStdString()), data_);
}

void FocusController::saveLoggedFocus(const FocusLogForm& form) {
    // This follows saveTimedFocus for a record entered by hand. The anchor date comes straight
    // from the form, and pastFocusLogged is emitted last, after the anchor request.
    const QString note =
        loc_.text("focusNote", "calendar", {{"count", static_cast<std::int64_t>(form.minutes)}});
    const auto action =
        focusLogAction(form, services_.newUuid ? services_.newUuid() : std::string(), note.toStdString());
    if (!action)
        return;
    dispatch(*action);
    closeFocus();
    requestAnchor(form.date);
    emit pastFocusLogged();
}

void FocusController::requestAnchor(const std::string& dateKey) {
    // No anchor is emitted when recordAnchor yields nothing for the date key.
    if (const auto anchor = recordAnchor(dateKey))
        emit anchorRequested(*anchor);
}

void FocusController::openTimer() {
    // The timer opens only for a running session, and never again while it is visible. The elapsed
    // figure is set before opening.
    if (state_ != FocusState::Running || (timer_ && timer_->isVisible()))
        return;
    timer()->setElapsed(elapsed_);
    timer_->openTimer();
}

void FocusController::openConfirmation() {
    // A visible confirmation is left alone, so a repeated call does not replace what the user is
    // editing.
    if (confirmation_ && confirmation_->isVisible())
        return;
    // A fresh copy every time: what was typed or adjusted before closing is forgotten.
    if (const auto copy = openFocusConfirmation(data_, loc_.text("focusDefault", "calendar").toStdString()))
        confirmation()->openWith(*copy, data_);
}

// Closes only the log-past-focus dialog.
void FocusController::closeFocus() {
    if (log_)
        log_->finish();
}

void FocusController::closeFocusTimer() {
    if (timer_)
        timer_->finish();
}

void FocusController::closeFocusConfirmation() {
    if (confirmation_)
        confirmation_->finish();
}

// Closes the log, the timer and the confirmation in that order. The session state and the tick are
// left as they are.
void FocusController::resetTaskSurface() {
    closeFocus();
    closeFocusTimer();
    closeFocusConfirmation();
}

} // namespace calmora::ui
