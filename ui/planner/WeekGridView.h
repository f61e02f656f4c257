// The week grid: the time axis with its hour lines and the seven day columns of the hour area, with the
// event and group blocks, the now line, the hover marker and the drag selection. Custom-painted: the lines,
// labels and resting blocks are drawn once into a cached image; what follows the pointer is drawn over it,
// and pointer handlers only change state and repaint the strips that changed.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "domain/planner/week_grid_geometry.h"
#include "domain/planner/week_pointer.h"
#include "domain/planner/week_view.h"
#include "ui/core/Clock.h"

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;

class WeekGridView : public QWidget {
    Q_OBJECT

  public:
    explicit WeekGridView(const Localization& localization, QWidget* parent = nullptr);

    void setView(std::shared_ptr<const WeekView> view);
    const WeekView* view() const { return view_.get(); }
    // The clock the now line reads each time the grid is drawn, and whose timer redraws the line when the
    // minute turns. `clock` outlives the grid.
    void setClock(core::Clock& clock);
    // The height of the now line, while it shows: today in this week and within the display range.
    std::optional<double> nowLineY() const;
    // Narrow windows: blocks drop their time line.
    void setNarrow(bool narrow);
    // The scrolling panel the grid sits in; drags near its edges scroll it.
    void setScrollArea(QScrollArea* area) { scrollArea_ = area; }

    // Where everything is for the current width and display range.
    WeekGridGeometry gridGeometry() const;
    // The hour area in widget coordinates (right of the time axis).
    QRectF hourArea() const;
    int blockCount() const { return static_cast<int>(blocks_.size()); }
    // As drawn now: grown while hovered or focused.
    QRectF blockRect(int index) const;
    // What the block says to assistive technology and in its tooltip: title, type, day, time and repeat
    // of an event; the count, day, time and first titles of a group.
    QString blockAccessibleName(int index) const;
    // The day a block lies on (0 = Monday), and the day's name as it is read out.
    int blockDay(int index) const;
    QString dayAccessibleName(int day) const;
    // The column of one day in the hour area, in widget coordinates.
    QRectF dayRect(int day) const;
    int focusedBlock() const { return focusedBlock_; }
    // Where the keyboard is when it is on no block: a free stretch of one snap step in a day.
    struct FreeSlot {
        int day = 0;
        int minute = 0;
        bool operator==(const FreeSlot&) const = default;
    };
    std::optional<FreeSlot> focusedSlot() const { return focusedSlot_; }
    QRectF slotRect(const FreeSlot& slot) const;
    // What assistive technology reads for the free slot the keyboard is on.
    QString slotAccessibleName() const;
    // Opens a block as a click or Enter does (the press action of its accessible object).
    void activateBlock(int index);
    // Opens the editor for a new commitment at the focused free slot, as Enter there does.
    void activateSlot();
    // Whether the keyboard's place wears its ring: focus from the keyboard, or keys used since.
    bool showsRing() const;
    std::optional<int> hoverMinute() const { return hoverMinute_; }
    // The live drag selection, while a drag is active.
    std::optional<MinuteSpan> selection() const;
    bool dragging() const { return press_ && press_->dragging; }

    // Whole-frame paint into any device (the benchmark draws into an image).
    void renderInto(QPainter& painter, const QRect& clip);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // durationMinutes 0: the editor's default.
    void createRequested(int dayIndex, int startMinute, int durationMinutes);
    void groupActivated(int groupIndex);
    // Delete on a focused block: the page asks before anything goes.
    void deleteRequested(int groupIndex);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    struct Block {
        int group = 0;
        BlockGeometry geometry;
        bool single = true;
        int day = 0;
        // Within the display range, as the keyboard walks them.
        int startMinute = 0;
        int endMinute = 0;
        EventType type = EventType::Rest;
        QString heading; // title, or "{{count}} events"
        QString repeat;  // a single event of a series: "Every day"
        QString span;    // "09:00 – 10:00"
        QString titles;  // group blocks: "A · B · +1"
    };
    struct Press {
        int dayIndex = 0;
        int anchorMinute = 0;
        int currentMinute = 0;
        QPointF start;
        QPoint globalPos;
        bool dragging = false;
    };

