// The week grid (see WeekGridView.h).
#include "ui/planner/WeekGridView.h"

#include "ui/widgets/icons.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include "domain/i18n/date_names.h"
#include "ui/i18n/Localization.h"
#include "ui/planner/WeekGridAccessible.h"
#include "ui/planner/block_text.h"
#include "ui/widgets/Theme.h"
#include "ui/widgets/announce.h"
#include "ui/widgets/focus_ring.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

constexpr double kRadius = 10;
constexpr double kPadX = 7;
constexpr double kIconSize = 12;
// Room for the block pictures of several busy weeks.
constexpr int kBlockImagesKiB = 32 * 1024;
constexpr qsizetype kBlocksSeenOnceLimit = 4096;
// The now line's dot, and how far from its height the line draws.
constexpr double kNowDotRadius = 4;
constexpr double kNowLineReach = kNowDotRadius + 2;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString minutesText(double m) {
    return qs(formatMinutes(m));
}

QRectF toQt(const PixelRect& r) {
    return QRectF(r.left, r.top, r.width, r.height);
}

QRect toQtRect(const PixelRect& r) {
    return QRect(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.width),
                 static_cast<int>(r.height));
}

// The little pictures of the blocks: a dumbbell, a play sign, a coffee cup; a calendar for a group.
IconKind glyphFor(EventType type) {
    switch (type) {
    case EventType::Health:
        return IconKind::Dumbbell;
    case EventType::Focus:
        return IconKind::Play;
    default:
        return IconKind::Cup;
    }
}

// Lines of text from y downwards, as many of at most maxLines as fit above `bottom` (block_text.h wraps
// them); the first line starts `indent` pixels further right, beside the icon. Returns the y under them.
double drawLines(QPainter& p, const QString& text, const QFont& font, double left, double y, double width,
                 double bottom, int maxLines, double indent = 0) {
    const double lineHeight = QFontMetricsF(font).height();
    maxLines = std::min(maxLines, static_cast<int>(std::floor((bottom - y) / lineHeight)));
    const QStringList lines = wrapBlockText(text, font, width, indent, maxLines);
    p.setFont(font);
    const double ascent = QFontMetricsF(font).ascent();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // At the baseline: a text drawn into a rectangle is laid out once more for its alignment.
        p.drawText(QPointF(left + (i == 0 ? indent : 0), y + ascent), lines[i]);
        y += lineHeight;
    }
    return y;
}

// Glyphs are stroked paths; drawn hundreds of times per frame they are worth a small cache of images.
void drawGlyph(QPainter& p, IconKind glyph, const QRectF& r, const QColor& colour) {
    static QHash<quint64, QImage> cache;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const quint64 key =
        (quint64(colour.rgba()) << 16) | (quint64(glyph) << 8) | quint64(std::lround(dpr * 4));
    auto it = cache.find(key);
    if (it == cache.end()) {
        const int side = static_cast<int>(std::ceil(kIconSize * dpr));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(dpr);
        QPainter ip(&image);
        ip.setRenderHint(QPainter::Antialiasing);
        // At block size the shared icons need a heavier stroke to stay legible.
        paintIcon(ip, glyph, QRectF(0, 0, kIconSize, kIconSize), colour, 2.2);
        it = cache.insert(key, image);
    }
    p.drawImage(r.topLeft(), *it);
}

// The dashed one-pixel outline of a block of this size, at the origin.
const QPainterPath& dashedOutline(const QSizeF& size) {
    static QHash<QPair<qint64, qint64>, QPainterPath> outlines;
    const QPair<qint64, qint64> key(std::llround(size.width() * 64), std::llround(size.height() * 64));
    auto it = outlines.find(key);
    if (it == outlines.end()) {
        if (outlines.size() > 256)
            outlines.clear();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), size), kRadius, kRadius);
        QPainterPathStroker stroker;
        stroker.setWidth(1);
        stroker.setDashPattern(Qt::DashLine);
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::BevelJoin);
        it = outlines.insert(key, stroker.createStroke(shape));
    }
    return *it;
}

void paintArrow(QPainter& p, const QPointF& tip, bool up, const QColor& colour) {
    QPainterPath path;
    const double d = up ? 1 : -1;
    path.moveTo(tip);
    path.lineTo(tip.x() - 4, tip.y() + 4.5 * d);
    path.lineTo(tip.x() + 4, tip.y() + 4.5 * d);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

} // namespace

WeekGridView::WeekGridView(const Localization& localization, QWidget* parent)
    : QWidget(parent), loc_(localization), view_(std::make_shared<WeekView>()),
      blockImages_(kBlockImagesKiB) {
    setObjectName(QStringLiteral("weekGrid"));
    installWeekGridAccessibility();
    updateFonts();
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameTimer_.setInterval(16);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &WeekGridView::autoScrollTick);
    connect(&localization, &Localization::languageChanged, this, [this] {
        relayout();
        update();
    });
}

void WeekGridView::updateFonts() {
    fonts_ =
        Fonts{sizedFont(12, QFont::DemiBold), sizedFont(11), sizedFont(11), sizedFont(11, QFont::DemiBold)};
}

