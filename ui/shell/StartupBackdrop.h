// What the window shows from the moment it appears until the frame is built: the frame's two surfaces
// (the sidebar and the window's colour) with nothing on them yet. It needs neither the language nor the
// faces nor the style, so the window can appear before any of them is ready, and the frame that
// replaces it lands on the same colours.
#pragma once

#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

class StartupBackdrop : public QWidget {
    Q_OBJECT
  public:
    explicit StartupBackdrop(QWidget* parent = nullptr);

  signals:
    // Its surfaces are painted (into the window's buffer, which goes to the screen right after).
    void drawn();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace calmora::ui
