// The week grid's geometry (see week_grid_geometry.h).
#include "domain/planner/week_grid_geometry.h"

#include <algorithm>
#include <cmath>

namespace calmora::domain {

WeekGridGeometry::WeekGridGeometry(double width, int rangeStart, int rangeEnd)
    : width_(width), rangeStart_(rangeStart), rangeEnd_(rangeEnd) {}

WeekGridGeometry::WeekGridGeometry(double width, const WeekView& view)
    : WeekGridGeometry(width, view.calendarStartMinute, view.calendarEndMinute) {}

double WeekGridGeometry::height() const {
    // A range whose end is not after its start gives a height of zero or below; nothing here
    // clamps it.
    return (rangeEnd_ - rangeStart_) / 60.0 * HOUR_HEIGHT_PX;
}

PixelRect WeekGridGeometry::hourArea() const {
    // The width is clamped at zero, so a grid narrower than the axis gives an empty hour area,
    // which slotAt then treats as unmeasurable.
    return PixelRect{AXIS_WIDTH_PX, 0, std::max(0.0, width_ - AXIS_WIDTH_PX), height()};
}

int WeekGridGeometry::columnEdge(int edge) const {
    const double areaWidth = hourArea().width;
    // Each edge is rounded on its own from the exact fraction of the area, and out-of-range edges
    // are clamped to 0..7. With an area 703 wide, edge 3 lands at 54 + round(3 × 703 / 7) = 54 +
    // 301 = 355.
    return AXIS_WIDTH_PX + static_cast<int>(std::lround(std::clamp(edge, 0, 7) * areaWidth / 7.0));
}

PixelRect WeekGridGeometry::column(int day) const {
    const int left = columnEdge(day);
    // The width is the gap between two rounded edges, so neighbouring columns tile the area with
    // no gap or overlap, though widths may differ by a pixel.
    return PixelRect{static_cast<double>(left), 0, static_cast<double>(columnEdge(day + 1) - left), height()};
}

int WeekGridGeometry::dayAt(double x) const {
    int day = 0;
    // An x exactly on an edge moves to the day on its right; x left of the hour area stays at 0,
    // and x past the last edge stops at 6.
    while (day < 6 && x >= columnEdge(day + 1))
        ++day;
    return day;
}

double WeekGridGeometry::yOf(double minute) const {
    // yOf and minuteAt are exact inverses over the same range start and hour height.
    return (minute - rangeStart_) / 60.0 * HOUR_HEIGHT_PX;
}

double WeekGridGeometry::minuteAt(double y) const {
    return rangeStart_ + y / HOUR_HEIGHT_PX * 60.0;
}

GridSlot WeekGridGeometry::slotAt(double x, double y, int upperBound) const {
    const PixelRect area = hourArea();
    // The negated comparisons also reject NaN sizes.
    if (!(area.width > 0) || !(area.height > 0) || !std::isfinite(x) || !std::isfinite(y))
        return GridSlot{0, rangeStart_};
    // Stopping one pixel short of the right end keeps x inside day 6's column. Clamping y to the
    // area's height keeps the minute within the range before snapMinute applies upperBound.
    x = std::clamp(x, area.left, area.right() - 1);
    y = std::clamp(y, 0.0, area.height);
    return GridSlot{dayAt(x), snapMinute(minuteAt(y), rangeStart_, upperBound)};
}

BlockGeometry WeekGridGeometry::block(const EventGroup& group, int dayIndex) const {
    BlockGeometry b;
    const double visibleStart = std::max<double>(group.startMinute, rangeStart_);
    // Only the part of the group inside the display range is sized; flags below record what was
    // cut off.
    const double visibleMinutes = std::min<double>(group.endMinute, rangeEnd_) - visibleStart;
    const PixelRect col = column(dayIndex);
    b.rect.left = col.left + BLOCK_INSET_X;
    b.rect.width = col.width - 2 * BLOCK_INSET_X;
    b.rect.top = yOf(visibleStart) + BLOCK_INSET_TOP;
    // The pixel height of the visible minutes, less 7 pixels, is raised to BLOCK_MIN_HEIGHT when
    // shorter.
    b.rect.height = std::max(BLOCK_MIN_HEIGHT, visibleMinutes / 60.0 * HOUR_HEIGHT_PX - 7);
    // Compactness is decided on visible minutes, not pixels: a 45-minute visible block is compact
    // even if the minimum height made it taller.
    b.compact = visibleMinutes < 60;
    b.startsBefore = group.startMinute < rangeStart_;
    b.endsAfter = group.endMinute > rangeEnd_;
    return b;
}

BlockGeometry WeekGridGeometry::expanded(const BlockGeometry& block) const {
    if (!block.compact || block.rect.height >= BLOCK_EXPANDED_HEIGHT)
        return block;
    BlockGeometry b = block;
    b.rect.height = BLOCK_EXPANDED_HEIGHT;
    // Example: an hour area 600 high and a block at top 560, height 30 (bottom 590). Since 560 +
    // 64 > 600, the top becomes 590 − 64 = 526.
    if (block.rect.top + BLOCK_EXPANDED_HEIGHT > height())
        b.rect.top = block.rect.bottom() - BLOCK_EXPANDED_HEIGHT;
    return b;
}

PixelRect WeekGridGeometry::selection(int dayIndex, MinuteSpan span) const {
    const PixelRect col = column(dayIndex);
    const double top = yOf(span.start);
    return PixelRect{col.left + SELECTION_INSET_X, top, col.width - 2 * SELECTION_INSET_X,
                     yOf(span.end) - top};
}

PixelRect WeekGridGeometry::axisLabel(double minute, double labelHeight, LabelPlacement placement,
                                      double inset, double rightGap) const {
    const double y = yOf(minute);
    double top = placement == LabelPlacement::Above   ? y - labelHeight
                 : placement == LabelPlacement::Below ? y
                                                      : y - labelHeight / 2;
    // The outer max keeps the clamp bounds ordered when a label is taller than the grid, pinning
    // it to the top.
    top = std::clamp(top, 0.0, std::max(0.0, height() - labelHeight));
    return PixelRect{inset, top, std::max(0.0, AXIS_WIDTH_PX - 2 * inset - rightGap), labelHeight};
}

PixelRect WeekGridGeometry::strip(double minute, double reach) const {
    const double y = yOf(minute);
    // The top is floored and the bottom ceiled, so the strip covers every partly touched pixel
    // row.
    const double top = std::floor(y - reach);
    return PixelRect{0, top, std::ceil(width_), std::ceil(y + reach) - top};
}

PixelRect WeekGridGeometry::columnStrip(int dayIndex, double fromMinute, double toMinute,
                                        double reach) const {
    const PixelRect col = column(dayIndex);
    // min and max let the two minutes come in either order, as a drag upwards gives them.
    const double top = std::floor(yOf(std::min(fromMinute, toMinute)) - reach);
    const double bottom = std::ceil(yOf(std::max(fromMinute, toMinute)) + reach);
    return PixelRect{col.left, top, col.width, bottom - top};
}

} // namespace calmora::domain
