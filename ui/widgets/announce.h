// Announcements to assistive technology for widgets that have no role of their own for it: a status line
// that changed or appeared (read politely), and an alert (read at once).
#pragma once

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

void announceStatus(QWidget* widget);
void announceAlert(QWidget* widget);

} // namespace calmora::ui
