// The settings entry of a guide (see GuideEntryRow.h).
#include "ui/guide/GuideEntryRow.h"

#include <QLabel>

#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {

GuideEntryRow::GuideEntryRow(const Localization& localization, const GuideDefinition& definition,
                             QWidget* parent)
    : SettingsRow(parent), loc_(localization), definition_(definition) {
    setObjectName(QStringLiteral("guideEntryRow"));
    setClickable(true);
    setTrailing(Trailing::Chevron);
    valueLabel()->setProperty("tone", QStringLiteral("accent"));
    // A click anywhere on the row asks to open this row's guide by its definition id.
    // GuideController::bindEntryRow answers that request.
    connect(this, &SettingsRow::clicked, this,
            [this] { emit openRequested(QString::fromStdString(definition_.id)); });
    connect(&loc_, &Localization::languageChanged, this, &GuideEntryRow::retranslate);
    retranslate();
}

// The state is kept as a copy, because the title, the progress and the action text are all derived
// from it when the language changes later.
void GuideEntryRow::setGuideState(const GuideState& state) {
    state_ = state;
    retranslate();
}

// Every text is rebuilt from state_ and the definition, so a new state and a language change go
// through one path. The progress copy gets the translated status and the handled and total counts.
void GuideEntryRow::retranslate() {
    const GuideEntry entry = guideEntry(state_, definition_);
    setTitle(loc_.text(entry.titleKey, "guides"));
    const QString status = loc_.text(statusKey(entry.progress.status), "common");
    setCopy(loc_.text("guideProgress", "settings",
                      {{"status", status.toStdString()},
                       {"handled", entry.progress.handled},
                       {"total", entry.progress.total}}));
    setValue(loc_.text(entry.actionKey, "settings"));
}

} // namespace calmora::ui
