// The notice above the page after an unclean exit. Always in the layout; hidden (also from assistive
// technology) while there is no unacknowledged incident.
#pragma once

#include <optional>

#include <QWidget>

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class UnexpectedExitBanner : public QWidget {
    Q_OBJECT

  public:
    explicit UnexpectedExitBanner(const Localization& localization, QWidget* parent = nullptr);

    // nullopt hides the banner.
    void setIncidentCount(std::optional<int> count);

  signals:
    void exportDiagnostics();
    void restartApplication();
    void dismiss();

  private:
    void retranslate();

    const Localization& loc_;
    QLabel* title_;
    QLabel* copy_;
    QPushButton* export_;
    QPushButton* restart_;
    QPushButton* dismiss_;
};

} // namespace calmora::ui
