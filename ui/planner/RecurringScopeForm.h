// The question asked before a change to an occurrence of a series: heading, text and three buttons, each
// with a smaller second line, for "this occurrence", "this and future" and "entire series".
#pragma once

#include <QWidget>

#include "ui/planner/recurrence.h"

class QLabel;
class QPushButton;

namespace calmora::ui {

class Localization;

class RecurringScopeForm : public QWidget {
    Q_OBJECT

  public:
    explicit RecurringScopeForm(const Localization& localization, QWidget* parent = nullptr);

    void setDeletion(bool deletion);

  signals:
    void scopeChosen(calmora::ui::RecurrenceScope scope);

  private:
    void retranslate();

    const Localization& loc_;
    bool deletion_ = false;
    QLabel* heading_;
    QLabel* text_;
    QPushButton* single_;
    QPushButton* future_;
    QPushButton* series_;
};

} // namespace calmora::ui
