// The weekly priority card under the energy card: the week's priority (stored, or the default of a week
// without one), its tick and edit buttons, the linked project with "Archived" and the focus that went into
// it that week (session count and invested time), and for an unstored week the heading, the hint and the tip.
#pragma once

#include <QWidget>

#include "domain/planner/project_rules.h"

class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class ColourDot;
class IconButton;
class Localization;
class TickButton;

class WeeklyPriorityCard : public QWidget {
    Q_OBJECT

  public:
    explicit WeeklyPriorityCard(const Localization& localization, QWidget* parent = nullptr);

    void setPriority(const ShownPriority& shown, const PriorityInvestment& investment);

    TickButton* tickButton() const { return tick_; }
    IconButton* editButton() const { return edit_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* projectName() const { return projectName_; }
    QLabel* archivedTag() const { return archived_; }
    QLabel* sessionsLabel() const { return sessions_; }
    QLabel* investedLabel() const { return invested_; }

  signals:
    void tickRequested();
    void editRequested();

  private:
    void retranslate();
    void refresh();

    const Localization& loc_;
    ShownPriority shown_;
    PriorityInvestment investment_;
    QLabel* eyebrow_;
    IconButton* edit_;
    QLabel* heading_;
    TickButton* tick_;
    QLabel* title_;
    QLabel* hint_;
    QWidget* projectBox_;
    ColourDot* projectDot_;
    QLabel* projectName_;
    QLabel* archived_;
    QLabel* sessions_;
    QLabel* invested_;
    QLabel* tip_;
};

} // namespace calmora::ui
