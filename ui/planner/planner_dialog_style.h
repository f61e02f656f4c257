// The rules every planner dialog carries itself (field labels, notices, multi-line fields; button roles are
// the shared style's alone): its frame may end up in the shell's dialog layer, outside the page whose style
// sheet would reach it.
#pragma once

#include <QString>

class QLabel;
class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

QString plannerDialogStyleSheet();

// A field's label as the dialogs' style sheet draws it (plain text: it may show user data).
QLabel* fieldLabel(QWidget* parent);

} // namespace calmora::ui
