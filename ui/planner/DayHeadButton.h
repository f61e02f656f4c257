// One day head of the week grid: the short weekday name above the day of the month, today's number in a
// filled circle. A button: pressing it adds an event on that day.
#pragma once

#include <QAbstractButton>

#include "ui/domain_names.h"

namespace calmora::ui {

class DayHeadButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit DayHeadButton(QWidget* parent = nullptr);

    void setDay(const QString& weekday, int dayOfMonth, bool today);
    bool isToday() const { return today_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString weekday_;
    int day_ = 1;
    bool today_ = false;
};

} // namespace calmora::ui
