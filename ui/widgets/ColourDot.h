// A small round dot of one colour (an event type's, a project's). Painted rather than styled: its colour
// comes from the data, and the style sheet holds only the theme's.
#pragma once

#include <QColor>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

class ColourDot : public QWidget {
    Q_OBJECT

  public:
    explicit ColourDot(int diameter, QWidget* parent = nullptr);

    QColor colour() const { return colour_; }
    void setColour(const QColor& colour);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor colour_;
};

} // namespace calmora::ui
