// The event editor's form: heading, name, date, start, duration, type, repeat (with the month-end box),
// note, the overlap notice and the Delete and Save buttons. It edits an EventDraft and reports what the
// user asks for; the controller decides what is sent. Built from standard controls so it can sit in any
// dialog frame.
#pragma once

#include <QWidget>

#include "ui/planner/recurrence.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace calmora::ui {

class Localization;

class EventEditorForm : public QWidget {
    Q_OBJECT

  public:
    explicit EventEditorForm(const Localization& localization, QWidget* parent = nullptr);

    // `events` and `editedId` feed the overlap notice; `existing` shows Delete and the edit heading.
    void open(const EventDraft& draft, bool existing, EventList events, std::string editedId);
    const EventDraft& draft() const { return draft_; }
    QLineEdit* nameField() const { return name_; }

  signals:
    void saveRequested(const calmora::ui::EventDraft& draft);
    void deleteRequested();

  private:
    void retranslate();
    void fillStartLists();
    void refresh();

    const Localization& loc_;
    EventDraft draft_;
    EventList events_;
    std::string editedId_;
    bool existing_ = false;
    bool loading_ = false;

    QLabel* heading_;
    QLabel* intro_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* dateLabel_;
    QDateEdit* date_;
    QLabel* startLabel_;
    QComboBox* hour_;
    QComboBox* minute_;
    QLabel* durationLabel_;
    QLineEdit* duration_;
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
