// The rename dialog on the planner's modal frame: "Edit your name", one "Content" field and "Save".
// Save and Enter do nothing while the trimmed text is empty.
#pragma once

#include "ui/widgets/ModalFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class RenameDialog : public ModalFrame {
    Q_OBJECT

  public:
    RenameDialog(const Localization& localization, QWidget* parent);

    // Opens with the current name; the text is taken afresh every time.
    void openWith(const QString& name);

    QLineEdit* field() const { return field_; }
    QPushButton* saveButton() const { return save_; }

  signals:
    // The trimmed name, never empty.
    void renameRequested(const QString& name);

  private:
    void confirm();
    void retranslate();

    const Localization& loc_;
    QLabel* fieldLabel_;
    QLineEdit* field_;
    QPushButton* save_;
};

} // namespace calmora::ui