void WeekGridView::setView(std::shared_ptr<const WeekView> view) {
    // The keyboard keeps its day and time: a deleted block leaves it on the free slot where the block
    // began, and a commitment made at a free slot takes it over.
    const auto kept = cursor();
    const QRegion overlayBefore = overlayArea();
    const bool cacheWasValid = cacheValid_;
    // The lines and hours under the blocks change only with the display range.
    const bool sameBackground = view && view->calendarStartMinute == view_->calendarStartMinute &&
                                view->calendarEndMinute == view_->calendarEndMinute &&
                                view->timeMarks == view_->timeMarks;
    const std::vector<Block> previous = std::move(blocks_);
    view_ = view ? std::move(view) : std::make_shared<WeekView>();
    // A new week or document may remove the block under the pointer or in focus.
    hoveredBlock_ = -1;
    pressedBlock_ = -1;
    relayout();
    focusedBlock_ = -1;
    focusedSlot_.reset();
    if (kept) {
        if (const auto stop = stopNear(kept->day, kept->minute)) {
            focusedBlock_ = stop->block;
            if (stop->block < 0)
                focusedSlot_ = FreeSlot{kept->day, stop->minute};
        }
    }
    tickedNowMinute_ = nowLineMinute();
    // Only a new display range changes the grid's height. Asking for a new layout on every change would
    // lay out the whole page again (every label's height for its width) after each edit.
    const int height = sizeHint().height();
    if (minimumHeight() != height || maximumHeight() != height) {
        updateGeometry();
        setFixedHeight(height);
    }
    // An edit, an undo or a new commitment changes a block or two: the resting picture is mended where
    // they were and are, instead of drawing the whole week again.
    const qreal dpr = devicePixelRatioF();
    if (cacheWasValid && sameBackground && cache_.size() == size() * dpr) {
        if (const auto changed = changedArea(previous, blocks_)) {
            cacheValid_ = true;
            staleArea_ += *changed;
            update(*changed + overlayBefore + overlayArea());
            return;
        }
    }
    update();
}

QRect WeekGridView::pictureArea(const BlockGeometry& g) {
    // A block's picture reaches a pixel past its rectangle on each side (see paintBlock), and its
    // antialiased edge one more.
    return toQtRect(g.rect).adjusted(-2, -2, 3, 3);
}

