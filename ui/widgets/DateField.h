// The planner's date field: a date entry in parts with a button that opens a month calendar whose weeks
// start on Monday. Its value is a date key (YYYY-MM-DD); an invalid key shows as an empty entry, and the
// field never reports an empty value.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCalendarWidget;
class QDateEdit;
class QFrame;

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton;
class Localization;

class DateField : public QWidget {
    Q_OBJECT

  public:
    explicit DateField(const Localization& localization, QWidget* parent = nullptr);

    // Empty while the field shows no date.
    QString dateKey() const;
    // Does not emit dateKeyChanged.
    void setDateKey(const QString& key);

    void openPicker();
    bool pickerOpen() const;

    QDateEdit* entry() const { return entry_; }
    // Null until the picker first opens (see buildPicker).
    QCalendarWidget* calendar() const { return calendar_; }
    IconButton* pickerButton() const { return pickerButton_; }

  signals:
    // Always a valid key.
    void dateKeyChanged(const QString& key);

  private:
    // The month calendar is made on first use: a calendar's day table sends focus events for its current
    // cell whenever that cell changes, hidden or not, and a screen reader would hear days of a calendar
    // nobody opened each time a form with a date field is built.
    void buildPicker();
    void choose(const QDate& date);
    void retranslate();

    const Localization& loc_;
    QDateEdit* entry_;
    IconButton* pickerButton_;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

// "YYYY-MM-DD" of a real calendar date, else an invalid QDate.
QDate parseDateKey(const QString& key);

} // namespace calmora::ui
