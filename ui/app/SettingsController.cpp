// Settings flows: confirmations, outcome messages and the delete dialog.
#include "ui/app/SettingsController.h"

#include <QDateTime>
#include <QLocale>

#include "domain/document/envelope.h"
#include "ui/app/AboutController.h"
#include "ui/app/Confirmations.h"
#include "ui/app/save_state.h"
#include "ui/core/DiagnosticsClient.h"
#include "ui/core/DocumentSession.h"
#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// Parses the text as an ISO 8601 instant with milliseconds. Any text that does not parse is shown
// exactly as stored, so a malformed backup still shows something in the restore confirmation.
QString backupTimeText(const std::string& savedAt) {
    const QDateTime instant = QDateTime::fromString(QString::fromStdString(savedAt), Qt::ISODateWithMs);
    if (!instant.isValid())
        return QString::fromStdString(savedAt);
    // Converts to local time first and then uses the system locale's short format. The date
    // therefore follows the operating system's conventions even when the interface language
    // differs.
    return QLocale::system().toString(instant.toLocalTime(), QLocale::ShortFormat);
}

SettingsController::SettingsController(const Localization& localization, core::DocumentSession& session,
                                       core::DiagnosticsClient& diagnostics, Confirmations& confirmations,
                                       AboutController& about, Hooks hooks, QObject* parent)
    : QObject(parent), loc_(localization), session_(session), diagnostics_(diagnostics),
      confirmations_(confirmations), about_(about), hooks_(std::move(hooks)) {
    // The preference seen at construction is the baseline for watchLanguagePreference. The system
    // locale is read once here, so values() has a system language before any session change
    // arrives.
    lastPreference_ = session_.languagePreference();
    systemLanguage_ = languageFromTag(session_.readSystemLocale()).value_or(Language::English);
    // The system language is refreshed before changed is emitted. Otherwise a container redrawn
    // from values() in response to changed would still show the old system language.
    connect(&session_, &core::DocumentSession::changed, this, [this] {
        watchLanguagePreference();
        emit changed();
    });
    // The content, diagnostics, about and language signals carry no state of their own here; each
    // is only forwarded so the attached container redraws.
    connect(&session_, &core::DocumentSession::contentChanged, this, &SettingsController::changed);
    connect(&diagnostics_, &core::DiagnosticsClient::changed, this, &SettingsController::changed);
    connect(&about_, &AboutController::changed, this, &SettingsController::changed);
    connect(&loc_, &Localization::languageChanged, this, &SettingsController::changed);
}

// The detected system language is asked again whenever the preference changes (the user may have changed
// the system's language meanwhile); a failed detection counts as English.
void SettingsController::watchLanguagePreference() {
    // The session's changed signal fires for many reasons. Only a real preference change re-reads
    // the locale, which keeps a locale query off every ordinary edit.
    if (session_.languagePreference() == lastPreference_)
        return;
    lastPreference_ = session_.languagePreference();
    systemLanguage_ = languageFromTag(session_.readSystemLocale()).value_or(Language::English);
}

