// A line chart: smooth monotone lines through the points of one or more series, dots that grow on the active
// point, a vertical cursor there, a value axis with horizontal grid lines, category labels (optionally every
// n-th only) and a legend of line markers under the chart.
#pragma once

#include <vector>

#include <QColor>

#include "ui/widgets/charts/ChartView.h"
#include "ui/widgets/charts/chart_geometry.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {

class LineChart : public ChartView {
    Q_OBJECT

  public:
    struct Series {
        QString name; // in the legend
        std::vector<double> values;
        QColor colour;
        double width = 2;
        bool dashed = false; // dashes of 5 and gaps of 4 pixels
        double dotRadius = 3;
        double activeDotRadius = 5;
    };
    struct Data {
        // One label and one tooltip per point.
        std::vector<QString> labels;
        std::vector<QStringList> tooltips;
        std::vector<Series> series;
        // Write the label of every n-th point only (the first included).
        int labelInterval = 1;
    };

    explicit LineChart(QWidget* parent = nullptr);

    void setData(Data data);

    const LineLayout& layout() const { return layout_; }
    // Where the point of a series is drawn.
    QPointF pointPosition(int series, int index) const;
    QRectF itemArea(int index) const override;
    QSize sizeHint() const override { return {480, 228}; }

  protected:
    void relayout() override;
    void paintBase(QPainter& painter) override;
    void paintActive(QPainter& painter, int index) override;
    QRectF activeArea(int index) const override;
    QPointF tooltipAnchor(int index) const override;
    QRectF focusArea(int index) const override;

  private:
    QPen linePen(const Series& series) const;
    void paintLegend(QPainter& painter) const;

    Data data_;
    LineLayout layout_;
};

} // namespace calmora::ui::charts
