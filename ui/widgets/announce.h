// Announcements to assistive technology for widgets that have no role of their own for it: a status line
// that changed or appeared (read politely), and an alert (read at once).
#pragma once

#include <QAccessible>

#include <functional>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

void announceStatus(QWidget* widget);
void announceAlert(QWidget* widget);
// Focus moved to child `child` of a widget that draws its own parts (the week grid's blocks).
void announceFocusOnChild(QWidget* widget, int child);

// Qt hands accessibility events on only while assistive technology listens, so a test cannot see them
// through QAccessible; it watches the announcements here instead. Returns the watcher it replaces.
// `child` is -1 for the widget itself.
using AnnouncementWatcher = std::function<void(QWidget*, QAccessible::Event, int child)>;
AnnouncementWatcher watchAnnouncements(AnnouncementWatcher watcher);

} // namespace calmora::ui
