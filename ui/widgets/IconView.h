// A non-interactive icon of a fixed size, for headings and cards.
#pragma once

#include <QColor>
#include <QWidget>

#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class IconView : public QWidget {
    Q_OBJECT

  public:
    IconView(IconKind kind, int size, const QColor& colour, QWidget* parent = nullptr);

    void setKind(IconKind kind);
    void setColour(const QColor& colour);
    // A round tinted disc behind the icon, `padding` pixels around it on every side.
    void setDisc(const QColor& colour, int padding);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void updateSize();

    IconKind kind_;
    int size_;
    QColor colour_;
    QColor disc_;
    int padding_ = 0;
};

} // namespace calmora::ui
