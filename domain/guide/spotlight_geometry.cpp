// Spotlight geometry (see spotlight_geometry.h).
#include "domain/guide/spotlight_geometry.h"

#include <algorithm>

namespace calmora::domain {

bool needsScrolling(const Box& target, WindowSize window) {
    return target.top < kScrollMargin || target.bottom > window.height - kScrollMargin;
}

Box spotlightRect(const Box& target, WindowSize window) {
    return {std::max(0, target.left - kSpotlightGrowth), std::max(0, target.top - kSpotlightGrowth),
            std::min(window.width, target.right + kSpotlightGrowth),
            std::min(window.height, target.bottom + kSpotlightGrowth)};
}

std::array<Box, 4> spotlightMasks(const Box& rect, WindowSize window) {
    // A rectangle entirely outside the window (a target scrolled away) leaves the whole window masked.
    const int top = std::clamp(rect.top, 0, window.height);
    const int bottom = std::clamp(rect.bottom, top, window.height);
    const int left = std::clamp(rect.left, 0, window.width);
    const int right = std::clamp(rect.right, left, window.width);
    return {Box{0, 0, window.width, top}, Box{0, top, left, bottom}, Box{right, top, window.width, bottom},
            Box{0, bottom, window.width, window.height}};
}

Point coachmarkPosition(const Box& rect, WindowSize window) {
    const int w = window.width;
    const int h = window.height;
    Point p;
    if (rect.right + kCoachmarkWidth + 24 < w) {
        p = {rect.right + 16, rect.top};
    } else if (rect.bottom + kCoachmarkReserve < h || rect.top - 220 >= 16) {
        p.x = std::max(16, std::min(rect.left, w - kCoachmarkWidth - 16));
        p.y = rect.bottom + kCoachmarkReserve < h ? rect.bottom + 14 : rect.top - 220;
    } else {
        // A target as tall as the window (the event editor in a small window) leaves no room above or below:
        // the card stood over its title and first field. Beside it on the roomier side, pinned inside the
        // window, it covers at most the target's edge.
        const int roomRight = w - rect.right;
        const int roomLeft = rect.left;
        p.x = roomRight >= roomLeft ? std::min(rect.right + 16, w - kCoachmarkWidth - 16)
                                    : std::max(16, rect.left - 16 - kCoachmarkWidth);
        p.y = rect.top;
    }
    p.y = std::max(16, std::min(p.y, h - kCoachmarkReserve));
    return p;
}

} // namespace calmora::domain
