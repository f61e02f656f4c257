// Pointer rules of the week grid: snapping a minute, the span of a drag selection, the drag threshold and
// the auto-scroll step near the panel's edges (where a point lies in the grid is week_grid_geometry.h).
// Kept apart from the widget so every handler uses the same rules and they are tested without a window.
#pragma once

namespace calmora::domain {

inline constexpr int SNAP_MINUTES = 5;
inline constexpr int MIN_SELECTION_MINUTES = 15;
inline constexpr int DRAG_THRESHOLD_PX = 4;
inline constexpr double AUTO_SCROLL_ZONE_PX = 48;
inline constexpr double AUTO_SCROLL_MAX_STEP_PX = 12;

// The minute rounded to the nearest multiple of SNAP_MINUTES (halves up), then clamped to [low, high].
int snapMinute(double minute, int low, int high);

struct MinuteSpan {
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
};

// The span of a drag from `anchor` to `pointer`; direction is -1 when the pointer is above the press point.
// Never shorter than MIN_SELECTION_MINUTES while [low, high] allows it: near a range edge the span flips to
// the other side of the anchor.
MinuteSpan selectionRange(int anchor, int pointer, int direction, int low, int high);

// Pixels to scroll in one display frame for a pointer at height y over a panel spanning [top, bottom]:
// negative near the top, positive near the bottom, zero elsewhere.
double autoScrollStep(double y, double top, double bottom);

struct GridSlot {
    int dayIndex = 0; // 0 = Monday
    int minute = 0;
};

// More than DRAG_THRESHOLD_PX in a straight line from the press point.
bool beyondDragThreshold(double dx, double dy);

} // namespace calmora::domain
