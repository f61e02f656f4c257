// Geometry of the guide's spotlight, in window pixels: the rectangle around a target (grown and clipped
// to the window), the four masks around it, where the coachmark card goes, and whether a target must be
// scrolled into view first. Pure functions, so the edge cases are tested without a window.
#pragma once

#include <array>

namespace calmora::domain {

// Edges in window pixels; right and bottom are exclusive, so width = right − left.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

inline constexpr int kSpotlightGrowth = 7;
inline constexpr int kScrollMargin = 12;
inline constexpr int kCoachmarkWidth = 310;
// The height the placement reserves for the card.
inline constexpr int kCoachmarkReserve = 230;

// A target closer than 12 px to the window's top or bottom edge is scrolled into view before it is framed.
bool needsScrolling(const Box& target, WindowSize window);

// The target grown by 7 px on every side and clipped to the window.
Box spotlightRect(const Box& target, WindowSize window);

// The four masks around `rect`: above (full width), left and right (as high as the rectangle) and below
// (full width). None has a negative size, however the rectangle lies.
std::array<Box, 4> spotlightMasks(const Box& rect, WindowSize window);

// The top-left corner of the 310 px coachmark card: right of the rectangle when it fits there, otherwise
// below it, or above it when the rectangle is near the window's bottom; when it fits neither below nor
// above, beside the rectangle on the side with more room, kept 16 px inside the window. Never closer than
// 16 px to the window's top and left, and never lower than 230 px above its bottom.
Point coachmarkPosition(const Box& rect, WindowSize window);

} // namespace calmora::domain
