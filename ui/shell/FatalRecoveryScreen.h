// The last line of defence: replaces the whole window content when building or drawing the interface
// failed. Offers "Restart app" and "Export diagnostics", and says so once diagnostics were exported.
// Depends on nothing but the translator, so it still works when the rest of the interface does not.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class FatalRecoveryScreen : public QWidget {
    Q_OBJECT

  public:
    explicit FatalRecoveryScreen(const Localization& localization, QWidget* parent = nullptr);

    // Set when the export wrote a file; a cancelled export leaves it unset.
    void setExported(bool exported);

  signals:
    void restartApplication();
    void exportDiagnostics();

  private:
    void retranslate();

    const Localization& loc_;
    QLabel* title_;
    QLabel* copy_;
    QLabel* status_;
    QPushButton* restart_;
    QPushButton* export_;
};

} // namespace calmora::ui
