// Chart data of the insights page (see insights_charts.h).
#include "ui/review/insights_charts.h"

#include "ui/i18n/Localization.h"
#include "ui/widgets/Theme.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

// Keeps the order of the given texts; an empty vector gives an empty list.
QStringList lines(const std::vector<std::string>& texts) {
    QStringList out;
    for (const auto& t : texts)
        out << QString::fromStdString(t);
    return out;
}

} // namespace

QColor insightsTypeColour(EventType type) {
    switch (type) {
    case EventType::Rest:
        return theme::kChartRest;
    case EventType::Health:
        return theme::kChartHealth;
    case EventType::Life:
        return theme::kChartLife;
    case EventType::Focus:
        return theme::kChartFocus;
    }
    // Reached only by a value outside the four listed cases; it is painted as focus.
    return theme::kChartFocus;
}

RhythmColumns rhythmColumns(const InsightsSummary& summary, const Localization& loc) {
    RhythmColumns out;
    for (const auto& point : summary.points)
        out.columns.push_back({QString::fromStdString(point.label), point.focusMinutes,
                               lines(pointTooltipLines(point, loc.language(), loc.translator()))});
    // Always divides by seven, however many points the summary holds: 350 focus minutes give a
    // dashed line at 50.
    out.average = summary.focusMinutes / 7;
    return out;
}

charts::LineChart::Data trendLines(const InsightsSummary& summary, const Localization& loc) {
    charts::LineChart::Data data;
    charts::LineChart::Series focus{
        loc.text("focus", "insights"), {}, theme::kChartFocusLine, 2.5, false, 3, 5};
    charts::LineChart::Series life{
        loc.text("lifeCommitments", "insights"), {}, theme::kChartLifeLine, 2, true, 2.5, 4};
    // Labels, tooltips and both series' values are pushed in the same loop, so index i in each
    // refers to the same week point.
    for (const auto& point : summary.points) {
        data.labels.push_back(QString::fromStdString(point.label));
        data.tooltips.push_back(lines(pointTooltipLines(point, loc.language(), loc.translator())));
        focus.values.push_back(point.focusMinutes);
        life.values.push_back(point.lifeMinutes);
    }
    data.series = {std::move(focus), std::move(life)};
    // Only a range of exactly 12 weeks writes every other label; any other range writes every
    // label.
    data.labelInterval = summary.rangeWeeks == 12 ? 2 : 1;
    return data;
}

std::vector<charts::BarChart::Bar> balanceBars(const InsightsSummary& summary, const Localization& loc) {
    std::vector<charts::BarChart::Bar> bars;
    // One bar per category entry, kept in the summary's order, coloured by its record type.
    for (const auto& total : summary.categories)
        bars.push_back({QString::fromStdString(total.label), total.minutes,
                        QString::fromStdString(total.labelValue), insightsTypeColour(total.category),
                        lines(categoryTooltipLines(total, loc.language(), loc.translator()))});
    return bars;
}

} // namespace calmora::ui
