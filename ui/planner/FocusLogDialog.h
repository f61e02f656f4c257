// The log-past-focus dialog ("Record focus", guide target "focus-form" on its card): what was done, the date,
// the start time, the minutes and the project, the overlap notice, and "Record this focus session". The
// project follows the chosen date's weekly priority until the user picks one (withLogDate / withLogProject).
#pragma once

#include "domain/planner/focus_rules.h"
#include "ui/widgets/ModalFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class DateField;
class DigitsField;
class Localization;
class TimeField;

class FocusLogDialog : public ModalFrame {
    Q_OBJECT

  public:
    FocusLogDialog(const Localization& localization, QWidget* parent);

    void openWith(const FocusLogForm& form, const AppData& data);
    void setData(const AppData& data);

    const FocusLogForm& form() const { return form_; }
    QLineEdit* titleField() const { return title_; }
    DateField* dateField() const { return date_; }
    TimeField* startField() const { return start_; }
    DigitsField* minutesField() const { return minutes_; }
    QComboBox* projectList() const { return project_; }
    QLabel* overlapNotice() const { return overlap_; }
    QPushButton* saveButton() const { return save_; }

  signals:
    void saveRequested(const calmora::domain::FocusLogForm& form);

  private:
    void retranslate();
    void refresh();
    void showProject();

    const Localization& loc_;
    FocusLogForm form_;
    AppData data_;
    bool loading_ = false;

    QLabel* titleLabel_;
    QLineEdit* title_;
    QLabel* dateLabel_;
    DateField* date_;
    QLabel* startLabel_;
    TimeField* start_;
    QLabel* minutesLabel_;
    DigitsField* minutes_;
    QLabel* projectLabel_;
    QComboBox* project_;
    QLabel* overlap_;
    QPushButton* save_;
};

} // namespace calmora::ui
