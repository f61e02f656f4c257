// The sidebar's open-time card: leaf, the rate/hours switch, the hint and the value of the anchor week.
#pragma once

#include <QWidget>

#include "domain/shell/shell_state.h"

class QLabel;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class SegmentedSwitch;

class OpenTimeCard : public QWidget {
    Q_OBJECT

  public:
    explicit OpenTimeCard(const Localization& localization, QWidget* parent = nullptr);

    void setOpenTime(qint64 minutes, double rate);
    // A week whose display range has no displayed minutes: "—" in both displays.
    void setNoOpenTime();
    void setDisplay(WhitespaceDisplay display);
    QString valueText() const;

  signals:
    void displayChosen(calmora::domain::WhitespaceDisplay display);

  private:
    void retranslate();
    void refreshValue();

    const Localization& loc_;
    SegmentedSwitch* switch_;
    QLabel* hint_;
    QLabel* value_;
    qint64 minutes_ = 0;
    double rate_ = 0;
    bool known_ = true;
    WhitespaceDisplay display_ = WhitespaceDisplay::Rate;
};

} // namespace calmora::ui
