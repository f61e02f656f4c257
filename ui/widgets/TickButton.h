// A round tick to mark something done: an empty ring, or a filled disc with a check mark while checked. It is
// a checkable button, so assistive technology hears it as a toggle that is pressed when done; its label is
// the accessible name and the tooltip.
#pragma once

#include <QAbstractButton>

#include "ui/domain_names.h"

namespace calmora::ui {

class TickButton : public QAbstractButton {
    Q_OBJECT

  public:
    explicit TickButton(QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QSize sizeHint() const override { return {30, 30}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace calmora::ui
