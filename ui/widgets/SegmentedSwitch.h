// A switch between two choices: two buttons side by side, the current one pressed, a "/" between them.
#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QPushButton;

#include "ui/domain_names.h"

namespace calmora::ui {

class SegmentedSwitch : public QWidget {
    Q_OBJECT

  public:
    explicit SegmentedSwitch(QWidget* parent = nullptr);

    // The accessible name of the group and the two button texts.
    void setTexts(const QString& groupLabel, const QString& first, const QString& second);

    int currentIndex() const { return current_; }
    // Does not emit: the owner already knows.
    void setCurrentIndex(int index);

    QPushButton* button(int index) const;

  signals:
    // Only when the user chooses the other option.
    void currentIndexChanged(int index);

  private:
    void sync();

    QPushButton* buttons_[2];
    QLabel* separator_;
    int current_ = 0;
};

} // namespace calmora::ui
