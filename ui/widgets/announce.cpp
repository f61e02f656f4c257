// Announcements (see announce.h).
#include "ui/widgets/announce.h"

#include <QAccessible>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

void announceStatus(QWidget* widget) {
    if (!widget->isVisible())
        return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void announceAlert(QWidget* widget) {
    QAccessibleEvent event(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

} // namespace calmora::ui
