// Shown instead of any page when the document could not be loaded: what happened, the host's error text as
// it is, and the four ways out (retry, restore from JSON, choose a new location, export diagnostics).
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class StorageRecoveryView : public QWidget {
    Q_OBJECT

  public:
    explicit StorageRecoveryView(const Localization& localization, QWidget* parent = nullptr);

    void setErrorText(const QString& error);

  signals:
    void retry();
    void restoreData();
    void chooseDirectory();
    void exportDiagnostics();

  private:
    void retranslate();

    const Localization& loc_;
    QLabel* heading_;
    QLabel* copy_;
    QLabel* error_;
    QPushButton* retry_;
    QPushButton* restore_;
    QPushButton* choose_;
    QPushButton* export_;
};

} // namespace calmora::ui
