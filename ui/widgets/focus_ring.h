// Focus rings show only when focus came from the keyboard (Tab, Backtab, a shortcut, or a dialog that
// opened or closed after a key press), as the platforms draw them; a click moves focus without a ring.
// One tracker on the application keeps the dynamic property "focusRing" of the focused widget: style
// sheets select `[focusRing="true"]:focus`, painted widgets ask showsFocusRing().
#pragma once

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

inline constexpr char kFocusRingProperty[] = "focusRing";

// Installs the tracker on the application once; later calls do nothing.
void installFocusRingTracker();

// Whether `widget` has the focus and should wear its ring.
bool showsFocusRing(const QWidget* widget);

} // namespace calmora::ui
