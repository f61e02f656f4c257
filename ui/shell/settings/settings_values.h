// What the settings pages show, as one plain value: the settings controller builds it from the document
// session, the diagnostics client and the update check, and the pages draw it. The pages never see those
// objects; what the user does goes back as the container's signals.
#pragma once

#include <QString>

#include "domain/i18n/language.h"
#include "ui/core/UpdateCheck.h"
#include "ui/shell/shell_types.h"

#include "ui/domain_names.h"

namespace calmora::ui {

struct SettingsValues {
    // Settings root.
    QString languagePreference = QStringLiteral("system"); // "system", "zh-CN" or "en"
    Language systemLanguage = Language::English;
    bool languageSaveFailed = false;
    bool canChooseDirectory = true;
    SaveState saveState = SaveState::Loading;
    bool saveConflict = false;
    // Empty until the version has been read.
    QString version;

    // Data management.
    QString storageDirectory;
    QString dataActionMessage;
    // The message tells of a failure (drawn as one).
    bool dataActionFailed = false;
    bool deleteDialogOpen = false;
    bool clearDiagnosticsOnDelete = true;
    // A deletion is running: the dialog's buttons wait for it.
    bool deleting = false;
    // The last deletion failed; the dialog stays open and says so.
    bool deleteFailed = false;
    // What the delete dialog counts in the current content (a series counts once).
    qint64 events = 0;
    qint64 projects = 0;
    qint64 priorities = 0;

    // About and help.
    core::UpdateState updateState = core::UpdateState::Idle;
    QString availableVersion;
    bool diagnosticsLoaded = false;
    bool diagnosticsEnabled = false;

    bool operator==(const SettingsValues&) const = default;
};

} // namespace calmora::ui
