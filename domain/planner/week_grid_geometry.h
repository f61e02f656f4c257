// The one geometry of the week grid, in pixels of the grid widget: the time axis on the left and the seven
// day columns of the hour area beside it. Column rectangles, minute to height and back, the pointer's day
// and minute, block and selection rectangles, axis label rectangles and the strips to redraw all come from
// here, so the painting, the day heads, hit testing, the redraw regions and the tests cannot drift apart.
//
// One rounding rule: column edges are whole pixels (the exact edge rounded to the nearest pixel), so a
// column line, a day head and the day a pointer maps to agree to the pixel. Heights are exact; only the
// redraw strips are widened to whole pixels, outwards.
#pragma once

#include "domain/planner/week_pointer.h"
#include "domain/planner/week_view.h"

namespace calmora::domain {

inline constexpr int AXIS_WIDTH_PX = 54;
inline constexpr int DAY_HEAD_HEIGHT_PX = 55;

inline constexpr double BLOCK_INSET_X = 7;
inline constexpr double BLOCK_INSET_TOP = 5;
inline constexpr double BLOCK_MIN_HEIGHT = 30;
inline constexpr double BLOCK_EXPANDED_HEIGHT = 64;
// The drag selection sits this far inside its column's edges.
inline constexpr double SELECTION_INSET_X = 4;

struct PixelRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool contains(double x, double y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    bool operator==(const PixelRect&) const = default;
};

// Where a group block sits, in grid pixels.
struct BlockGeometry {
    PixelRect rect;
    // Less than an hour is visible: one line, growing on hover and focus.
    bool compact = false;
    bool startsBefore = false;
    bool endsAfter = false;
};

// Where an axis label sits relative to the height of its minute.
enum class LabelPlacement { Above, Centred, Below };

class WeekGridGeometry {
  public:
    // A grid `width` pixels wide (axis included) over the display range [rangeStart, rangeEnd].
    WeekGridGeometry(double width, int rangeStart, int rangeEnd);
    WeekGridGeometry(double width, const WeekView& view);

    double width() const { return width_; }
    // The hour area's height: HOUR_HEIGHT_PX per hour of the range.
    double height() const;
    PixelRect hourArea() const;

    // The whole-pixel x of the line left of day `edge` (0..7; 7 is the right end of the hour area).
    int columnEdge(int edge) const;
    // Day `day`'s column over the hour area's full height.
    PixelRect column(int day) const;
    // The column holding x (a column edge belongs to the day on its right), clamped to 0..6.
    int dayAt(double x) const;

    double yOf(double minute) const;
    double minuteAt(double y) const;

    // The day and snapped minute of a point; the minute clamped to [range start, upperBound]. Points
    // outside the hour area are clamped into it; an area that cannot be measured maps to day 0 at the range
    // start.
    GridSlot slotAt(double x, double y, int upperBound) const;

    // A group's block: BLOCK_INSET_X inside its column, BLOCK_INSET_TOP below its visible start, at least
    // BLOCK_MIN_HEIGHT high.
    BlockGeometry block(const EventGroup& group, int dayIndex) const;
    // A compact block grown to BLOCK_EXPANDED_HEIGHT: downwards, or upwards (keeping its bottom) when it
    // would pass the bottom of the hour area.
    BlockGeometry expanded(const BlockGeometry& block) const;

    // The drag selection's rectangle in its column.
    PixelRect selection(int dayIndex, MinuteSpan span) const;

    // An axis label `labelHeight` high for `minute`, in the axis left of the hour area, `inset` pixels in
    // from its sides (the right side keeps `rightGap` more), kept inside the hour area's height.
    PixelRect axisLabel(double minute, double labelHeight, LabelPlacement placement, double inset = 0,
                        double rightGap = 0) const;

    // The whole-pixel strip across the grid that holds everything drawn within `reach` pixels of the
    // minute's height (a hover line with its label, one end of a selection).
    PixelRect strip(double minute, double reach) const;
    // The whole-pixel part of a day's column between two minutes, widened by `reach` pixels up and down.
    PixelRect columnStrip(int dayIndex, double fromMinute, double toMinute, double reach) const;

  private:
    double width_;
    int rangeStart_;
    int rangeEnd_;
};

} // namespace calmora::domain
