// The one style sheet of the interface, built from the theme's colours and set once on the top of what the
// interface draws, so that every control's look is decided here and no widget carries a sheet of its own;
// widget roles are chosen with the dynamic property "role", states with properties such as "error" or
// "tone".
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

// Button roles: "primary" (one per view), "secondary", "quiet", "danger" (an action that cannot be undone);
// "segment" for switch buttons.
QString applicationStyleSheet();
// Sets the sheet on `root` (the main frame, the recovery screen) unless it is already there. Everything
// the interface draws lies under one of them; the system's confirmation boxes and file pickers, which do
// not, keep the platform's look, as they did with the sheets of old.
void applyStyle(QWidget* root);
// The same sheet on the whole application, for widgets that tests and benchmarks show on their own.
void installApplicationStyle();
// Replaces the theme's colour names (@ink, @surface, …) in a style sheet with their values.
QString withThemeColours(QString sheet);
// Sets a property the style sheet selects on ("error", "tone", "done") and restyles the widget when it
// changed.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value);

} // namespace calmora::ui
