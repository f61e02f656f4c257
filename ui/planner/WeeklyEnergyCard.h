// The weekly energy card at the top of the calendar page's right-hand column: "Weekly energy" with its dot,
// the heading and text, the week's focus hours and open-time rate ("—" for a display range without
// displayed minutes), the focus button and "Log past focus".
#pragma once

#include <optional>

#include <QWidget>

#include "domain/planner/week_summary.h"
#include "ui/widgets/FocusButton.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class PulseDot;

class WeeklyEnergyCard : public QWidget {
    Q_OBJECT

  public:
    explicit WeeklyEnergyCard(const Localization& localization, QWidget* parent = nullptr);

    void setFigures(double focusMinutes, std::optional<OpenTime> openTime);
    void setFocusStatus(FocusButtonState state, qint64 elapsedMilliseconds);
    void setReducedMotion(bool reduced);

    QLabel* focusHoursValue() const { return focusHours_; }
    QLabel* openTimeValue() const { return openTime_; }
    FocusButton* focusButton() const { return focus_; }
    QPushButton* logButton() const { return log_; }
    PulseDot* dot() const { return dot_; }

  signals:
    void focusRequested();
    void logFocusRequested();

  private:
    void retranslate();

    const Localization& loc_;
    PulseDot* dot_;
    QLabel* eyebrow_;
    QLabel* heading_;
    QLabel* copy_;
    QLabel* focusHours_;
    QLabel* focusHoursCaption_;
    QLabel* openTime_;
    QLabel* openTimeCaption_;
    FocusButton* focus_;
    QPushButton* log_;
};

} // namespace calmora::ui
