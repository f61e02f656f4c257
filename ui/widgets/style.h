// The one style sheet of the interface, built from the theme's colours and set once on the application, so
// that every control's look is decided here and no widget carries a sheet of its own; widget roles are
// chosen with the dynamic property "role", states with properties such as "error" or "tone".
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

// Button roles: "primary" (one per view), "secondary", "quiet", "danger" (an action that cannot be undone);
// "segment" for switch buttons.
QString applicationStyleSheet();
// Sets the sheet on the application unless it is already there. Called before the first widget is built,
// so nothing is polished twice.
void installApplicationStyle();
// Replaces the theme's colour names (@ink, @surface, …) in a style sheet with their values.
QString withThemeColours(QString sheet);
// Sets a property the style sheet selects on ("error", "tone", "done") and restyles the widget when it
// changed.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace calmora::ui
