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
    // In the area before it has children: moved in later, the cards would be styled again and measured
    // for a first size the area replaces anyway.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("weekSideContent"));
    setWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    energy_ = new WeeklyEnergyCard(localization, content);
    priority_ = new WeeklyPriorityCard(localization, content);
    layout->addWidget(energy_);
    layout->addWidget(priority_);
    layout->addStretch(1);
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
