// The display range popup under the toolbar's display options button: start and end times (the end may be
// 24:00), the alert for a range shorter than an hour, and "Restore default". Every valid change is stored at
// once through the callback; an invalid one never leaves the popup.
#pragma once

#include <functional>

#include <QFrame>

#include "domain/document/document_model.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class TimeField;

class DisplayRangePopup : public QFrame {
    Q_OBJECT

  public:
    DisplayRangePopup(const Localization& localization,
                      std::function<void(const domain::CalendarDisplay&)> store, QWidget* parent);

    // The stored range; resets the popup's own copy.
    void setStored(const domain::CalendarDisplay& display);
    const domain::CalendarDisplay& copy() const { return copy_; }
    bool alertShown() const;

  private:
    void retranslate();
    void showCopy();
    void changed();

    const Localization& loc_;
    std::function<void(const domain::CalendarDisplay&)> store_;
    domain::CalendarDisplay copy_;
    QLabel* heading_;
    QLabel* text_;
    QLabel* startLabel_;
    TimeField* start_;
    QLabel* endLabel_;
    TimeField* end_;
    QLabel* alert_;
    QPushButton* restore_;
};

} // namespace calmora::ui