// Builds a fresh snapshot on every call, mostly from the session, the about controller and the
// diagnostics client. Only the system language, the message key and the delete-dialog flags are
// this controller's own state.
SettingsValues SettingsController::values() const {
    SettingsValues v;
    v.languagePreference = QString::fromUtf8(domain::toString(session_.languagePreference()));
    v.systemLanguage = systemLanguage_;
    v.languageSaveFailed = session_.languageSaveFailed();
    v.canChooseDirectory = session_.canChooseDirectory();
    v.saveState = shownSaveState(session_.saveState());
    v.saveConflict = session_.saveConflict();
    v.version = QString::fromStdString(about_.version());
    v.storageDirectory = QString::fromStdString(session_.storageDirectory());
    // An empty key means no outcome to show. Any other key is looked up in the "settings"
    // namespace of the current language, so the text follows a language switch without being
    // stored.
    v.dataActionMessage = messageKey_.empty() ? QString() : loc_.text(messageKey_, "settings");
    // Only these three keys mark the message as a failure. Every other key set in this file, such
    // as "exportSuccess" or "deleteSuccess", shows as a success.
    v.dataActionFailed = messageKey_ == "operationFailed" || messageKey_ == "newerVersionError" ||
                         messageKey_ == "invalidBackupError";
    v.deleteDialogOpen = deleteDialogOpen_;
    v.clearDiagnosticsOnDelete = clearDiagnosticsOnDelete_;
    v.deleting = deleting_;
    v.deleteFailed = deleteFailed_;
    // The counts are the sizes of the session's current content, widened to qint64 for the values
    // struct.
    const auto& data = session_.data();
    v.events = static_cast<qint64>(data.events.size());
    v.projects = static_cast<qint64>(data.projects.size());
    v.priorities = static_cast<qint64>(data.priorities.size());
    v.updateState = about_.updateState();
    v.availableVersion = QString::fromStdString(about_.availableVersion());
    v.diagnosticsLoaded = diagnostics_.loaded();
    v.diagnosticsEnabled = diagnostics_.enabled();
    return v;
}

// Pushes the current values at once, so the container does not stay empty until the first change.
// The redraw lambda has the container as its context object, so Qt drops that connection when the
// container is destroyed.
void SettingsController::attach(SettingsContainer* container) {
    container_ = container;
    container->setValues(values());
    connect(this, &SettingsController::changed, container, [this] {
        if (container_)
            container_->setValues(values());
    });
    // The chosen text is parsed back into a preference. Text that does not parse is ignored, and
    // no change is made.
    connect(container, &SettingsContainer::languageChosen, this, [this](const QString& preference) {
        if (auto p = domain::parseLanguagePreference(preference.toStdString()))
            onLanguageChange(*p);
    });
    connect(container, &SettingsContainer::chooseDirectory, this, &SettingsController::onChooseDirectory);
    connect(container, &SettingsContainer::reloadDiskData, this, &SettingsController::onReloadDiskData);
    connect(container, &SettingsContainer::forceSave, this, &SettingsController::onForceSave);
    connect(container, &SettingsContainer::retrySave, this, &SettingsController::onRetrySave);
    connect(container, &SettingsContainer::exportData, this, &SettingsController::onExport);
    connect(container, &SettingsContainer::exportCalendar, this, &SettingsController::onExportCalendar);
    connect(container, &SettingsContainer::restoreData, this, &SettingsController::onRestore);
    connect(container, &SettingsContainer::deleteRequested, this, &SettingsController::onDeleteData);
    connect(container, &SettingsContainer::deleteDialogClosed, this,
            &SettingsController::onDeleteDialogClose);
    connect(container, &SettingsContainer::clearDiagnosticsOnDeleteChanged, this,
            &SettingsController::onClearDiagnosticsOnDelete);
    connect(container, &SettingsContainer::deleteConfirmed, this, &SettingsController::onConfirmDeleteData);
    // The update-check and link requests go straight to the about controller without passing
    // through this controller.
    connect(container, &SettingsContainer::checkUpdate, &about_, &AboutController::onCheckUpdate);
    connect(container, &SettingsContainer::openRelease, &about_, &AboutController::onOpenRelease);
    connect(container, &SettingsContainer::openSupportLink, &about_, &AboutController::onOpenSupportLink);
    connect(container, &SettingsContainer::diagnosticsEnabledChanged, this,
            &SettingsController::onDiagnosticsEnabled);
    connect(container, &SettingsContainer::exportDiagnostics, this, &SettingsController::onExportDiagnostics);
    connect(container, &SettingsContainer::clearDiagnostics, this, &SettingsController::onClearDiagnostics);
}

// Emits changed even when the key is cleared to empty, so the page always drops the previous
// outcome.
void SettingsController::setMessage(std::string key) {
    messageKey_ = std::move(key);
    emit changed();
}

