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
    // The field's name for assistive technology when its visible label stands outside it (setLabel({})).
    // The lists are read as this name with "Hour" and "Minute": on Linux, Qt names a list only by the
    // labels beside it whose buddy it is, so each list has one, hidden, of its own.
    void setSpokenLabel(const QString& label);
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
    void renameLists();

    const Localization& loc_;
    QLabel* label_;
    QComboBox* hours_;
    QLabel* hourUnit_;
    QComboBox* minutes_;
    QLabel* minuteUnit_;
    QLabel* hourName_;
    QLabel* minuteName_;
    QString spokenLabel_;
    QString value_ = QStringLiteral("00:00");
    bool allowEndOfDay_ = false;
};

} // namespace calmora::ui
