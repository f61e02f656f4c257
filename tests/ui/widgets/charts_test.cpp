// The painted charts as a user meets them: clicks, hover, keys and what a screen reader is told.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>

#include "ui/widgets/charts/BarChart.h"
#include "ui/widgets/charts/ColumnChart.h"
#include "ui/widgets/charts/LineChart.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

// Each item has two tooltip lines. Joined with ", " they form the accessible name checked below.
QStringList tip(int i) {
    return {QStringLiteral("Day %1").arg(i), QStringLiteral("%1 minutes").arg(i * 10)};
}

std::vector<ColumnChart::Column> week() {
    std::vector<ColumnChart::Column> columns;
    // Days 1 and 4 are empty, so their columns have no height to click.
    const double values[] = {30, 0, 90, 15, 0, 45, 60};
    for (int i = 0; i < 7; ++i)
        columns.push_back({QStringLiteral("D%1").arg(i), values[i], tip(i)});
    return columns;
}

LineChart::Data trend(int points) {
    LineChart::Data data;
    LineChart::Series focus{QStringLiteral("Focus"), {}, Qt::darkGreen, 2.5, false, 3, 5};
    LineChart::Series life{QStringLiteral("Life"), {}, Qt::gray, 2, true, 2.5, 4};
    for (int i = 0; i < points; ++i) {
        data.labels.push_back(QStringLiteral("3/%1").arg(i + 1));
        data.tooltips.push_back(tip(i));
        // Focus goes 0, 20, 40, 60, 10, 30, 50, 0, … so its line turns back, while Life falls from
        // 100 by 5 at each point.
        focus.values.push_back(i * 20 % 70);
        life.values.push_back(100 - i * 5);
    }
    data.series = {focus, life};
    // Only the 12-point trend uses 2; the keyboard test checks that this does not make the keys
    // skip points.
    data.labelInterval = points == 12 ? 2 : 1;
    return data;
}

std::vector<BarChart::Bar> categories() {
    return {{QStringLiteral("Rest"), 120, QStringLiteral("2.0 h"), Qt::yellow, tip(0)},
            {QStringLiteral("Health"), 0, QStringLiteral("0.0 h"), Qt::green, tip(1)},
            {QStringLiteral("Life"), 60, QStringLiteral("1.0 h"), Qt::cyan, tip(2)}};
}

// Each chart with its data, shown at the size of its card.
template <class Chart> struct Shown {
    Chart chart;
    // The chart is resized, shown and exposed before any test reads layout() or pointPosition(),
    // so those match this size. The chart is destroyed with the Shown at the end of its scope.
    Shown(QSize size) {
        chart.resize(size);
        chart.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }
};

