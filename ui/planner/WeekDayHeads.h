// The row of seven day heads above the week grid, placed on the grid's columns (right of the time axis).
#pragma once

#include <array>

#include <QWidget>

#include "domain/planner/week_view.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class DayHeadButton;
class Localization;

class WeekDayHeads : public QWidget {
    Q_OBJECT

  public:
    explicit WeekDayHeads(const Localization& localization, QWidget* parent = nullptr);

    void setView(const WeekView& view);
    DayHeadButton* head(int dayIndex) const { return heads_[static_cast<std::size_t>(dayIndex)]; }

  signals:
    void dayPressed(int dayIndex);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void retranslate();

    const Localization& loc_;
    std::array<DayHeadButton*, 7> heads_{};
    WeekView view_;
};

} // namespace calmora::ui
