// The insights summary as chart data: the rhythm columns of one week, the trend lines of longer ranges and
// the balance bars of the three life categories, with their tooltip texts in the interface language, and
// the colours of the record types on the insights page.
#pragma once

#include <QColor>

#include "domain/review/insights.h"
#include "ui/widgets/charts/BarChart.h"
#include "ui/widgets/charts/ColumnChart.h"
#include "ui/widgets/charts/LineChart.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

// Columns, chart and record dots of focus; the three life categories.
QColor insightsTypeColour(EventType type);

struct RhythmColumns {
    std::vector<charts::ColumnChart::Column> columns;
    // The week's daily average of focus minutes (focus minutes / 7): the dashed line.
    double average = 0;
};
// One column per day point (a one-week summary), the day's focus minutes.
RhythmColumns rhythmColumns(const InsightsSummary& summary, const Localization& localization);

// Two lines over the week points: focus minutes ("Focus") and life minutes ("Life commitments", dashed);
// with twelve points only every other label is written.
charts::LineChart::Data trendLines(const InsightsSummary& summary, const Localization& localization);

// One bar per life category, rest, health, life: minutes long, labelled with their hours.
std::vector<charts::BarChart::Bar> balanceBars(const InsightsSummary& summary,
                                               const Localization& localization);

} // namespace calmora::ui
