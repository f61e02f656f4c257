// An on/off switch: a checkable button drawn as a rounded track with a knob. Its text is the accessible name
// only (the label beside it is the caller's), so a row can put the label where its layout wants it.
#pragma once

#include <QAbstractButton>

#include "ui/domain_names.h"

namespace calmora::ui {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

  public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {38, 22}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace calmora::ui
