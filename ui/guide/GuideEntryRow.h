// The settings entry of one built-in guide, for the "About and help" page: the guide's title, its progress
// ("In progress · 1/3 tasks") and a button that opens its checklist ("Start", "Continue" or "View again").
// The page places it; GuideController::bindEntryRow keeps it up to date and answers its button.
#pragma once

#include <QWidget>

#include "domain/guide/guide_controller.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class GuideEntryRow : public QWidget {
    Q_OBJECT

  public:
    GuideEntryRow(const Localization& localization, const GuideDefinition& definition,
                  QWidget* parent = nullptr);

    void setGuideState(const GuideState& state);

    QLabel* titleLabel() const { return title_; }
    QLabel* progressLabel() const { return progress_; }
    QPushButton* actionButton() const { return action_; }

  signals:
    void openRequested(const QString& guideId);

  private:
    void retranslate();

    const Localization& loc_;
    const GuideDefinition& definition_;
    GuideState state_;
    QLabel* title_;
    QLabel* progress_;
    QPushButton* action_;
};

} // namespace calmora::ui
