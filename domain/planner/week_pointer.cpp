// Pointer arithmetic of the week grid (see week_pointer.h).
#include "domain/planner/week_pointer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace calmora::domain {

int snapMinute(double minute, int low, int high) {
    // A non-finite minute falls back to `low` instead of reaching the integer cast.
    if (!std::isfinite(minute))
        minute = low;
    // Example: 12.5 → floor(3.0) × 5 = 15, while 12.4 → floor(2.98) × 5 = 10.
    const double snapped = std::floor(minute / SNAP_MINUTES + 0.5) * SNAP_MINUTES;
    // std::max keeps the upper bound no lower than `low`, as std::clamp requires.
    return static_cast<int>(std::clamp<double>(snapped, low, std::max(low, high)));
}

MinuteSpan selectionRange(int anchor, int pointer, int direction, int low, int high) {
    const int d = direction < 0 ? -1 : 1;
    high = std::max(low, high);
    int p = pointer;
    if (std::abs(p - anchor) < MIN_SELECTION_MINUTES)
        p = anchor + MIN_SELECTION_MINUTES * d;
    p = std::clamp(p, low, high);
    if (std::abs(p - anchor) < MIN_SELECTION_MINUTES)
        p = std::clamp(anchor - MIN_SELECTION_MINUTES * d, low, high);
    return MinuteSpan{std::min(anchor, p), std::max(anchor, p)};
}

double autoScrollStep(double y, double top, double bottom) {
    // The step grows linearly across the zone: 24 pixels into a 48-pixel zone gives −12 × 0.5 =
    // −6; past the top it is capped at −12.
    if (y < top + AUTO_SCROLL_ZONE_PX)
        return -AUTO_SCROLL_MAX_STEP_PX *
               std::min(1.0, (top + AUTO_SCROLL_ZONE_PX - y) / AUTO_SCROLL_ZONE_PX);
    if (y > bottom - AUTO_SCROLL_ZONE_PX)
        return AUTO_SCROLL_MAX_STEP_PX *
               std::min(1.0, (y - (bottom - AUTO_SCROLL_ZONE_PX)) / AUTO_SCROLL_ZONE_PX);
    return 0;
}

bool beyondDragThreshold(double dx, double dy) {
    // Comparing squares avoids a square root; a movement of exactly DRAG_THRESHOLD_PX does not
    // count.
    return dx * dx + dy * dy > DRAG_THRESHOLD_PX * DRAG_THRESHOLD_PX;
}

} // namespace calmora::domain
