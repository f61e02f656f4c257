// The review pages' painting costs: each chart painted after a data change (layout and cached picture
// redone) and a hover repaint (the cached picture under the two items' regions and the hover layer); the
// share card rendered and encoded as PNG, next to encoding the same image alone.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "tests/domain/planner/week_test_support.h"
#include "tests/ui/review/review_fixture.h"
#include "ui/i18n/Localization.h"
#include "ui/review/ShareCardPainter.h"
#include "ui/review/insights_charts.h"
#include "ui/widgets/fonts.h"

using namespace calmora;

namespace {

// One Localization is shared by every benchmark. Its bundled tables are loaded only while
// tablesLoaded() is false, and the load result is ignored.
ui::Localization& localization() {
    static ui::Localization loc;
    if (!loc.tablesLoaded())
        (void)loc.loadBundledTables();
    return loc;
}

// Summarises the fixed test weeks at test::at(2026, 3, 25, 15) over `weeks` weeks, with the
// English tables.
domain::InsightsSummary summary(int weeks) {
    return domain::summarizeRange(test::livedWeeks().events, test::at(2026, 3, 25, 15), weeks,
                              domain::Language::English, localization().translator());
}

// Each iteration times both the data change and a full paint of the chart's rect into one reused
// image. The painter ends with the loop body, so each iteration's painting completes inside it.
template <class Chart, class Apply> void paintAfterChange(benchmark::State& state, QSize size, Apply apply) {
    Chart chart;
    chart.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        apply(chart);
        QPainter p(&image);
        chart.renderInto(p, chart.rect());
    }
}

void BM_ColumnChartAfterChange(benchmark::State& state) {
    // The column chart gets a one-week summary; the line and bar charts get twelve weeks.
    const auto rhythm = ui::rhythmColumns(summary(1), localization());
    paintAfterChange<ui::charts::ColumnChart>(state, QSize(560, 228), [&](ui::charts::ColumnChart& chart) {
        chart.setColumns(rhythm.columns, rhythm.average);
    });
}
BENCHMARK(BM_ColumnChartAfterChange)->Unit(benchmark::kMillisecond);

void BM_LineChartAfterChange(benchmark::State& state) {
    const auto trend = ui::trendLines(summary(12), localization());
    paintAfterChange<ui::charts::LineChart>(state, QSize(560, 228),
                                            [&](ui::charts::LineChart& chart) { chart.setData(trend); });
}
BENCHMARK(BM_LineChartAfterChange)->Unit(benchmark::kMillisecond);

void BM_BarChartAfterChange(benchmark::State& state) {
    const auto bars = ui::balanceBars(summary(12), localization());
    paintAfterChange<ui::charts::BarChart>(state, QSize(400, 172),
                                           [&](ui::charts::BarChart& chart) { chart.setBars(bars); });
}
BENCHMARK(BM_BarChartAfterChange)->Unit(benchmark::kMillisecond);

// The pointer moves from one item to the next: the move event is handled, then what the widget repaints is
// painted, the two items' regions with their tooltips. (The event is sent straight to the chart, so the
// window system adds no paint of its own to the figure.)
template <class Chart> void hoverRepaint(benchmark::State& state, Chart& chart, QSize size) {
    // The size is set before the first render so that the layout and cached picture match it.
    chart.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        chart.renderInto(p, chart.rect()); // the cached picture exists, as on screen
    }
    int item = 0;
    for (auto _ : state) {
        // The area to repaint for leaving the current item: its region joined with the tooltip's.
        const QRectF before = chart.itemArea(item) | chart.tooltipRect();
        // Cycles through the items: with 7 items the order is 0, 1, …, 6, 0.
        item = (item + 1) % chart.itemCount();
        const QPointF pos = chart.itemArea(item).center();
        QMouseEvent move(QEvent::MouseMove, pos, chart.mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Sent synchronously, so the chart's hover state and tooltip are updated before the dirty
        // rect is taken.
        QCoreApplication::sendEvent(&chart, &move);
        // Old item and old tooltip, new item and new tooltip, joined. toAlignedRect gives the
        // smallest integer rect that holds them.
        const QRect dirty = (before | chart.itemArea(item) | chart.tooltipRect()).toAlignedRect();
        QPainter p(&image);
        // Only the dirty part is repainted, over the picture left by earlier iterations.
        chart.renderInto(p, dirty);
    }
}

void BM_ColumnChartHover(benchmark::State& state) {
    ui::charts::ColumnChart chart;
    const auto rhythm = ui::rhythmColumns(summary(1), localization());
    chart.setColumns(rhythm.columns, rhythm.average);
    hoverRepaint(state, chart, QSize(560, 228));
}
BENCHMARK(BM_ColumnChartHover)->Unit(benchmark::kMillisecond);

void BM_LineChartHover(benchmark::State& state) {
    ui::charts::LineChart chart;
    chart.setData(ui::trendLines(summary(12), localization()));
    hoverRepaint(state, chart, QSize(560, 228));
}
BENCHMARK(BM_LineChartHover)->Unit(benchmark::kMillisecond);

void BM_BarChartHover(benchmark::State& state) {
    ui::charts::BarChart chart;
    chart.setBars(ui::balanceBars(summary(12), localization()));
    hoverRepaint(state, chart, QSize(400, 172));
}
BENCHMARK(BM_BarChartHover)->Unit(benchmark::kMillisecond);

// The card shows the name and carries a fixed reflection. The week is summarised at the same fixed
// instant as the charts, which is passed twice.
domain::ShareCardContent card() {
    const auto data = test::livedWeeks();
    const auto anchor = test::at(2026, 3, 25, 15);
    domain::ShareCardOptions options;
    options.parts.name = true;
    options.reflection = "I kept Sunday afternoons for the family, and it showed in the rest of the week.";
    const auto week = domain::summarizeShareWeek(data, anchor, domain::Language::English, anchor);
    return domain::shareCardContent(week, options, data.profileName, localization().translator());
}

// Times rendering and PNG encoding together; the two benchmarks after it time each part alone.
void BM_ShareCardRenderAndEncode(benchmark::State& state) {
    const auto content = card();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::renderShareCard(content));
}
BENCHMARK(BM_ShareCardRenderAndEncode)->Unit(benchmark::kMillisecond);

void BM_ShareCardEncodeOnly(benchmark::State& state) {
    // Rendered once, outside the timed loop, so only encodePng is measured.
    const QImage image = ui::renderShareCardImage(card());
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::encodePng(image));
}
BENCHMARK(BM_ShareCardEncodeOnly)->Unit(benchmark::kMillisecond);

void BM_ShareCardRenderOnly(benchmark::State& state) {
    const auto content = card();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::renderShareCardImage(content));
}
BENCHMARK(BM_ShareCardRenderOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A platform already set in the environment is kept; otherwise the run is offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Loaded before any chart or card is painted, so all text is laid out with the shipped fonts.
    ui::loadShippedFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
