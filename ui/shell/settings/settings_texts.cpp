// Composed settings texts.
#include "ui/shell/settings/settings_texts.h"

#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// The status key follows saveState: Loading gives savingShort; Error gives conflictShort when
// saveConflict is set, else saveFailedShort; any other state gives savedShort.
QString dataSummaryText(const Localization& loc, const SettingsValues& values) {
    const char* status = "savedShort";
    if (values.saveState == SaveState::Loading)
        status = "savingShort";
    else if (values.saveState == SaveState::Error)
        status = values.saveConflict ? "conflictShort" : "saveFailedShort";
    // The location names the local file when a directory can be chosen, and browser storage
    // otherwise.
    const QString location = loc.text(values.canChooseDirectory ? "localFile" : "browserStorage", "settings");
    return loc.text(
        "dataSummary", "settings",
        {{"location", location.toStdString()}, {"status", loc.text(status, "settings").toStdString()}});
}

QString versionText(const Localization& loc, const QString& version) {
    // An empty version means it has not been read yet.
    if (version.isEmpty())
        return loc.text("versionLoading", "settings");
    return loc.text("versionValue", "settings", {{"version", version.toStdString()}});
}

} // namespace calmora::ui
