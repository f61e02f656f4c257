// The planner's time field: a label, an hour list and a minute list, each followed by its unit word.
// Holds an "HH:MM" value; the lists show it by the rules in time_value.h.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class TimeField : public QWidget {
    Q_OBJECT

  public:
    explicit TimeField(const Localization& localization, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    // Offers hour 24 (end of day), for the end of a range.
    void setAllowEndOfDay(bool allow);

    QString value() const { return value_; }
    // Does not emit valueChanged.
    void setValue(const QString& value);

    QComboBox* hourList() const { return hours_; }
    QComboBox* minuteList() const { return minutes_; }

  signals:
    // Only on a choice of the user.
    void valueChanged(const QString& value);

  private:
    void rebuild();
    void retranslate();

    const Localization& loc_;
    QLabel* label_;
    QComboBox* hours_;
    QLabel* hourUnit_;
    QComboBox* minutes_;
    QLabel* minuteUnit_;
    QString value_ = QStringLiteral("00:00");
    bool allowEndOfDay_ = false;
};

} // namespace calmora::ui
