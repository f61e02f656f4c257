// The project dialog: "New project" or "Edit project", the name (focused), the one-sentence goal, the five
// colour swatches and "Save project", enabled while the trimmed name is not empty. It hands back the
// ProjectForm; the controller builds the project and sends it.
#pragma once

#include <QList>

#include "domain/planner/project_rules.h"
#include "ui/widgets/ModalFrame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class ColorSwatch;
class Localization;

class ProjectDialog : public ModalFrame {
    Q_OBJECT

  public:
    ProjectDialog(const Localization& localization, QWidget* parent);

    // `editing` is the stored project, or none for a new one.
    void openWith(const Project* editing);
    bool editing() const { return editing_; }
    ProjectForm form() const;

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* goalField() const { return goal_; }
    QList<ColorSwatch*> swatches() const { return swatches_; }
    QPushButton* saveButton() const { return save_; }

  signals:
    void saveRequested(const calmora::domain::ProjectForm& form);

  private:
    void retranslate();
    void refresh();

    const Localization& loc_;
    bool editing_ = false;
    // A stored colour that is none of the five: kept unless the user picks a swatch.
    std::string keptColour_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* goalLabel_;
    QPlainTextEdit* goal_;
    QLabel* colourLabel_;
    QList<ColorSwatch*> swatches_;
    QPushButton* save_;
};

} // namespace calmora::ui
