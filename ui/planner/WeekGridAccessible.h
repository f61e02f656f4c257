// The week grid as assistive technology sees it. The grid is one widget that paints its blocks, so its
// accessible object lays them out as children: the seven day columns first, then one child per shown
// block in the grid's order (Monday to Sunday, by time), each named as its tooltip reads, with its focus
// and selection states and a press action that opens it; last, while the keyboard is on a free slot, that
// slot, whose press action opens the editor there.
#pragma once

#include "ui/domain_names.h"

namespace calmora::ui {

// Children before the first block: the day columns, Monday to Sunday.
inline constexpr int kAccessibleDays = 7;

// Makes Qt build the grid's accessible object; later calls do nothing.
void installWeekGridAccessibility();

} // namespace calmora::ui