TEST(Charts, ClickingAColumnAPointOrABarSelectsIt) {
    Shown<ColumnChart> columns(QSize(520, 228));
    columns.chart.setColumns(week(), 240.0 / 7);
    QSignalSpy columnSpy(&columns.chart, &ColumnChart::activated);
    // Column 2 holds 90, the tallest, so its centre lies well inside it.
    QTest::mouseClick(&columns.chart, Qt::LeftButton, {},
                      columns.chart.layout().columns[2].center().toPoint());
    // An empty day is chosen by its band.
    QTest::mouseClick(&columns.chart, Qt::LeftButton, {}, columns.chart.layout().bands[4].center().toPoint());
    ASSERT_EQ(columnSpy.size(), 2);
    EXPECT_EQ(columnSpy[0][0].toInt(), 2);
    EXPECT_EQ(columnSpy[1][0].toInt(), 4);

    Shown<LineChart> lines(QSize(520, 228));
    lines.chart.setData(trend(8));
    QSignalSpy lineSpy(&lines.chart, &LineChart::activated);
    // This is point 5 of series 0. The signal carries the point's index, not the series.
    QTest::mouseClick(&lines.chart, Qt::LeftButton, {}, lines.chart.pointPosition(0, 5).toPoint());
    // Anywhere over a point: the nearest point's column of the plot.
    const QPointF between = (lines.chart.pointPosition(1, 2) + lines.chart.pointPosition(1, 3)) / 2;
    // The midpoint between points 2 and 3, moved 3 px left, is nearer point 2. The bands meet
    // halfway, so 2 is reported.
    QTest::mouseClick(&lines.chart, Qt::LeftButton, {}, (between - QPointF(3, 0)).toPoint());
    ASSERT_EQ(lineSpy.size(), 2);
    EXPECT_EQ(lineSpy[0][0].toInt(), 5);
    EXPECT_EQ(lineSpy[1][0].toInt(), 2);

    Shown<BarChart> bars(QSize(330, 172));
    bars.chart.setBars(categories());
    QSignalSpy barSpy(&bars.chart, &BarChart::activated);
    QTest::mouseClick(&bars.chart, Qt::LeftButton, {}, bars.chart.layout().bars[2].center().toPoint());
    ASSERT_EQ(barSpy.size(), 1);
    EXPECT_EQ(barSpy[0][0].toInt(), 2);

    // A press that ends elsewhere is no click.
    QTest::mousePress(&bars.chart, Qt::LeftButton, {}, bars.chart.layout().bars[0].center().toPoint());
    // The press was on bar 0 and the release on row 2, so the count stays at the one earlier
    // click.
    QTest::mouseRelease(&bars.chart, Qt::LeftButton, {}, bars.chart.layout().rows[2].center().toPoint());
    EXPECT_EQ(barSpy.size(), 1);
}

TEST(Charts, ArrowKeysMoveBetweenItemsAndEnterSelects) {
    Shown<ColumnChart> columns(QSize(520, 228));
    // No average is passed here.
    columns.chart.setColumns(week());
    columns.chart.activateWindow();
    columns.chart.setFocus();
    QTRY_VERIFY(columns.chart.hasFocus());
    EXPECT_EQ(columns.chart.focusedItem(), 0);
    EXPECT_EQ(columns.chart.activeItem(), 0) << "the focused column shows its tooltip";
    QSignalSpy spy(&columns.chart, &ColumnChart::activated);
    // From 0, Right, Right, Left, Right reach 2 and Return sends 2. End goes to 6, Right cannot
    // pass it, and Enter sends 6. Home and Space send 0.
    QTest::keyClick(&columns.chart, Qt::Key_Right);
    QTest::keyClick(&columns.chart, Qt::Key_Right);
    QTest::keyClick(&columns.chart, Qt::Key_Left);
    QTest::keyClick(&columns.chart, Qt::Key_Right);
    QTest::keyClick(&columns.chart, Qt::Key_Return);
    QTest::keyClick(&columns.chart, Qt::Key_End);
    QTest::keyClick(&columns.chart, Qt::Key_Right); // stays on the last
    QTest::keyClick(&columns.chart, Qt::Key_Enter);
    QTest::keyClick(&columns.chart, Qt::Key_Home);
    QTest::keyClick(&columns.chart, Qt::Key_Space);
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][0].toInt(), 2);
    EXPECT_EQ(spy[1][0].toInt(), 6);
    EXPECT_EQ(spy[2][0].toInt(), 0);

    Shown<BarChart> bars(QSize(330, 172));
    bars.chart.setBars(categories());
    bars.chart.activateWindow();
    bars.chart.setFocus();
    QTRY_VERIFY(bars.chart.hasFocus());
    QSignalSpy barSpy(&bars.chart, &BarChart::activated);
    // Down, Down, Up from bar 0 end on bar 1, the empty one, which Return still selects.
    QTest::keyClick(&bars.chart, Qt::Key_Down);
    QTest::keyClick(&bars.chart, Qt::Key_Down);
    QTest::keyClick(&bars.chart, Qt::Key_Up);
    QTest::keyClick(&bars.chart, Qt::Key_Return);
    ASSERT_EQ(barSpy.size(), 1);
    EXPECT_EQ(barSpy[0][0].toInt(), 1);

    Shown<LineChart> lines(QSize(520, 228));
    lines.chart.setData(trend(12));
    lines.chart.activateWindow();
    lines.chart.setFocus();
    QTRY_VERIFY(lines.chart.hasFocus());
    QSignalSpy lineSpy(&lines.chart, &LineChart::activated);
    // labelInterval 2 does not make the keys skip points: four presses from 0 reach point 4.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&lines.chart, Qt::Key_Right);
    QTest::keyClick(&lines.chart, Qt::Key_Return);
    ASSERT_EQ(lineSpy.size(), 1);
    EXPECT_EQ(lineSpy[0][0].toInt(), 4);
}

