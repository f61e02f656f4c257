// Event delivery with an exception guard.
#include "host/lib/HostApplication.h"

namespace calmora::host {

bool HostApplication::notify(QObject* receiver, QEvent* event) {
    // Without a handler, an exception escaping an event handler is not caught here at all.
    if (!handler_)
        return QApplication::notify(receiver, event);
    // The type is read before delivery so the catch block can still report which kind of event
    // threw.
    const QEvent::Type type = event->type();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handler_(type, std::current_exception());
        // False reports the event as not handled.
        return false;
    }
}

} // namespace calmora::host
