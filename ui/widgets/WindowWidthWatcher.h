// Tells a widget the width of the window it is in, whenever that changes. Page layouts that follow the
// window (two card columns at 1179 pixels, the calendar's narrow sizes at 1250) read the window, not the
// page: below 1180 pixels the frame keeps its width and cuts off the right-hand part, and a page that is not
// shown is not resized at all, yet its minimum width still counts for the pages shown beside it.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class WindowWidthWatcher : public QObject {
  public:
    // Calls `onWidth` at once and after every change of the window's width (or of the window itself).
    WindowWidthWatcher(QWidget* widget, std::function<void(int)> onWidth);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchWindow();

    QWidget* widget_;
    QPointer<QWidget> window_;
    std::function<void(int)> onWidth_;
    int lastWidth_ = -1;
};

} // namespace calmora::ui
