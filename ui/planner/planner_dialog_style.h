// The field label of the planner dialogs, as the application's style sheet draws it.
#pragma once

class QLabel;
class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

// A field's label (plain text: it may show user data).
QLabel* fieldLabel(QWidget* parent);

} // namespace calmora::ui
