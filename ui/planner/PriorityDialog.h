// The weekly priority dialog: "The most important thing this week", the priority text (focused, starting
// with the shown priority's title) and the linked project ("Do not link a project", the active projects and
// the linked one even when archived), and "Save weekly priority", enabled while the trimmed text is not
// empty. It hands back the priority.update to send.
#pragma once

#include "domain/planner/project_rules.h"
#include "ui/widgets/ModalFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class PriorityDialog : public ModalFrame {
    Q_OBJECT

  public:
    PriorityDialog(const Localization& localization, QWidget* parent);

    // `priority` is the shown one, stored or the week's default.
    void openWith(const WeeklyPriority& priority, const std::vector<Project>& projects);

    QLineEdit* textField() const { return text_; }
    QComboBox* projectList() const { return project_; }
    QPushButton* saveButton() const { return save_; }

  signals:
    void saveRequested(const calmora::domain::action::PriorityUpdate& update);

  private:
    void retranslate();

    const Localization& loc_;
    WeeklyPriority priority_;
    QLabel* textLabel_;
    QLineEdit* text_;
    QLabel* projectLabel_;
    QComboBox* project_;
    QPushButton* save_;
};

} // namespace calmora::ui
