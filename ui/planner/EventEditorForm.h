// The event editor's form: name, date, start, duration, type, repeat (with the month-end box), note, the
// overlap notice and the Delete and Save buttons. It edits an EventDraft and reports what the user asks for;
// the controller decides what is sent. The heading and intro are texts for the frame that shows the form,
// and the buttons are handed to the frame's button row.
#pragma once

#include <QWidget>

#include "domain/planner/recurrence.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class DateField;
class DigitsField;
class Localization;
class TimeField;

class EventEditorForm : public QWidget {
    Q_OBJECT

  public:
    explicit EventEditorForm(const Localization& localization, QWidget* parent = nullptr);

    // `events` and `editedId` feed the overlap notice; `existing` shows Delete and the edit heading.
    void open(const EventDraft& draft, bool existing, EventList events, std::string editedId);
    const EventDraft& draft() const { return draft_; }
    QLineEdit* nameField() const { return name_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* saveButton() const { return save_; }
    // "Edit event" or "Add life commitment", and the intro below it.
    QString heading() const;
    QString intro() const;

  signals:
    // The heading or intro changed (a new record, another language).
    void textsChanged();
    void saveRequested(const calmora::domain::EventDraft& draft);
    void deleteRequested();

  private:
    void retranslate();
    void refresh();

    const Localization& loc_;
    EventDraft draft_;
    EventList events_;
    std::string editedId_;
    bool existing_ = false;
    bool loading_ = false;
    // The field shows whole minutes and five digits at most; until the user edits it, the draft keeps the
    // stored length (22.5 or 100000 minutes) instead of what the field could show of it.
    bool durationEdited_ = false;

    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* dateLabel_;
    DateField* date_;
    QLabel* startLabel_;
    TimeField* start_;
    QLabel* durationLabel_;
    DigitsField* duration_;
    QLabel* typeLabel_;
    QComboBox* type_;
    QLabel* repeatLabel_;
    QComboBox* repeat_;
    QCheckBox* monthEnd_;
    QLabel* noteLabel_;
    QPlainTextEdit* note_;
    QLabel* overlap_;
    QPushButton* delete_;
    QPushButton* save_;
};

} // namespace calmora::ui