std::optional<QRegion> WeekGridView::changedArea(const std::vector<Block>& before,
                                                 const std::vector<Block>& after) const {
    // What a resting block's picture depends on: the same as the picture cache's key.
    auto sameLook = [](const Block& a, const Block& b) {
        return a.geometry.rect == b.geometry.rect && a.geometry.compact == b.geometry.compact &&
               a.geometry.startsBefore == b.geometry.startsBefore &&
               a.geometry.endsAfter == b.geometry.endsAfter && a.single == b.single && a.type == b.type &&
               a.heading == b.heading && a.span == b.span && a.titles == b.titles;
    };
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t head = 0;
    while (head < shorter && sameLook(before[head], after[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           sameLook(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
    // Past a handful of blocks, drawing the whole week is as quick as mending it.
    constexpr std::size_t kMendLimit = 16;
    if ((before.size() - head - tail) + (after.size() - head - tail) > kMendLimit)
        return std::nullopt;
    QRegion changed;
    for (std::size_t i = head; i < before.size() - tail; ++i)
        changed += pictureArea(before[i].geometry);
    for (std::size_t i = head; i < after.size() - tail; ++i)
        changed += pictureArea(after[i].geometry);
    return changed;
}

QRegion WeekGridView::overlayArea() const {
    // Where the hovered or focused block, the keyboard's free slot and the now line are drawn over the
    // resting picture.
    QRegion area;
    for (int i : {hoveredBlock_, focusedBlock_})
        if (i >= 0 && i < blockCount())
            area += pictureArea(shownGeometry(i));
    if (focusedSlot_)
        area += slotRect(*focusedSlot_).toAlignedRect().adjusted(-2, -2, 2, 2);
    if (tickedNowMinute_)
        area += toQtRect(gridGeometry().strip(*tickedNowMinute_, kNowLineReach)).adjusted(-1, -1, 1, 1);
    return area;
}

void WeekGridView::setClock(core::Clock& clock) {
    clock_ = &clock;
    minuteTick_ = clock.makeTimer([this] { onMinuteTick(); });
    tickedNowMinute_ = nowLineMinute();
    scheduleMinuteTick();
    update();
}

std::optional<LocalDateTime> WeekGridView::localNow() const {
    if (!clock_)
        return std::nullopt;
    return domain::toLocal(clock_->now());
}

std::optional<int> WeekGridView::nowLineMinute() const {
    const auto local = localNow();
    if (!local)
        return std::nullopt;
    const LocalDateTime now = *local;
    const auto sinceMidnight = now - std::chrono::floor<std::chrono::days>(now);
    const int minute =
        static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
    if (view_->dayIndexOf(toDateKey(now)) < 0 || minute < view_->calendarStartMinute ||
        minute >= view_->calendarEndMinute)
        return std::nullopt;
    return minute;
}

std::optional<double> WeekGridView::nowLineY() const {
    const auto minute = nowLineMinute();
    return minute ? std::optional(gridGeometry().yOf(*minute)) : std::nullopt;
}

void WeekGridView::scheduleMinuteTick() {
    const auto now = localNow();
    if (!now)
        return;
    // Due when the minute turns, so the line moves with the clock and the grid repaints once a minute.
    using namespace std::chrono;
    const auto intoMinute = duration_cast<milliseconds>(*now - floor<minutes>(*now));
    minuteTick_->start(minutes(1) - intoMinute);
}

void WeekGridView::onMinuteTick() {
    const auto minute = nowLineMinute();
    if (minute != tickedNowMinute_) {
        const WeekGridGeometry grid = gridGeometry();
        for (const auto& m : {tickedNowMinute_, minute})
            if (m)
                update(toQtRect(grid.strip(*m, kNowLineReach)));
        tickedNowMinute_ = minute;
    }
    scheduleMinuteTick();
}

void WeekGridView::setNarrow(bool narrow) {
    if (narrow_ == narrow)
        return;
    narrow_ = narrow;
    invalidateCache();
    update();
}

QSize WeekGridView::sizeHint() const {
    return QSize(AXIS_WIDTH_PX + 7 * 90, static_cast<int>(std::ceil(view_->calendarHeight)) + 1);
}

QSize WeekGridView::minimumSizeHint() const {
    return QSize(AXIS_WIDTH_PX + 7 * 40, sizeHint().height());
}

WeekGridGeometry WeekGridView::gridGeometry() const {
    return WeekGridGeometry(width(), *view_);
}

QRectF WeekGridView::hourArea() const {
    return toQt(gridGeometry().hourArea());
}

void WeekGridView::relayout() {
    blocks_.clear();
    const WeekView& v = *view_;
    blocks_.reserve(v.visibleEventGroups.size());
    const WeekGridGeometry grid = gridGeometry();
    for (std::size_t i = 0; i < v.visibleEventGroups.size(); ++i) {
        const EventGroup& g = v.visibleEventGroups[i];
        const int day = v.dayIndexOf(g.date);
        if (day < 0)
            continue;
        Block b;
        b.group = static_cast<int>(i);
        b.day = day;
        b.geometry = grid.block(g, day);
        b.startMinute = std::clamp(static_cast<int>(std::floor(g.startMinute)), v.calendarStartMinute,
                                   v.calendarEndMinute);
        b.endMinute = std::clamp(static_cast<int>(std::ceil(g.endMinute)), b.startMinute + 1,
                                 std::max(v.calendarEndMinute, b.startMinute + 1));
        b.single = g.events.size() == 1;
        const QString end = minutesText(g.endMinute);
        if (b.single) {
            const auto& e = *g.events.front().event;
            b.type = e.type;
            b.heading = qs(e.title);
            b.span = qs(e.start) + QStringLiteral(" – ") + end;
            if (e.recurrence)
                b.repeat = loc_.text(std::string(toString(e.recurrence->frequency)).c_str(), "calendar");
        } else {
            b.heading = loc_.text("eventsCount", "calendar", {{"count", static_cast<int>(g.events.size())}});
            b.span = minutesText(g.startMinute) + QStringLiteral(" – ") + end;
            QStringList titles;
            for (std::size_t k = 0; k < std::min<std::size_t>(2, g.events.size()); ++k)
                titles << qs(g.events[k].event->title);
            b.titles = titles.join(QStringLiteral(" · "));
            if (g.events.size() > 2)
                b.titles += QStringLiteral(" · +") + QString::number(g.events.size() - 2);
        }
        blocks_.push_back(std::move(b));
    }
    invalidateCache();
}

void WeekGridView::invalidateCache() {
    cacheValid_ = false;
}

void WeekGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

BlockGeometry WeekGridView::shownGeometry(int index) const {
    const auto& g = blocks_[static_cast<std::size_t>(index)].geometry;
    if (index == hoveredBlock_ || (index == focusedBlock_ && hasFocus()))
        return gridGeometry().expanded(g);
    return g;
}

QRectF WeekGridView::blockRect(int index) const {
    if (index < 0 || index >= blockCount())
        return {};
    return toQt(shownGeometry(index).rect);
}

QString WeekGridView::blockAccessibleName(int index) const {
    if (index < 0 || index >= blockCount())
        return {};
    const Block& b = blocks_[static_cast<std::size_t>(index)];
    QStringList parts{b.heading};
    if (b.single)
        parts << loc_.text(std::string(toString(b.type)).c_str(), "calendar");
    parts << dayAccessibleName(b.day) << b.span;
    if (!b.repeat.isEmpty())
        parts << b.repeat;
    if (!b.titles.isEmpty())
        parts << b.titles;
    return parts.join(QStringLiteral(", "));
}

int WeekGridView::blockDay(int index) const {
    return index >= 0 && index < blockCount() ? blocks_[static_cast<std::size_t>(index)].day : -1;
}

QString WeekGridView::dayAccessibleName(int day) const {
    if (!view_ || day < 0 || day >= 7)
        return {};
    return qs(weekdayMonthDay(loc_.language(),
                              std::chrono::year_month_day{view_->dates[static_cast<std::size_t>(day)]}));
}

QRectF WeekGridView::dayRect(int day) const {
    return toQt(gridGeometry().column(std::clamp(day, 0, 6)));
}

void WeekGridView::activateBlock(int index) {
    if (index >= 0 && index < blockCount())
        emit groupActivated(blocks_[static_cast<std::size_t>(index)].group);
}

void WeekGridView::activateSlot() {
    if (focusedSlot_)
        emit createRequested(focusedSlot_->day, focusedSlot_->minute, 0);
}

QRectF WeekGridView::slotRect(const FreeSlot& slot) const {
    return toQt(gridGeometry().selection(slot.day, MinuteSpan{slot.minute, slot.minute + SNAP_MINUTES}));
}

QString WeekGridView::slotAccessibleName() const {
    if (!focusedSlot_)
        return {};
    return loc_.text("freeSlot", "calendar",
                     {{"day", dayAccessibleName(focusedSlot_->day).toStdString()},
                      {"start", formatMinutes(focusedSlot_->minute)},
                      {"end", formatMinutes(focusedSlot_->minute + SNAP_MINUTES)}});
}

bool WeekGridView::showsRing() const {
    return hasFocus() && (keyboardRing_ || showsFocusRing(this));
}

void WeekGridView::scrollIntoView(const QRectF& rect) {
    // A place below or above the panel's view comes into it, with a little of the grid around it.
    if (!scrollArea_)
        return;
    const QRect r = rect.toAlignedRect();
    // The area scrolls its content widget, in which the grid sits below the day heads: its point, not
    // the grid's own.
    QWidget* content = scrollArea_->widget();
    const QPoint centre = content && content->isAncestorOf(this) ? mapTo(content, r.center()) : r.center();
    scrollArea_->ensureVisible(centre.x(), centre.y(), r.width() / 2 + 8, r.height() / 2 + 24);
}

void WeekGridView::focusBlock(int index, bool now) {
    focusedBlock_ = index;
    focusedSlot_.reset();
    if (index >= 0 && index < blockCount())
        scrollIntoView(blockRect(index));
    if (now)
        announceFocusedBlock();
    else
        announceFocusedBlockLater();
    update();
}

void WeekGridView::focusStop(int day, const Stop& stop, bool now) {
    if (stop.block >= 0)
        return focusBlock(stop.block, now);
    focusedBlock_ = -1;
    focusedSlot_ = FreeSlot{day, stop.minute};
    scrollIntoView(slotRect(*focusedSlot_));
    if (now)
        announceFocusedBlock();
    else
        announceFocusedBlockLater();
    update();
}

std::optional<WeekGridView::FreeSlot> WeekGridView::cursor() const {
    if (focusedBlock_ >= 0 && focusedBlock_ < blockCount()) {
        const Block& b = blocks_[static_cast<std::size_t>(focusedBlock_)];
        return FreeSlot{b.day, b.startMinute};
    }
    return focusedSlot_;
}

std::vector<WeekGridView::Stop> WeekGridView::dayStops(int day) const {
    const WeekView& v = *view_;
    std::vector<int> inDay;
    for (int i = 0; i < blockCount(); ++i)
        if (blocks_[static_cast<std::size_t>(i)].day == day)
            inDay.push_back(i);
    std::stable_sort(inDay.begin(), inDay.end(), [this](int a, int b) {
        return blocks_[static_cast<std::size_t>(a)].startMinute <
               blocks_[static_cast<std::size_t>(b)].startMinute;
    });
    // Free slots start where a click could: on the snap, from the range's start to the latest start.
    const int first = (v.calendarStartMinute + SNAP_MINUTES - 1) / SNAP_MINUTES * SNAP_MINUTES;
    std::vector<Stop> stops;
    std::size_t next = 0;
    for (int m = first; m <= v.latestCalendarStartMinute; m += SNAP_MINUTES) {
        for (; next < inDay.size(); ++next) {
            const Block& b = blocks_[static_cast<std::size_t>(inDay[next])];
            if (b.startMinute >= m + SNAP_MINUTES)
                break;
            stops.push_back({inDay[next], b.startMinute});
        }
        const bool covered = std::any_of(inDay.begin(), inDay.end(), [&](int i) {
            const Block& b = blocks_[static_cast<std::size_t>(i)];
            return b.startMinute < m + SNAP_MINUTES && b.endMinute > m;
        });
        if (!covered)
            stops.push_back({-1, m});
    }
    for (; next < inDay.size(); ++next)
        stops.push_back({inDay[next], blocks_[static_cast<std::size_t>(inDay[next])].startMinute});
    return stops;
}

std::optional<WeekGridView::Stop> WeekGridView::stopNear(int day, int minute) const {
    if (day < 0 || day >= 7)
        return std::nullopt;
    const std::vector<Stop> stops = dayStops(day);
    std::optional<Stop> best;
    for (const Stop& stop : stops) {
        if (stop.block >= 0) {
            const Block& b = blocks_[static_cast<std::size_t>(stop.block)];
            if (b.startMinute <= minute && minute < b.endMinute)
                return stop;
        }
        if (!best || std::abs(stop.minute - minute) < std::abs(best->minute - minute))
            best = stop;
    }
    return best;
}

std::optional<std::pair<int, WeekGridView::Stop>> WeekGridView::stopFromKey(int key) const {
    const auto at = cursor();
    if (!at)
        return std::nullopt;
    const auto within = [&](std::optional<Stop> stop) -> std::optional<std::pair<int, Stop>> {
        if (!stop)
            return std::nullopt;
        return std::pair{at->day, *stop};
    };
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int day = at->day + (key == Qt::Key_Left ? -1 : 1);
        if (const auto stop = stopNear(day, at->minute))
            return std::pair{day, *stop};
        return std::nullopt;
    }
    default:
        break;
    }
    const std::vector<Stop> stops = dayStops(at->day);
    if (stops.empty())
        return std::nullopt;
    const auto here = std::find_if(stops.begin(), stops.end(), [&](const Stop& s) {
        return focusedBlock_ >= 0 ? s.block == focusedBlock_ : s.block < 0 && s.minute == at->minute;
    });
    const auto firstBlock =
        std::find_if(stops.begin(), stops.end(), [](const Stop& s) { return s.block >= 0; });
    const auto lastBlock =
        std::find_if(stops.rbegin(), stops.rend(), [](const Stop& s) { return s.block >= 0; });
    switch (key) {
    case Qt::Key_Up:
        return here != stops.end() && here != stops.begin() ? within(*(here - 1)) : std::nullopt;
    case Qt::Key_Down:
        return here != stops.end() && here + 1 != stops.end() ? within(*(here + 1)) : std::nullopt;
    case Qt::Key_Home:
        // The day's first block; a day without any, its first free slot.
        return within(firstBlock != stops.end() ? *firstBlock : stops.front());
    case Qt::Key_End:
        return within(lastBlock != stops.rend() ? *lastBlock : stops.back());
    default:
        return std::nullopt;
    }
}

void WeekGridView::announceFocusedBlockLater() {
    // Qt tells assistive technology that the grid took the focus after this focus-in event is handled:
    // said now, the block would be read first and the grid's own name over it.
    QTimer::singleShot(0, this, &WeekGridView::announceFocusedBlock);
}

void WeekGridView::announceFocusedBlock() {
    if (!hasFocus())
        return;
    if (focusedBlock_ >= 0 && focusedBlock_ < blockCount())
        announceFocusOnChild(this, kAccessibleDays + focusedBlock_);
    else if (focusedSlot_)
        announceFocusOnChild(this, kAccessibleDays + blockCount());
}

int WeekGridView::blockAt(const QPointF& pos) const {
    // A grown block lies over its neighbours, so it is asked first.
    for (int i : {hoveredBlock_, focusedBlock_})
        if (i >= 0 && i < blockCount() && shownGeometry(i).rect.contains(pos.x(), pos.y()))
            return i;
    for (int i = blockCount() - 1; i >= 0; --i)
        if (blocks_[static_cast<std::size_t>(i)].geometry.rect.contains(pos.x(), pos.y()))
            return i;
    return -1;
}

GridSlot WeekGridView::slotFor(const QPointF& pos, int upperBound) const {
    return gridGeometry().slotAt(pos.x(), pos.y(), upperBound);
}

std::optional<MinuteSpan> WeekGridView::selection() const {
    if (!press_ || !press_->dragging)
        return std::nullopt;
    return MinuteSpan{std::min(press_->anchorMinute, press_->currentMinute),
                      std::max(press_->anchorMinute, press_->currentMinute)};
}

// ---- painting ----

void WeekGridView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    renderInto(p, event->rect());
}

void WeekGridView::renderInto(QPainter& p, const QRect& clip) {
    const qreal dpr = devicePixelRatioF();
    if (!cacheValid_ || cache_.size() != size() * dpr) {
        cache_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        QPainter cp(&cache_);
        paintStatic(cp);
        cacheValid_ = true;
        staleArea_ = QRegion();
    } else if (!staleArea_.isEmpty()) {
        // Mend the places where blocks changed: the background there, then every block that reaches
        // into them, in the order the whole picture is drawn.
        QPainter cp(&cache_);
        cp.setClipRegion(staleArea_);
        paintBackground(cp);
        cp.setRenderHint(QPainter::Antialiasing, true);
        for (const Block& b : blocks_)
            if (staleArea_.intersects(pictureArea(b.geometry)))
                paintBlock(cp, b, b.geometry, false, false);
        staleArea_ = QRegion();
    }
    p.save();
    p.setClipRect(clip);
    p.drawImage(clip, cache_, QRectF(QPointF(clip.topLeft()) * dpr, QSizeF(clip.size()) * dpr));
    paintOverlay(p);
    p.restore();
}

void WeekGridView::paintStatic(QPainter& p) {
    paintBackground(p);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < blockCount(); ++i)
        paintBlock(p, blocks_[static_cast<std::size_t>(i)], blocks_[static_cast<std::size_t>(i)].geometry,
                   false, false);
}