    void relayout();
    void invalidateCache();
    // Tells assistive technology that the focused block changed (it reads the new one out).
    void announceFocusedBlock();
    void announceFocusedBlockLater();
    // A place the keyboard stops at in a day: a block, or a free slot of one snap step (block -1).
    struct Stop {
        int block = -1;
        int minute = 0;
    };
    // A day's stops in time order.
    std::vector<Stop> dayStops(int day) const;
    // The stop of `day` at `minute`: the block there, or else the nearest stop.
    std::optional<Stop> stopNear(int day, int minute) const;
    // The day and minute the keyboard is at, if it is anywhere.
    std::optional<FreeSlot> cursor() const;
    // Moves the keyboard focus to block `index`: drawn with its ring, scrolled into view, read out.
    // `now` false: read out once the focus event in progress is handled (see announceFocusedBlockLater).
    void focusBlock(int index, bool now = true);
    void focusStop(int day, const Stop& stop, bool now = true);
    // Where an arrow key, Home or End leads from the keyboard's place.
    std::optional<std::pair<int, Stop>> stopFromKey(int key) const;
    void scrollIntoView(const QRectF& rect);
    // The resting picture: the background and every block at rest.
    void paintStatic(QPainter& p);
    // The surface, day columns, hour lines and the time axis.
    void paintBackground(QPainter& p);
    void paintBlock(QPainter& p, const Block& block, const BlockGeometry& g, bool grown, bool focused);
    void drawBlock(QPainter& p, const Block& block, const BlockGeometry& g, bool grown, bool focused) const;
    void updateFonts();
    void paintOverlay(QPainter& p);
    BlockGeometry shownGeometry(int index) const;
    int blockAt(const QPointF& pos) const;
    GridSlot slotFor(const QPointF& pos, int upperBound) const;
    QRect hoverStrip(std::optional<int> minute) const;
    QRegion selectionRegion() const;
    void setHover(std::optional<int> minute);
    void setHoveredBlock(int index);
    void updateDrag(const QPoint& globalPos);
    void cancelPress();
    void autoScrollTick();
    std::optional<LocalDateTime> localNow() const;
    std::optional<int> nowLineMinute() const;
    void scheduleMinuteTick();
    void onMinuteTick();

    const Localization& loc_;
    std::shared_ptr<const WeekView> view_;
    core::Clock* clock_ = nullptr;
    std::unique_ptr<core::Timer> minuteTick_;
    std::optional<int> tickedNowMinute_;
    bool narrow_ = false;
    QPointer<QScrollArea> scrollArea_;
    std::vector<Block> blocks_;

    // Where a block's resting picture lies, its soft edge included.
    static QRect pictureArea(const BlockGeometry& g);
    // Where the resting picture differs between two layouts of the same background; none when so much
    // changed that the whole picture is drawn again.
    std::optional<QRegion> changedArea(const std::vector<Block>& before,
                                       const std::vector<Block>& after) const;
    QRegion overlayArea() const;

    // Places of the resting picture to draw again before it is next shown.
    QRegion staleArea_;
    // The week with every block at rest on it.
    QImage cache_;
    bool cacheValid_ = false;
    // Finished pictures of blocks by everything that shapes them (texts, colours, size, state, sub-pixel
    // position): a changed document or week draws again only the blocks that changed. Text layout is most
    // of a block's cost.
    QCache<QString, QImage> blockImages_;
    QSet<QString> blocksSeenOnce_;
    struct Fonts {
        QFont heading;
        QFont small;
        QFont axis;
        QFont label;
    } fonts_;

    std::optional<Press> press_;
    std::optional<int> hoverMinute_;
    bool ignoreNextClick_ = false;
    int pressedBlock_ = -1;
    int hoveredBlock_ = -1;
    int focusedBlock_ = -1;
    std::optional<FreeSlot> focusedSlot_;
    bool keyboardRing_ = false;
    QTimer frameTimer_;
    double scrollCarry_ = 0;
};

} // namespace calmora::ui
