// The focus timer dialog: "Focus in progress", when the session started, the elapsed time in large figures
// (announced politely to assistive technology, ElapsedLabel), the long-session warning from eight hours on,
// and "End focus", which has the focus when the dialog opens. Closing it leaves the timer running.
#pragma once

#include "domain/time/local_time.h"
#include "ui/widgets/ModalFrame.h"

class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class ElapsedLabel;
class Localization;
class NoticeBox;

class FocusTimerDialog : public ModalFrame {
    Q_OBJECT

  public:
    FocusTimerDialog(const Localization& localization, QWidget* parent);

    // The session's start; none when it cannot be read.
    void setStartedAt(std::optional<domain::Instant> startedAt);
    // The tick: the figure and, from LONG_FOCUS_MS on, the warning.
    void setElapsed(qint64 milliseconds);
    void openTimer();

    ElapsedLabel* elapsedLabel() const { return elapsed_; }
    NoticeBox* warning() const { return warning_; }
    QLabel* startedLabel() const { return started_; }
    QPushButton* endButton() const { return end_; }

  signals:
    void endRequested();

  private:
    void retranslate();

    const Localization& loc_;
    std::optional<domain::Instant> startedAt_;
    QLabel* startedCaption_;
    QLabel* started_;
    ElapsedLabel* elapsed_;
    NoticeBox* warning_;
    QPushButton* end_;
};

// The local date and time of an instant in the interface language ("Mar 4, 2026, 09:05:20"); empty when it
// has no local time.
QString localInstantText(const Localization& localization, domain::Instant instant);

} // namespace calmora::ui
