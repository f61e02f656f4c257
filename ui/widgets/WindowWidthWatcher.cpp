// Following the window's width (see WindowWidthWatcher.h).
#include "ui/widgets/WindowWidthWatcher.h"

#include <QEvent>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

// The watcher is a child of the widget, so Qt deletes it with the widget. The filter on the widget
// catches parent changes and showing, since either can put the widget in a different top-level
// window.
WindowWidthWatcher::WindowWidthWatcher(QWidget* widget, std::function<void(int)> onWidth)
    : QObject(widget), widget_(widget), onWidth_(std::move(onWidth)) {
    widget_->installEventFilter(this);
    watchWindow();
}

void WindowWidthWatcher::watchWindow() {
    QWidget* window = widget_->window();
    if (window != window_) {
        if (window_)
            window_->removeEventFilter(this);
        window_ = window;
        if (window_ != widget_)
            window_->installEventFilter(this);
    }
    const int width = window_->width();
    // Resizes of the window arrive here too, but onWidth_ runs only when the width differs. A
    // height-only change from 1200×800 to 1200×900 calls nothing. lastWidth_ starts at -1, so the
    // constructor's call always reports the first width.
    if (width != lastWidth_) {
        lastWidth_ = width;
        onWidth_(width);
    }
}

bool WindowWidthWatcher::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if ((watched == widget_ && (type == QEvent::ParentChange || type == QEvent::Show)) ||
        (watched == window_ && type == QEvent::Resize))
        watchWindow();
    return QObject::eventFilter(watched, event);
}

} // namespace calmora::ui