void WeekGridView::paintBackground(QPainter& p) {
    const WeekView& v = *view_;
    p.fillRect(rect(), theme::kSurface);
    p.setRenderHint(QPainter::Antialiasing, false);
    const WeekGridGeometry grid = gridGeometry();
    const PixelRect area = grid.hourArea();

    // Day columns.
    p.setPen(QPen(theme::kColumnLine, 1));
    for (int d = 0; d <= 7; ++d) {
        const double x = grid.columnEdge(d);
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, area.bottom()));
    }
    // Hour lines at every mark but the first and the last.
    p.setPen(QPen(theme::kGridLine, 1));
    for (std::size_t i = 1; i + 1 < v.timeMarks.size(); ++i) {
        const double y = std::round(grid.yOf(v.timeMarks[i]));
        p.drawLine(QPointF(area.left, y + 0.5), QPointF(area.right(), y + 0.5));
    }
    // Axis labels: the first hangs below its line, the last sits above it, the others are centred on it;
    // one pixel apart from the line.
    p.setFont(fonts_.axis);
    p.setPen(theme::kFaint);
    const double labelHeight = QFontMetricsF(p.font()).height() + 2;
    for (std::size_t i = 0; i < v.timeMarks.size(); ++i) {
        const auto placement = i == 0                        ? LabelPlacement::Below
                               : i + 1 == v.timeMarks.size() ? LabelPlacement::Above
                                                             : LabelPlacement::Centred;
        p.drawText(toQt(grid.axisLabel(v.timeMarks[i], labelHeight, placement, 0, 10)),
                   Qt::AlignRight | Qt::AlignVCenter, minutesText(v.timeMarks[i]));
    }
}

