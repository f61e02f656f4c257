// Announcements (see announce.h).
#include "ui/widgets/announce.h"

#include <QAccessible>
#include <QWidget>

#include <utility>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// A function-local static, so the watcher exists at first use whatever the order of static
// initialisation. It stays empty until a test sets one.
AnnouncementWatcher& watcher() {
    static AnnouncementWatcher current;
    return current;
}

// The watcher sees every announcement before it goes to Qt, even when no assistive technology
// listens and Qt would drop it.
void announce(QWidget* widget, QAccessible::Event type, int child = -1) {
    if (watcher())
        watcher()(widget, type, child);
    QAccessibleEvent event(widget, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void announceStatus(QWidget* widget) {
    // A hidden status line is not announced; only a visible one has its name change read.
    if (widget->isVisible())
        announce(widget, QAccessible::NameChanged);
}

void announceAlert(QWidget* widget) {
    announce(widget, QAccessible::Alert);
}

void announceFocusOnChild(QWidget* widget, int child) {
    announce(widget, QAccessible::Focus, child);
}

AnnouncementWatcher watchAnnouncements(AnnouncementWatcher next) {
    return std::exchange(watcher(), std::move(next));
}

} // namespace calmora::ui
