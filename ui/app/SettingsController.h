// The settings controller: turns what the user does on the settings pages into calls on the document
// session and the diagnostics client, asks the confirmations of the data flows, and keeps the outcome of
// the last data action and the delete dialog's state. Its restore and change-of-location flows also serve
// the storage-recovery view's buttons. It lives as long as the frame; the pages come and go.
#pragma once

#include <QObject>
#include <QPointer>
#include <string>

#include "domain/document/document_model.h"
#include "domain/export/calendar_export.h"
#include "domain/i18n/language.h"
#include "ui/shell/settings/SettingsContainer.h"
#include "ui/shell/settings/settings_values.h"

#include "ui/domain_names.h"

namespace calmora::domain {
struct BackupSummary;
}
namespace calmora::core {
class DiagnosticsClient;
class DocumentSession;
} // namespace calmora::core

namespace calmora::ui {

class AboutController;
class Confirmations;
class DialogLayer;
class Localization;

class SettingsController : public QObject {
    Q_OBJECT
  public:
    struct Hooks {
        // "Reload disk data": the interface boots again and loads what is on disk.
        std::function<void()> reload;
        // "Export calendar (.ics)": the calendar written where the user chooses.
        CalendarExport exportCalendar;
    };

    // Everything given outlives the controller.
    SettingsController(const Localization& localization, core::DocumentSession& session,
                       core::DiagnosticsClient& diagnostics, Confirmations& confirmations,
                       AboutController& about, Hooks hooks, QObject* parent = nullptr);

    SettingsValues values() const;
    // The settings pages' requests go to the handlers below; the container is redrawn on every change.
    void attach(SettingsContainer* container);

    // Settings root.
    void onLanguageChange(domain::LanguagePreference preference);
    Language systemLanguage() const { return systemLanguage_; }

    // Data management.
    void onChooseDirectory() { changeDataDirectory(); }
    void onExport();
    void onExportCalendar(bool includeFocusRecords);
    void onRestore() { restoreCompleteData(); }
    void onRetrySave();
    void onForceSave();
    void onReloadDiskData();
    void onDeleteData();
    void onDeleteDialogClose();
    void onClearDiagnosticsOnDelete(bool clear);
    void onConfirmDeleteData();
    // Key of the settings namespace of the last outcome ("restoreSuccess"…); empty for none.
    const std::string& dataActionMessageKey() const { return messageKey_; }

    // Local diagnostics.
    void onDiagnosticsEnabled(bool enabled);
    void onExportDiagnostics();
    void onClearDiagnostics();

    // The two flows the storage-recovery view shares; their outcome shows on the data page.
    void restoreCompleteData();
    void changeDataDirectory();

  signals:
    void changed();
    // After all saved data was deleted: the guide shows its welcome again.
    void presentWelcome();

  private:
    void watchLanguagePreference();
    void setMessage(std::string key);
    void finishDeletion();
    void failDeletion();
    bool confirmRestore(const domain::BackupSummary& summary);
    bool confirmAdopt(const domain::BackupSummary& summary);
    bool confirmReplace();

    const Localization& loc_;
    core::DocumentSession& session_;
    core::DiagnosticsClient& diagnostics_;
    Confirmations& confirmations_;
    AboutController& about_;
    Hooks hooks_;
    Language systemLanguage_ = Language::English;
    domain::LanguagePreference lastPreference_ = domain::LanguagePreference::System;
    std::string messageKey_;
    bool deleteDialogOpen_ = false;
    bool clearDiagnosticsOnDelete_ = true;
    bool deleting_ = false;
    bool deleteFailed_ = false;
    QPointer<SettingsContainer> container_;
};

// A backup's save time as the operating system writes a local date and time (not the interface
// language's conventions); the text itself when it is not an instant.
QString backupTimeText(const std::string& savedAt);

} // namespace calmora::ui
