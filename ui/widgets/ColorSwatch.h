// A round colour choice: checkable and auto-exclusive with its sibling swatches, so Tab reaches each one,
// Space or Enter chooses it and the arrow keys move between them. The chosen one is outlined.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include "ui/domain_names.h"

namespace calmora::ui {

class ColorSwatch : public QAbstractButton {
    Q_OBJECT

  public:
    ColorSwatch(const QColor& colour, QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    QSize sizeHint() const override { return {36, 36}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QColor colour_;
};

} // namespace calmora::ui