// updateLanguage hands back the resolved tag. Only the System preference takes its system language
// from that tag; an explicit language leaves the stored system language as it was.
void SettingsController::onLanguageChange(domain::LanguagePreference preference) {
    const std::string resolved = session_.updateLanguage(preference);
    if (preference == domain::LanguagePreference::System)
        systemLanguage_ = languageFromTag(resolved).value_or(Language::English);
    emit changed();
}

// The previous outcome is cleared before the export starts. An error shows "operationFailed", true
// shows "exportSuccess", and false leaves the message empty.
void SettingsController::onExport() {
    setMessage({});
    session_.exportData([this](domain::Result<bool> r) {
        if (!r)
            return setMessage("operationFailed");
        if (*r)
            setMessage("exportSuccess");
    });
}

void SettingsController::onExportCalendar(bool includeFocusRecords) {
    setMessage({});
    // Without a calendar hook the request fails at once, with the same message as a failed export.
    if (!hooks_.exportCalendar)
        return setMessage("operationFailed");
    hooks_.exportCalendar(includeFocusRecords, [this](domain::Result<bool> r) {
        if (!r)
            return setMessage("operationFailed");
        if (*r)
            setMessage("exportSuccess");
    });
}

// restoreData receives two callbacks: confirmRestore, which asks the user about the backup's
// summary, and an outcome callback.
void SettingsController::restoreCompleteData() {
    setMessage({});
    session_.restoreData([this](const domain::BackupSummary& summary) { return confirmRestore(summary); },
                         [this](domain::Result<bool> r) {
                             // The error type chooses the message. NEWER_VERSION shows
                             // "newerVersionError", and any other error shows
                             // "invalidBackupError". A true result shows "restoreSuccess"; false
                             // leaves no message.
                             if (!r)
                                 return setMessage(r.error().is(domain::NEWER_VERSION)
                                                       ? "newerVersionError"
                                                       : "invalidBackupError");
                             if (*r)
                                 setMessage("restoreSuccess");
                         });
}

void SettingsController::changeDataDirectory() {
    setMessage({});
    // The first callback asks whether to use data already found in the target, the second whether
    // to replace the target, and the third receives the outcome.
    session_.changeDirectory([this](const domain::BackupSummary& summary) { return confirmAdopt(summary); },
                             [this] { return confirmReplace(); },
                             [this](domain::Result<core::DirectoryOutcome> r) {
                                 if (!r)
                                     return setMessage("operationFailed");
                                 // Created and Replaced share one message. Cancelled keeps the
                                 // message that was cleared when the flow started.
                                 switch (*r) {
                                 case core::DirectoryOutcome::Adopted:
                                     return setMessage("existingDataUsed");
                                 case core::DirectoryOutcome::Created:
                                 case core::DirectoryOutcome::Replaced:
                                     return setMessage("locationChanged");
                                 case core::DirectoryOutcome::Cancelled:
                                     return;
                                 }
                             });
}

// A failed retry or overwrite shows only in the save state row.
void SettingsController::onRetrySave() {
    session_.retrySave([](domain::Result<domain::Done>) {});
}

void SettingsController::onForceSave() {
    session_.forceSave([](domain::Result<domain::Done>) {});
}

void SettingsController::onReloadDiskData() {
    // Without a reload hook the request does nothing.
    if (hooks_.reload)
        hooks_.reload();
}

// Each opening resets the dialog: clearing diagnostics is checked again and any earlier failure is
// forgotten.
void SettingsController::onDeleteData() {
    clearDiagnosticsOnDelete_ = true;
    deleteFailed_ = false;
    deleteDialogOpen_ = true;
    emit changed();
}

void SettingsController::onDeleteDialogClose() {
    // Closing is refused while a deletion runs, so the dialog cannot vanish before the outcome
    // arrives.
    if (deleting_)
        return;
    deleteDialogOpen_ = false;
    deleteFailed_ = false;
    emit changed();
}

