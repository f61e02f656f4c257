// Announcements (see announce.h).
#include "ui/widgets/announce.h"

#include <QAccessible>
#include <QWidget>

#include <utility>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

AnnouncementWatcher& watcher() {
    static AnnouncementWatcher current;
    return current;
}

void announce(QWidget* widget, QAccessible::Event type) {
    if (watcher())
        watcher()(widget, type);
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void announceStatus(QWidget* widget) {
    if (widget->isVisible())
        announce(widget, QAccessible::NameChanged);
}

void announceAlert(QWidget* widget) {
    announce(widget, QAccessible::Alert);
}

AnnouncementWatcher watchAnnouncements(AnnouncementWatcher next) {
    return std::exchange(watcher(), std::move(next));
}

} // namespace calmora::ui
