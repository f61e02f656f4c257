// A column chart: one column per category with rounded tops, a value axis with horizontal grid lines, a
// dashed reference line (an average) and a hover band behind the active column.
#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include "ui/widgets/charts/ChartView.h"
#include "ui/widgets/charts/chart_geometry.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {

class ColumnChart : public ChartView {
    Q_OBJECT

  public:
    struct Column {
        QString label; // under the column
        double value = 0;
        QStringList tooltip;
    };

    explicit ColumnChart(QWidget* parent = nullptr);

    // `average`: where the dashed reference line goes; none without one.
    void setColumns(std::vector<Column> columns, std::optional<double> average = std::nullopt);
    void setColour(const QColor& colour);

    const ColumnLayout& layout() const { return layout_; }
    QRectF itemArea(int index) const override;
    QSize sizeHint() const override { return {480, 228}; }

  protected:
    void relayout() override;
    void paintBase(QPainter& painter) override;
    void paintActive(QPainter& painter, int index) override;
    QRectF activeArea(int index) const override;
    QPointF tooltipAnchor(int index) const override;

  private:
    void paintColumn(QPainter& painter, int index) const;
    void paintAverage(QPainter& painter) const;

    std::vector<Column> columns_;
    std::optional<double> average_;
    QColor colour_;
    ColumnLayout layout_;
};

} // namespace calmora::ui::charts