void SettingsController::onClearDiagnosticsOnDelete(bool clear) {
    clearDiagnosticsOnDelete_ = clear;
    emit changed();
}

void SettingsController::onConfirmDeleteData() {
    // Ignores a second confirmation while one runs, and any confirmation without an open dialog.
    if (deleting_ || !deleteDialogOpen_)
        return;
    deleting_ = true;
    deleteFailed_ = false;
    // Emits before the asynchronous reset so the page shows the deleting state at once.
    emit changed();
    // Steps run in order: the document reset, then the log clearing if it was checked, then
    // finishDeletion. clearDiagnosticsOnDelete_ is read when the reset answers, not when the user
    // confirms.
    session_.reset([this](domain::Result<domain::Done> r) {
        if (!r)
            return failDeletion();
        if (!clearDiagnosticsOnDelete_)
            return finishDeletion();
        diagnostics_.clearLogs([this](domain::Result<domain::Done> cleared) {
            if (!cleared)
                return failDeletion();
            finishDeletion();
        });
    });
}

// The flags are cleared without an emit of their own. The changed signal emitted by setMessage
// redraws the closed dialog and the success message together.
void SettingsController::finishDeletion() {
    emit presentWelcome();
    deleting_ = false;
    deleteDialogOpen_ = false;
    setMessage("deleteSuccess");
}

// Steps that completed stay done; the dialog stays open with the failure.
void SettingsController::failDeletion() {
    // Clearing deleting_ lets the user close the dialog or confirm again, with deleteFailed_ shown
    // in the dialog.
    deleting_ = false;
    deleteFailed_ = true;
    setMessage("operationFailed");
}

void SettingsController::onDiagnosticsEnabled(bool enabled) {
    // Nothing is emitted on success. The redraw then depends on the diagnostics client's own
    // changed signal, connected in the constructor.
    diagnostics_.setEnabled(enabled, [this](domain::Result<domain::Done> r) {
        // A failure leaves the switch as it was: draw it from the client's state again.
        if (!r)
            emit changed();
    });
}

void SettingsController::onExportDiagnostics() {
    // The export result is dropped, so no outcome message appears on the data page.
    diagnostics_.exportLogs([](domain::Result<bool>) {});
}

void SettingsController::onClearDiagnostics() {
    // The clearing result is dropped as well; the separate log clearing in the delete flow is the
    // one that reports failure.
    diagnostics_.clearLogs([](domain::Result<domain::Done>) {});
}

bool SettingsController::confirmRestore(const domain::BackupSummary& summary) {
    // Fills the confirmation with the backup's save time, formatted by backupTimeText, and its
    // three counts. The user's answer goes back to restoreData.
    return confirmations_.confirm({.title = loc_.text("restoreJson", "settings"),
                                   .text = loc_.text("restoreConfirm", "settings",
                                                     {{"date", backupTimeText(summary.savedAt).toStdString()},
                                                      {"events", summary.events},
                                                      {"projects", summary.projects},
                                                      {"priorities", summary.priorities}})});
}

bool SettingsController::confirmAdopt(const domain::BackupSummary& summary) {
    // Unlike the restore confirmation, this one names only the counts of the data found, with no
    // save time.
    return confirmations_.confirm({.title = loc_.text("changeLocation", "settings"),
                                   .text = loc_.text("existingDataConfirm", "settings",
                                                     {{"events", summary.events},
                                                      {"projects", summary.projects},
                                                      {"priorities", summary.priorities}})});
}

bool SettingsController::confirmReplace() {
    // Takes no summary: it only asks whether the target's contents may be replaced.
    return confirmations_.confirm({.title = loc_.text("changeLocation", "settings"),
                                   .text = loc_.text("replaceTargetConfirm", "settings")});
}

} // namespace calmora::ui
