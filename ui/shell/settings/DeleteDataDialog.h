// The delete dialog on the planner's modal frame: what would be deleted (counts of the current content),
// the option to clear the diagnostic records too, Cancel and "Delete permanently". The close button, a
// press on the backdrop and Cancel close it without changing anything.
#pragma once

#include "ui/shell/settings/settings_values.h"
#include "ui/widgets/ModalFrame.h"

class QCheckBox;
class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class DeleteDataDialog : public ModalFrame {
    Q_OBJECT

  public:
    DeleteDataDialog(const Localization& localization, QWidget* parent);

    void setValues(const SettingsValues& values);

    QCheckBox* clearDiagnostics() const { return clearDiagnostics_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }
    QLabel* failure() const { return failure_; }

  signals:
    void clearDiagnosticsChanged(bool clear);
    void confirmed();

  private:
    void refresh();

    const Localization& loc_;
    SettingsValues values_;
    QCheckBox* clearDiagnostics_;
    QLabel* failure_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

} // namespace calmora::ui
