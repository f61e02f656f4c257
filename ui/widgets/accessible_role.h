// Roles for assistive technology that Qt does not guess. Qt reads a checkable push button as a check box (a
// radio button only when it is auto-exclusive), but a navigation item is a page tab and one choice of a
// set is a radio button; and a card drawn over the window is a dialog, not a plain panel. Said once per
// widget here, read by a small accessibility factory.
#pragma once

#include <QAccessible>

class QAbstractButton;
class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

// `role` is QAccessible::PageTab or QAccessible::RadioButton (or QAccessible::Button for a plain button
// whose tooltip repeats its name); the button keeps its name, its checked state (a page tab also reads it
// as selected) and its press action, and has no description that only repeats its name.
void setAccessibleButtonRole(QAbstractButton* button, QAccessible::Role role);
// Any other widget: the role it is read with (QAccessible::Dialog for a modal card), its name and
// description as set on it.
void setAccessibleWidgetRole(QWidget* widget, QAccessible::Role role);

} // namespace calmora::ui
