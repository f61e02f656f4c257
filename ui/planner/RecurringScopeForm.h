// The question asked before a change to an occurrence of a series: three buttons, each with a smaller
// second line, for "this occurrence", "this and future" and "entire series". The heading and text are for
// the frame that shows the question; they depend on whether a save or a deletion is asked about.
#pragma once

#include <QWidget>

#include "domain/planner/recurrence.h"

class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class RecurringScopeForm : public QWidget {
    Q_OBJECT

  public:
    explicit RecurringScopeForm(const Localization& localization, QWidget* parent = nullptr);

    void setDeletion(bool deletion);
    QString heading() const;
    QString text() const;

  signals:
    void scopeChosen(calmora::domain::RecurrenceScope scope);
    // The heading or text changed (save or deletion, another language).
    void textsChanged();

  private:
    void retranslate();

    const Localization& loc_;
    bool deletion_ = false;
    QPushButton* single_;
    QPushButton* future_;
    QPushButton* series_;
};

} // namespace calmora::ui
