// The row of seven day heads above the week grid, placed on the grid's columns (right of the time axis).
#pragma once

#include <array>
#include <memory>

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

    // Shared with the grid: the heads read only the week's dates.
    void setView(std::shared_ptr<const WeekView> view);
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
    std::shared_ptr<const WeekView> view_ = std::make_shared<WeekView>();
};

} // namespace calmora::ui
