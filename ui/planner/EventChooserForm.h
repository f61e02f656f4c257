// The event chooser's list: one button per occurrence (type dot, title, times and type), scrolling beyond
// 360 pixels. Used for group blocks and the earlier/later lists. Its title and "This time slot has N
// events." are for the frame that shows it.
#pragma once

#include <vector>

#include <QWidget>

#include "domain/planner/recurrence.h"

class QVBoxLayout;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class EventChooserForm : public QWidget {
    Q_OBJECT

  public:
    explicit EventChooserForm(const Localization& localization, QWidget* parent = nullptr);

    // An empty title means "Choose an event to edit".
    void setChoices(const QString& title, std::vector<EventOccurrence> occurrences);
    const std::vector<EventOccurrence>& choices() const { return choices_; }
    QString title() const;
    QString countText() const;

  signals:
    void chosen(const calmora::domain::EventOccurrence& occurrence);

  private:
    const Localization& loc_;
    std::vector<EventOccurrence> choices_;
    QString title_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
};

} // namespace calmora::ui
