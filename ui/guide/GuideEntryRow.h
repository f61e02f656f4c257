// The settings entry of one built-in guide, for the "About and help" page: the guide's title, its progress
// ("In progress · 1/3 tasks"), what choosing it does ("Start", "Continue" or "View again") and a chevron.
// The whole row is one button that opens the guide's checklist, like the page's other rows that open
// something. The page places it; GuideController::bindEntryRow keeps it up to date and answers it.
#pragma once

#include "domain/guide/guide_controller.h"
#include "ui/widgets/SettingsRow.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class GuideEntryRow : public SettingsRow {
    Q_OBJECT

  public:
    GuideEntryRow(const Localization& localization, const GuideDefinition& definition,
                  QWidget* parent = nullptr);

    void setGuideState(const GuideState& state);

    QLabel* progressLabel() const { return copyLabel(); }
    QLabel* actionLabel() const { return valueLabel(); }

  signals:
    void openRequested(const QString& guideId);

  private:
    void retranslate();

    const Localization& loc_;
    const GuideDefinition& definition_;
    GuideState state_;
};

} // namespace calmora::ui