void WeekGridView::paintBlock(QPainter& p, const Block& b, const BlockGeometry& g, bool grown, bool focused) {
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    if (dpr != std::floor(dpr)) {
        // A whole logical pixel is not a whole device pixel: a cached picture would be resampled.
        drawBlock(p, b, g, grown, focused);
        return;
    }
    const int flags = (b.single ? 1 : 0) | (g.compact ? 2 : 0) | (g.startsBefore ? 4 : 0) |
                      (g.endsAfter ? 8 : 0) | (grown ? 16 : 0) | (focused ? 32 : 0) | (narrow_ ? 64 : 0);
    // Whole pixels around the block; the picture keeps the block's sub-pixel position inside it.
    const double left = std::floor(g.rect.left) - 1;
    const double top = std::floor(g.rect.top) - 1;
    // The numbers go in as raw code units: formatting them would cost more than the look-up saves.
    const double numbers[] = {static_cast<double>(flags),
                              static_cast<double>(b.type),
                              g.rect.left - left,
                              g.rect.top - top,
                              g.rect.width,
                              g.rect.height,
                              dpr};
    // Each double is four UTF-16 code units.
    constexpr auto numberUnits =
        static_cast<qsizetype>(std::extent_v<decltype(numbers)> * (sizeof(double) / sizeof(QChar)));
    QString key;
    key.reserve(b.heading.size() + b.span.size() + b.titles.size() + 2 + numberUnits);
    key += b.heading;
    key += QChar(0x1f);
    key += b.span;
    key += QChar(0x1f);
    key += b.titles;
    key.append(reinterpret_cast<const QChar*>(numbers), numberUnits);
    if (const QImage* image = blockImages_.object(key)) {
        p.drawImage(QPointF(left, top), *image);
        return;
    }
    // A block seen for the first time is drawn straight away: a picture pays for itself only when the
    // block is drawn again (another change of the document, a repaint of the week), not for a week shown
    // once on the way to another.
    if (!blocksSeenOnce_.contains(key)) {
        if (blocksSeenOnce_.size() >= kBlocksSeenOnceLimit)
            blocksSeenOnce_.clear();
        blocksSeenOnce_.insert(key);
        drawBlock(p, b, g, grown, focused);
        return;
    }
    blocksSeenOnce_.remove(key);
    const QSize size(static_cast<int>(std::ceil(g.rect.right() - left)) + 1,
                     static_cast<int>(std::ceil(g.rect.bottom() - top)) + 1);
    auto image = std::make_unique<QImage>(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(dpr);
    image->fill(Qt::transparent);
    {
        QPainter ip(image.get());
        ip.setRenderHint(QPainter::Antialiasing);
        ip.translate(-left, -top);
        drawBlock(ip, b, g, grown, focused);
    }
    p.drawImage(QPointF(left, top), *image);
    const auto cost = static_cast<int>(image->sizeInBytes() / 1024) + 1;
    blockImages_.insert(key, image.release(), cost);
}

void WeekGridView::drawBlock(QPainter& p, const Block& b, const BlockGeometry& g, bool grown,
                             bool focused) const {
    const theme::BlockColours& colours = b.single ? theme::blockColours(b.type) : theme::kGroupBlock;
    const QRectF r = toQt(g.rect);
    const QRectF edge = r.adjusted(0.5, 0.5, -0.5, -0.5);
    if (colours.dashed) {
        // Dashing and stroking the outline was most of a focus block's cost; blocks of one size share it.
        p.setPen(Qt::NoPen);
        p.setBrush(colours.background);
        p.drawRoundedRect(edge, kRadius, kRadius);
        p.fillPath(dashedOutline(edge.size()).translated(edge.topLeft()), colours.border);
    } else {
        p.setPen(colours.border.isValid() ? QPen(colours.border, 1) : QPen(Qt::NoPen));
        p.setBrush(colours.background);
        p.drawRoundedRect(edge, kRadius, kRadius);
    }
    if (grown) {
        // A grown block covers its neighbours; a soft edge keeps it readable.
        p.setPen(QPen(colours.text.lighter(190), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    if (focused) {
        p.setPen(QPen(theme::kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    const double textLeft = r.left() + kPadX + kIconSize + 4;
    // Room for the arrow at the top right.
    const double arrowRoom = g.startsBefore ? 10 : 0;
    const double textWidth = std::max(0.0, r.right() - kPadX - textLeft - arrowRoom);
    const QFont& headFont = fonts_.heading;
    const QFont& smallFont = fonts_.small;
    const QFontMetricsF headMetrics(headFont);
    const bool oneLine = g.compact && !grown;
    const double lineH = headMetrics.height();
    const double bottom = r.bottom() - (g.endsAfter ? 10 : 4);
    double y = oneLine ? r.top() + (r.height() - lineH) / 2 : r.top() + 6;

    drawGlyph(p, b.single ? glyphFor(b.type) : IconKind::Calendar,
              QRectF(r.left() + kPadX, y + (lineH - kIconSize) / 2, kIconSize, kIconSize), colours.text);
    p.setPen(colours.text);
    if (oneLine) {
        p.setFont(headFont);
        p.drawText(QPointF(textLeft, y + headMetrics.ascent()),
                   headMetrics.elidedText(b.heading, Qt::ElideRight, textWidth));
    } else {
        // Narrow columns: texts wrap onto the lines the block's height offers rather than vanish in an
        // ellipsis.
        const double lineW = r.width() - 2 * kPadX;
        y = drawLines(p, b.heading, headFont, r.left() + kPadX, y, lineW - arrowRoom, bottom, 2,
                      textLeft - r.left() - kPadX) +
            1;
        p.setOpacity(0.85);
        if (!narrow_)
            y = drawLines(p, b.span, smallFont, r.left() + kPadX, y, lineW, bottom, 2);
        drawLines(p, b.titles, smallFont, r.left() + kPadX, y, lineW, bottom, 4);
        p.setOpacity(1);
    }
    p.restore();
    if (g.startsBefore)
        paintArrow(p, QPointF(r.right() - 10, r.top() + 5), true, colours.text);
    if (g.endsAfter)
        paintArrow(p, QPointF(r.right() - 10, r.bottom() - 5), false, colours.text);
}

void WeekGridView::paintOverlay(QPainter& p) {
    const WeekGridGeometry grid = gridGeometry();
    const QRectF area = toQt(grid.hourArea());
    p.setRenderHint(QPainter::Antialiasing, true);

    // The grown block and the keyboard focus are drawn over the resting picture.
    for (int i : {hoveredBlock_, focusedBlock_}) {
        if (i < 0 || i >= blockCount())
            continue;
        const bool focused = i == focusedBlock_ && showsRing();
        const Block& b = blocks_[static_cast<std::size_t>(i)];
        const BlockGeometry g = shownGeometry(i);
        const bool grown = g.rect != b.geometry.rect;
        if (!focused && !grown)
            continue;
        paintBlock(p, b, g, grown, focused);
    }

    if (focusedSlot_ && hasFocus()) {
        // The free slot the keyboard is on: a ring in its column, its time on the axis.
        const QRectF r = slotRect(*focusedSlot_);
        p.setPen(showsRing() ? QPen(theme::kAccent, 2) : QPen(Qt::NoPen));
        p.setBrush(theme::kSelectionFill);
        p.drawRoundedRect(r.adjusted(1, 0, -1, 0), 3, 3);
    }

    if (const auto minute = nowLineMinute()) {
        const double y = grid.yOf(*minute);
        p.setPen(QPen(theme::kNowLine, 1.5));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kNowLine);
        p.drawEllipse(QPointF(area.left() + 3, y), kNowDotRadius, kNowDotRadius);
    }

    auto axisLabel = [&](int minute, LabelPlacement placement) {
        const QFont& f = fonts_.label;
        const QRectF r = toQt(grid.axisLabel(minute, QFontMetricsF(f).height() + 4, placement, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(theme::kAccent);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(theme::kOnAccent);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, minutesText(minute));
    };

    if (const auto span = selection()) {
        const QRectF r = toQt(grid.selection(press_->dayIndex, *span));
        p.setPen(QPen(theme::kAccent, 1.5));
        p.setBrush(theme::kSelectionFill);
        p.drawRoundedRect(r, 8, 8);
        p.setPen(QPen(theme::kAccent, 1, Qt::DashLine));
        for (int m : {press_->anchorMinute, press_->currentMinute})
            p.drawLine(QPointF(area.left(), grid.yOf(m)), QPointF(area.right(), grid.yOf(m)));
        p.setPen(theme::kAccent);
        p.setFont(fonts_.heading);
        p.drawText(r, Qt::AlignCenter,
                   loc_.text("selectionMinutes", "calendar", {{"count", span->length()}}));
        axisLabel(span->start, LabelPlacement::Above);
        axisLabel(span->end, LabelPlacement::Below);
    } else if (hoverMinute_) {
        p.setPen(QPen(theme::kHoverLine, 1));
        const double y = grid.yOf(*hoverMinute_);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        axisLabel(*hoverMinute_, LabelPlacement::Centred);
    } else if (focusedSlot_ && hasFocus()) {
        axisLabel(focusedSlot_->minute, LabelPlacement::Centred);
    }
}

// ---- pointer input ----

// How far from its minute's height a hover line or a selection end draws (its axis label included).
constexpr double kHoverReach = 14;
constexpr double kSelectionEndReach = 24;

QRect WeekGridView::hoverStrip(std::optional<int> minute) const {
    if (!minute)
        return {};
    return toQtRect(gridGeometry().strip(*minute, kHoverReach));
}

QRegion WeekGridView::selectionRegion() const {
    const auto span = selection();
    if (!span)
        return {};
    // Lines at both ends run across the area; the rectangle stays in its column.
    const WeekGridGeometry grid = gridGeometry();
    QRegion region(toQtRect(grid.strip(span->start, kSelectionEndReach)));
    region += toQtRect(grid.strip(span->end, kSelectionEndReach));
    region += toQtRect(grid.columnStrip(press_->dayIndex, span->start, span->end, kSelectionEndReach));
    return region;
}

void WeekGridView::setHover(std::optional<int> minute) {
    if (hoverMinute_ == minute)
        return;
    update(hoverStrip(hoverMinute_));
    hoverMinute_ = minute;
    update(hoverStrip(hoverMinute_));
}

void WeekGridView::setHoveredBlock(int index) {
    if (hoveredBlock_ == index)
        return;
    update(blockRect(hoveredBlock_).toAlignedRect().adjusted(-2, -2, 2, 2));
    hoveredBlock_ = index;
    update(blockRect(hoveredBlock_).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void WeekGridView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (keyboardRing_) {
        keyboardRing_ = false;
        update();
    }
    const QPointF pos = event->position();
    const int block = blockAt(pos);
    if (block >= 0) {
        pressedBlock_ = block;
        return;
    }
    if (!hourArea().contains(pos))
        return;
    const GridSlot slot = slotFor(pos, view_->latestCalendarStartMinute);
    press_ = Press{slot.dayIndex, slot.minute, slot.minute, pos, event->globalPosition().toPoint(), false};
}

void WeekGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    if (press_) {
        if (!press_->dragging) {
            const QPointF d = pos - press_->start;
            if (beyondDragThreshold(d.x(), d.y())) {
                press_->dragging = true;
                setHover(std::nullopt);
                setCursor(Qt::SizeVerCursor);
            }
        }
        if (press_->dragging) {
            updateDrag(event->globalPosition().toPoint());
            if (!frameTimer_.isActive() && scrollArea_) {
                scrollCarry_ = 0;
                frameTimer_.start();
            }
            return;
        }
    }
    if (pressedBlock_ >= 0)
        return;
    setHoveredBlock(blockAt(pos));
    // Over a block too: the marker shows the time under the pointer wherever it is in the hour area.
    if (hourArea().contains(pos))
        setHover(slotFor(pos, view_->latestCalendarStartMinute).minute);
    else if (!press_)
        setHover(std::nullopt);
}

void WeekGridView::updateDrag(const QPoint& globalPos) {
    const QRegion before = selectionRegion();
    press_->globalPos = globalPos;
    const QPointF pos = mapFromGlobal(QPointF(globalPos));
    const GridSlot slot = slotFor(QPointF(press_->start.x(), pos.y()), view_->calendarEndMinute);
    const int direction = pos.y() < press_->start.y() ? -1 : 1;
    const MinuteSpan span = selectionRange(press_->anchorMinute, slot.minute, direction,
                                           view_->calendarStartMinute, view_->calendarEndMinute);
    press_->currentMinute = span.start == press_->anchorMinute ? span.end : span.start;
    update(before + selectionRegion());
}

void WeekGridView::autoScrollTick() {
    if (!dragging() || !scrollArea_) {
        frameTimer_.stop();
        return;
    }
    QWidget* panel = scrollArea_->viewport();
    const double y = panel->mapFromGlobal(QPointF(press_->globalPos)).y();
    const double step = autoScrollStep(y, 0, panel->height());
    if (step == 0) {
        frameTimer_.stop();
        return;
    }
    scrollCarry_ += step;
    const int whole = static_cast<int>(scrollCarry_);
    scrollCarry_ -= whole;
    QScrollBar* bar = scrollArea_->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + whole);
    if (bar->value() != before)
        updateDrag(press_->globalPos);
    else if (whole != 0)
        frameTimer_.stop(); // at the end of the panel; the next pointer move starts again
}

void WeekGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position();
    if (pressedBlock_ >= 0) {
        const int block = pressedBlock_;
        pressedBlock_ = -1;
        if (blockAt(pos) == block)
            emit groupActivated(blocks_[static_cast<std::size_t>(block)].group);
        return;
    }
    if (press_ && press_->dragging) {
        const auto span = *selection();
        const int day = press_->dayIndex;
        cancelPress();
        emit createRequested(day, span.start, span.length());
        return;
    }
    // What remains is a click: a press that never became a drag, or the release after a cancelled press.
    press_.reset();
    if (ignoreNextClick_) {
        ignoreNextClick_ = false;
        return;
    }
    if (!hourArea().contains(pos) || blockAt(pos) >= 0)
        return;
    const GridSlot slot = slotFor(pos, view_->latestCalendarStartMinute);
    emit createRequested(slot.dayIndex, slot.minute, 0);
}

void WeekGridView::cancelPress() {
    if (!press_)
        return;
    const QRegion dirty = selectionRegion();
    press_.reset();
    frameTimer_.stop();
    unsetCursor();
    update(dirty);
}

void WeekGridView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    setHoveredBlock(-1);
    if (!press_)
        setHover(std::nullopt);
}

bool WeekGridView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int block = blockAt(help->pos());
        if (block < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Titles are the user's text: escaped inside an explicit rich-text tooltip, so "<b>x</b>" and
        // "&amp;" show as typed.
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<qt>") + blockAccessibleName(block).toHtmlEscaped() +
                               QStringLiteral("</qt>"),
                           this, blockRect(block).toAlignedRect());
        return true;
    }
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        // Pictures and layouts of the old face must go.
        updateFonts();
        blockImages_.clear();
        blocksSeenOnce_.clear();
        invalidateCache();
        update();
        break;
    case QEvent::UngrabMouse:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The pointer was taken away mid-press: treat it as cancelled.
        if (press_) {
            ignoreNextClick_ = press_->dragging;
            cancelPress();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// ---- keyboard ----

void WeekGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (press_) {
            ignoreNextClick_ = press_->dragging;
            cancelPress();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (event->modifiers() == Qt::NoModifier && !cursor()) {
            // Focus that came by a click: the keys start from the week's first block, or Monday's start.
            keyboardRing_ = true;
            if (blockCount() > 0)
                focusBlock(0);
            else if (const std::vector<Stop> monday = dayStops(0); !monday.empty())
                focusStop(0, monday.front());
            return;
        }
        if (event->modifiers() == Qt::NoModifier) {
            keyboardRing_ = true;
            // At the edge the focus stays where it is: the key is used up either way.
            if (const auto next = stopFromKey(event->key()))
                focusStop(next->first, next->second);
            else
                update();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focusedBlock_ >= 0 && focusedBlock_ < blockCount()) {
            activateBlock(focusedBlock_);
            return;
        }
        if (focusedSlot_) {
            activateSlot();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (event->modifiers() == Qt::NoModifier && focusedBlock_ >= 0 && focusedBlock_ < blockCount()) {
            emit deleteRequested(blocks_[static_cast<std::size_t>(focusedBlock_)].group);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void WeekGridView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    const bool tab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tab)
        keyboardRing_ = true;
    if (tab && blockCount() == 0) {
        // An empty week: the keyboard starts on Monday's first free slot.
        const std::vector<Stop> monday = dayStops(0);
        if (!monday.empty())
            focusStop(0, monday.front(), false);
    } else if (event->reason() == Qt::TabFocusReason)
        focusBlock(0, false);
    else if (event->reason() == Qt::BacktabFocusReason)
        focusBlock(blockCount() - 1, false);
    else {
        announceFocusedBlockLater();
        update();
    }
}

void WeekGridView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        focusedBlock_ = -1;
        focusedSlot_.reset();
    }
    if (press_) {
        ignoreNextClick_ = press_->dragging;
        cancelPress();
    }
    update();
}

bool WeekGridView::focusNextPrevChild(bool next) {
    // Tab walks through the blocks before it leaves the grid; from a free slot, on to the next block in
    // the week's order.
    if (hasFocus() && blockCount() > 0) {
        int target = -1;
        if (focusedBlock_ >= 0)
            target = focusedBlock_ + (next ? 1 : -1);
        else if (focusedSlot_) {
            const auto after = [&](const Block& b) {
                return std::pair(b.day, b.startMinute) > std::pair(focusedSlot_->day, focusedSlot_->minute);
            };
            if (next) {
                for (target = 0; target < blockCount() && !after(blocks_[static_cast<std::size_t>(target)]);)
                    ++target;
            } else {
                for (target = blockCount() - 1;
                     target >= 0 && after(blocks_[static_cast<std::size_t>(target)]);)
                    --target;
            }
        }
        if (target >= 0 && target < blockCount()) {
            focusBlock(target);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace calmora::ui
