// Texts of the settings pages that are composed from several values, in one place so that the root page,
// the about page and their tests agree.
#pragma once

#include <QString>

#include "ui/shell/settings/settings_values.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

// "{{location}} · {{status}}": where the data lives and its save state, as the root page shows them.
QString dataSummaryText(const Localization& localization, const SettingsValues& values);
// "Version 0.1.1-beta.2", or "Reading version…" while the version is not known.
QString versionText(const Localization& localization, const QString& version);

} // namespace calmora::ui
