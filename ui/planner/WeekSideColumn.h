// The calendar page's right-hand column: the weekly energy card above the weekly priority card, in a scroll
// area of its own, so that the column scrolls independently of the calendar panel.
#pragma once

#include <QScrollArea>

#include "domain/planner/week_summary.h"
#include "ui/widgets/FocusButton.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class WeeklyEnergyCard;
class WeeklyPriorityCard;

class WeekSideColumn : public QScrollArea {
    Q_OBJECT

  public:
    explicit WeekSideColumn(const Localization& localization, QWidget* parent = nullptr);

    void setSummary(const WeekSummary& summary);
    void setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void setReducedMotion(bool reduced);

    WeeklyEnergyCard* energyCard() const { return energy_; }
    WeeklyPriorityCard* priorityCard() const { return priority_; }

  private:
    WeeklyEnergyCard* energy_;
    WeeklyPriorityCard* priority_;
};

} // namespace calmora::ui
