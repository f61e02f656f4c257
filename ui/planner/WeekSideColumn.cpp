// The right-hand column (see WeekSideColumn.h).
#include "ui/planner/WeekSideColumn.h"

#include <QVBoxLayout>

#include "ui/planner/WeeklyEnergyCard.h"
#include "ui/planner/WeeklyPriorityCard.h"
#include "ui/widgets/style.h"

#include "ui/domain_names.h"

namespace calmora::ui {

WeekSideColumn::WeekSideColumn(const Localization& localization, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("weekSideColumn"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its cards' controls are the stops; the column itself would be a silent one.
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("weekSideContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    energy_ = new WeeklyEnergyCard(localization, content);
    priority_ = new WeeklyPriorityCard(localization, content);
    layout->addWidget(energy_);
    layout->addWidget(priority_);
    layout->addStretch(1);
    setWidget(content);
    setStyleSheet(withThemeColours(QStringLiteral(
        "#weekSideColumn, #weekSideContent { background: transparent; }"
        "#weeklyEnergyCard, #weeklyPriorityCard { background: @surface; border: 1px solid @border; "
        "border-radius: 18px; }"
        "#weeklyEnergyLabel, #priorityLabel { color: @accent; }"
        "#weeklyEnergyHeading, #priorityHeading, #priorityTitle { color: @ink; }"
        "#weeklyEnergyCopy, #priorityHint, #weeklyFocusHoursCaption, #weeklyOpenTimeCaption { color: @muted; "
        "}"
        "#energyFigure { background: @sidebar; border: 1px solid @border; border-radius: 12px; }"
        "#weeklyFocusHours, #weeklyOpenTime { color: @ink; }"
        "#priorityProject { background: @sidebar; border: 1px solid @border; border-radius: 12px; }"
        "#priorityProjectArchived { color: @muted; background: @surfaceMuted; border-radius: 8px; padding: "
        "1px 7px; }"
        "#prioritySessions, #priorityInvested { color: @muted; }"
        "#priorityTip { color: @muted; border-top: 1px solid @border; padding-top: 10px; }"
        "#weekSideColumn QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
        "#weekSideColumn QScrollBar::handle:vertical { background: @borderStrong; border-radius: 3px; "
        "min-height: 30px; }"
        "#weekSideColumn QScrollBar::add-line, #weekSideColumn QScrollBar::sub-line { height: 0; }")));
}

void WeekSideColumn::setSummary(const WeekSummary& summary) {
    energy_->setFigures(summary.focusMinutes, summary.openTime);
    priority_->setPriority(summary.priority, summary.investment);
}

void WeekSideColumn::setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds) {
    energy_->setFocusStatus(state, elapsedMilliseconds);
}

void WeekSideColumn::setReducedMotion(bool reduced) {
    energy_->setReducedMotion(reduced);
}

} // namespace calmora::ui
