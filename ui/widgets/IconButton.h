// A round button that shows only an icon; its label is the accessible name and the tooltip.
#pragma once

#include <QAbstractButton>
#include <QColor>

#include "ui/widgets/icons.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class IconButton : public QAbstractButton {
    Q_OBJECT

  public:
    IconButton(IconKind kind, QWidget* parent = nullptr);

    // Sets the accessible name and the tooltip together: an icon alone tells a screen reader nothing.
    void setLabel(const QString& label);
    QString label() const { return accessibleName(); }

    void setKind(IconKind kind);
    void setDiameter(int diameter);
    void setIconSize(int size);
    // Filled buttons (the back button) sit on the page; plain ones on cards.
    void setFilled(bool filled);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    IconKind kind_;
    int diameter_ = 38;
    int iconSize_ = 18;
    bool filled_ = true;
};

} // namespace calmora::ui
