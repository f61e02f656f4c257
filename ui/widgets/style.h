// The style sheet of the interface, built from the theme's colours. Set on the main frame (and on test
// windows) so that every child follows it; widget roles are chosen with the dynamic property "role".
#pragma once

#include <QString>

#include "ui/domain_names.h"

namespace calmora::ui {

// Button roles: "primary" (one per view), "secondary", "quiet", "danger" (an action that cannot be undone);
// "segment" for switch buttons.
QString applicationStyleSheet();
// Replaces the theme's colour names (@ink, @surface, …) in a style sheet with their values.
QString withThemeColours(QString sheet);

} // namespace calmora::ui
