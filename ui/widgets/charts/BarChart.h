// A horizontal bar chart: one row per category with its name on the left, a bar with rounded right-hand
// corners, and its value label right of the bar. The value axis is not drawn.
#pragma once

#include <vector>

#include <QColor>

#include "ui/widgets/charts/ChartView.h"
#include "ui/widgets/charts/chart_geometry.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {

class BarChart : public ChartView {
    Q_OBJECT

  public:
    struct Bar {
        QString name;
        double value = 0;
        QString valueLabel;
        QColor colour;
        QStringList tooltip;
    };

    explicit BarChart(QWidget* parent = nullptr);

    void setBars(std::vector<Bar> bars);

    const BarLayout& layout() const { return layout_; }
    QRectF itemArea(int index) const override;
    QSize sizeHint() const override { return {330, 172}; }

  protected:
    void relayout() override;
    void paintBase(QPainter& painter) override;
    void paintActive(QPainter& painter, int index) override;
    QRectF activeArea(int index) const override;
    QPointF tooltipAnchor(int index) const override;

  private:
    void paintRow(QPainter& painter, std::size_t index) const;

    std::vector<Bar> bars_;
    BarLayout layout_;
};

} // namespace calmora::ui::charts
