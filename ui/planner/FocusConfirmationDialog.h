// The focus confirmation dialog (guide target "focus-confirmation" on its card): the summary of the stopped
// session, the long-session warning, the notice of a deleted project, "What did you do?" and "Project",
// "Adjust time" with two date-and-time fields, the invalid-time alert, the overlap notice, and the buttons
// to continue, discard or save. It works on its own copy of the session (FocusConfirmation), taken afresh
// at every opening: closing it forgets a typed title and adjusted times.
#pragma once

#include "domain/planner/focus_rules.h"
#include "ui/widgets/ModalFrame.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class NoticeBox;

class FocusConfirmationDialog : public ModalFrame {
    Q_OBJECT

  public:
    FocusConfirmationDialog(const Localization& localization, QWidget* parent);

    // Opens on `copy`; `data` gives the project list and the occurrences for the overlap notice.
    void openWith(const FocusConfirmation& copy, const AppData& data);
    // New stored events while open (the overlap notice follows them).
    void setEvents(const EventList& events);

    const FocusConfirmation& copy() const { return copy_; }

    QLabel* startedValue() const { return startedValue_; }
    QLabel* endedValue() const { return endedValue_; }
    QLabel* actualValue() const { return actualValue_; }
    NoticeBox* warning() const { return warning_; }
    NoticeBox* projectRemovedNotice() const { return removed_; }
    QLineEdit* titleField() const { return title_; }
    QComboBox* projectList() const { return project_; }
    QPushButton* adjustToggle() const { return adjust_; }
    QDateTimeEdit* startField() const { return startField_; }
    QDateTimeEdit* endField() const { return endField_; }
    NoticeBox* invalidTimeAlert() const { return invalid_; }
    QLabel* overlapNotice() const { return overlap_; }
    QPushButton* continueButton() const { return continue_; }
    QPushButton* discardButton() const { return discard_; }
    QPushButton* saveButton() const { return save_; }

  signals:
    void continueRequested();
    void discardRequested();
    void saveRequested(const calmora::domain::TimedFocusResult& result);

  private:
    void retranslate();
    void refresh();
    void showAdjustment(bool shown);
    void loadFields();

    const Localization& loc_;
    FocusConfirmation copy_;
    EventList events_;
    bool loading_ = false;

    QLabel* startedCaption_;
    QLabel* startedValue_;
    QLabel* endedCaption_;
    QLabel* endedValue_;
    QLabel* actualCaption_;
    QLabel* actualValue_;
    NoticeBox* warning_;
    NoticeBox* removed_;
    QLabel* titleLabel_;
    QLineEdit* title_;
    QLabel* projectLabel_;
    QComboBox* project_;
    QPushButton* adjust_;
    QWidget* adjustPanel_;
    QLabel* startFieldLabel_;
    QDateTimeEdit* startField_;
    QLabel* endFieldLabel_;
    QDateTimeEdit* endField_;
    NoticeBox* invalid_;
    QLabel* overlap_;
    QPushButton* continue_;
    QPushButton* discard_;
    QPushButton* save_;
};

} // namespace calmora::ui