TEST(Charts, HoverShowsTheTooltipAndRepaintsOnlyWhatChanged) {
    Shown<ColumnChart> columns(QSize(520, 228));
    columns.chart.setColumns(week(), 30);
    // Every repaint after the first picture is recorded.
    struct PaintSpy : QObject {
        QRegion painted;
        // Returning false lets the chart still receive and paint every event; the spy only records
        // the painted regions.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } spy;
    // Waiting for the layout, then one pass of the event loop, lets the paints from show and
    // setColumns finish before the spy starts. Only the hover's repaint is counted.
    QTRY_VERIFY(columns.chart.layout().columns.size() == 7);
    QTest::qWait(0);
    columns.chart.installEventFilter(&spy);
    spy.painted = {};
    // Day 1 is empty, so hover too goes by band.
    QTest::mouseMove(&columns.chart, columns.chart.layout().bands[1].center().toPoint());
    EXPECT_EQ(columns.chart.hoveredItem(), 1);
    EXPECT_FALSE(columns.chart.tooltipRect().isEmpty());
    QTRY_VERIFY(!spy.painted.isEmpty());
    const QRect painted = spy.painted.boundingRect();
    EXPECT_TRUE(painted.contains(columns.chart.layout().bands[1].toAlignedRect()));
    EXPECT_TRUE(painted.contains(columns.chart.tooltipRect().toAlignedRect()));
    // Band 5 lies away from band 1 and its tooltip. A repaint of the whole chart would cover it
    // and fail here.
    EXPECT_FALSE(painted.contains(columns.chart.layout().bands[5].toAlignedRect()));

    // New data: nothing is hovered any more until the pointer moves.
    columns.chart.setColumns(week());
    // The pointer still rests on band 1, yet the new columns clear the hover.
    EXPECT_EQ(columns.chart.hoveredItem(), -1);
}

// The chart reads as a List, and each point index reads as a ListItem child named by its tooltip
// lines.
TEST(Charts, EveryItemIsAnAccessibleChildWithItsTooltipText) {
    Shown<LineChart> lines(QSize(520, 228));
    lines.chart.setData(trend(4));
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(&lines.chart);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::List);
    ASSERT_EQ(chart->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* item = chart->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name), tip(i).join(QStringLiteral(", ")));
        EXPECT_EQ(item->parent(), chart);
        EXPECT_EQ(chart->indexOfChild(item), i);
        // Pointers are compared, so asking twice must return the same interface, not a new one.
        EXPECT_EQ(chart->child(i), item) << "one interface per item";
    }
    // childAt takes screen coordinates, hence mapToGlobal on point 2 of the first series.
    const QPoint global = lines.chart.mapToGlobal(lines.chart.pointPosition(0, 2).toPoint());
    EXPECT_EQ(chart->childAt(global.x(), global.y()), chart->child(2));

    QSignalSpy spy(&lines.chart, &LineChart::activated);
    auto* action = chart->child(3)->actionInterface();
    ASSERT_NE(action, nullptr);
    // The press action on child 3 selects it just as a click would.
    action->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toInt(), 3);

    // Fewer points: the children follow.
    lines.chart.setData(trend(2));
    EXPECT_EQ(chart->childCount(), 2);
    EXPECT_EQ(chart->child(1)->text(QAccessible::Name), tip(1).join(QStringLiteral(", ")));
    // The chart interface fetched before the change stays in use, and index 2 is now past the end.
    EXPECT_EQ(chart->child(2), nullptr);
}

} // namespace
} // namespace calmora::ui::charts
