// The week grid (see WeekGridView.h).
#include "ui/planner/WeekGridView.h"

#include "ui/widgets/icons.h"

#include <algorithm>
#include <cmath>

#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

#include "ui/i18n/Localization.h"
#include "ui/planner/week_palette.h"

namespace calmora::ui {
namespace {

namespace pal = week_palette;

constexpr double kRadius = 10;
constexpr double kPadX = 7;
constexpr double kIconSize = 12;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString minutesText(double m) {
    return qs(formatMinutes(m));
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

// Word-wrapped text from y downwards, at most maxLines and never below `bottom`; the last line shown is
// elided when text remains. The first line may start `indent` pixels further right (beside an icon).
// Returns the y under the last line drawn.
double drawWrapped(QPainter& p, const QString& text, const QFont& font, double left, double y, double width,
                   double bottom, int maxLines, double indent = 0) {
    if (text.isEmpty() || width <= 0)
        return y;
    const QFontMetricsF fm(font);
    const double lineHeight = fm.height();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> lines;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lines.empty() ? std::max(1.0, width - indent) : width);
        lines.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    p.setFont(font);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < maxLines; ++i) {
        if (y + lineHeight > bottom)
            break;
        const bool last =
            i + 1 == lines.size() || static_cast<int>(i) + 1 == maxLines || y + 2 * lineHeight > bottom;
        QString part = last ? text.mid(lines[i].first) : text.mid(lines[i].first, lines[i].second);
        const double shift = i == 0 ? indent : 0;
        if (last)
            part = fm.elidedText(part.trimmed(), Qt::ElideRight, width - shift);
        p.drawText(QRectF(left + shift, y, width - shift, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   part);
        y += lineHeight;
        if (last)
            break;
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
    : QWidget(parent), loc_(localization), view_(std::make_shared<WeekView>()) {
    setObjectName(QStringLiteral("weekGrid"));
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

void WeekGridView::setView(std::shared_ptr<const WeekView> view) {
    view_ = view ? std::move(view) : std::make_shared<WeekView>();
    // A new week or document may remove the block under the pointer or in focus.
    hoveredBlock_ = -1;
    pressedBlock_ = -1;
    relayout();
    focusedBlock_ = std::min(focusedBlock_, blockCount() - 1);
    updateGeometry();
    setFixedHeight(sizeHint().height());
    update();
}

void WeekGridView::setClock(std::function<LocalDateTime()> now) {
    now_ = std::move(now);
    update();
}

void WeekGridView::setNarrow(bool narrow) {
    if (narrow_ == narrow)
        return;
    narrow_ = narrow;
    invalidateCache();
    update();
}

QSize WeekGridView::sizeHint() const {
    return QSize(pal::kAxisWidth + 7 * 90, static_cast<int>(std::ceil(view_->calendarHeight)) + 1);
}

QSize WeekGridView::minimumSizeHint() const {
    return QSize(pal::kAxisWidth + 7 * 40, sizeHint().height());
}

QRectF WeekGridView::hourArea() const {
    return QRectF(pal::kAxisWidth, 0, std::max(0, width() - pal::kAxisWidth), view_->calendarHeight);
}

double WeekGridView::yOf(double minute) const {
    return minuteToY(*view_, minute);
}

void WeekGridView::relayout() {
    blocks_.clear();
    const WeekView& v = *view_;
    blocks_.reserve(v.visibleEventGroups.size());
    const double areaWidth = hourArea().width();
    for (std::size_t i = 0; i < v.visibleEventGroups.size(); ++i) {
        const EventGroup& g = v.visibleEventGroups[i];
        const int day = v.dayIndexOf(g.date);
        if (day < 0)
            continue;
        Block b;
        b.group = static_cast<int>(i);
        b.geometry = blockGeometry(g, day, v, areaWidth);
        b.single = g.events.size() == 1;
        const QString end = minutesText(g.endMinute);
        if (b.single) {
            const auto& e = *g.events.front().event;
            b.type = e.type;
            b.heading = qs(e.title);
            b.span = qs(e.start) + QStringLiteral(" – ") + end;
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
        return expandedGeometry(g, view_->calendarHeight);
    return g;
}

QRectF WeekGridView::toWidget(const BlockGeometry& g) const {
    return QRectF(pal::kAxisWidth + g.left, g.top, g.width, g.height);
}

QRectF WeekGridView::blockRect(int index) const {
    if (index < 0 || index >= blockCount())
        return {};
    return toWidget(shownGeometry(index));
}

QString WeekGridView::blockAccessibleName(int index) const {
    if (index < 0 || index >= blockCount())
        return {};
    const Block& b = blocks_[static_cast<std::size_t>(index)];
    QString name = b.heading + QStringLiteral(", ") + b.span;
    if (!b.titles.isEmpty())
        name += QStringLiteral(", ") + b.titles;
    return name;
}

int WeekGridView::blockAt(const QPointF& pos) const {
    // A grown block lies over its neighbours, so it is asked first.
    for (int i : {hoveredBlock_, focusedBlock_})
        if (i >= 0 && i < blockCount() && blockRect(i).contains(pos))
            return i;
    for (int i = blockCount() - 1; i >= 0; --i)
        if (toWidget(blocks_[static_cast<std::size_t>(i)].geometry).contains(pos))
            return i;
    return -1;
}

GridSlot WeekGridView::slotFor(const QPointF& pos, int upperBound) const {
    const QRectF area = hourArea();
    return slotAt(pos.x() - area.left(), pos.y() - area.top(), area.width(), area.height(),
                  view_->calendarStartMinute, view_->calendarEndMinute, upperBound);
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
    }
    p.save();
    p.setClipRect(clip);
    p.drawImage(clip, cache_, QRectF(QPointF(clip.topLeft()) * dpr, QSizeF(clip.size()) * dpr));
    paintOverlay(p);
    p.restore();
}

void WeekGridView::paintStatic(QPainter& p) {
    const WeekView& v = *view_;
    p.fillRect(rect(), pal::kPanel);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF area = hourArea();

    // Day columns.
    p.setPen(QPen(pal::kColumnLine, 1));
    for (int d = 0; d <= 7; ++d) {
        const double x = std::round(area.left() + d * area.width() / 7.0);
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, area.bottom()));
    }
    // Hour lines at every mark but the first and the last.
    p.setPen(QPen(pal::kGridLine, 1));
    for (std::size_t i = 1; i + 1 < v.timeMarks.size(); ++i) {
        const double y = std::round(yOf(v.timeMarks[i]));
        p.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
    }
    // Axis labels: the first hangs below its line, the last sits above it, the others are centred on it.
    p.setFont(pal::font(11));
    p.setPen(pal::kFaintText);
    const QFontMetricsF fm(p.font());
    const double labelHeight = fm.height();
    for (std::size_t i = 0; i < v.timeMarks.size(); ++i) {
        const double y = yOf(v.timeMarks[i]);
        double top = y - labelHeight / 2;
        if (i == 0)
            top = y + 1;
        else if (i + 1 == v.timeMarks.size())
            top = y - labelHeight - 1;
        p.drawText(QRectF(0, top, pal::kAxisWidth - 10, labelHeight), Qt::AlignRight | Qt::AlignVCenter,
                   minutesText(v.timeMarks[i]));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < blockCount(); ++i)
        paintBlock(p, blocks_[static_cast<std::size_t>(i)], blocks_[static_cast<std::size_t>(i)].geometry,
                   false, false);
}

void WeekGridView::paintBlock(QPainter& p, const Block& b, const BlockGeometry& g, bool grown,
                              bool focused) const {
    const auto colours = b.single ? pal::typeColours(b.type) : pal::kGroupColours;
    const QRectF r = toWidget(g);
    QPen border = colours.border.isValid() ? QPen(colours.border, 1) : QPen(Qt::NoPen);
    if (colours.dashed)
        border.setStyle(Qt::DashLine);
    p.setPen(border);
    p.setBrush(colours.background);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (grown) {
        // A grown block covers its neighbours; a soft edge keeps it readable.
        p.setPen(QPen(colours.text.lighter(190), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    }
    if (focused) {
        p.setPen(QPen(pal::kFocusRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    p.save();
    p.setClipRect(r.adjusted(1, 1, -1, -1));
    const double textLeft = r.left() + kPadX + kIconSize + 4;
    // Room for the arrow at the top right.
    const double arrowRoom = g.startsBefore ? 10 : 0;
    const double textWidth = std::max(0.0, r.right() - kPadX - textLeft - arrowRoom);
    const QFont headFont = pal::font(12, QFont::DemiBold);
    const QFont smallFont = pal::font(11);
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
        p.drawText(QRectF(textLeft, y, textWidth, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                   headMetrics.elidedText(b.heading, Qt::ElideRight, textWidth));
    } else {
        // Narrow columns: texts wrap onto the lines the block's height offers rather than vanish in an
        // ellipsis.
        const double lineW = r.width() - 2 * kPadX;
        y = drawWrapped(p, b.heading, headFont, r.left() + kPadX, y, lineW - arrowRoom, bottom, 2,
                        textLeft - r.left() - kPadX) +
            1;
        p.setOpacity(0.85);
        if (!narrow_)
            y = drawWrapped(p, b.span, smallFont, r.left() + kPadX, y, lineW, bottom, 2);
        drawWrapped(p, b.titles, smallFont, r.left() + kPadX, y, lineW, bottom, 4);
        p.setOpacity(1);
    }
    p.restore();
    if (g.startsBefore)
        paintArrow(p, QPointF(r.right() - 10, r.top() + 5), true, colours.text);
    if (g.endsAfter)
        paintArrow(p, QPointF(r.right() - 10, r.bottom() - 5), false, colours.text);
}

void WeekGridView::paintOverlay(QPainter& p) {
    const WeekView& v = *view_;
    const QRectF area = hourArea();
    p.setRenderHint(QPainter::Antialiasing, true);

    // The grown block and the keyboard focus are drawn over the resting picture.
    for (int i : {hoveredBlock_, focusedBlock_}) {
        if (i < 0 || i >= blockCount())
            continue;
        const bool focused = i == focusedBlock_ && hasFocus();
        const Block& b = blocks_[static_cast<std::size_t>(i)];
        const BlockGeometry g = shownGeometry(i);
        if (!focused && g.height == b.geometry.height)
            continue;
        paintBlock(p, b, g, g.height != b.geometry.height, focused);
    }

    if (now_) {
        const LocalDateTime now = now_();
        const int day = v.dayIndexOf(toDateKey(now));
        const auto sinceMidnight = now - std::chrono::floor<std::chrono::days>(now);
        const int minute =
            static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count());
        if (day >= 0 && minute >= v.calendarStartMinute && minute < v.calendarEndMinute) {
            const double y = yOf(minute);
            p.setPen(QPen(pal::kNowLine, 1.5));
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            p.setPen(Qt::NoPen);
            p.setBrush(pal::kNowLine);
            p.drawEllipse(QPointF(area.left() + 3, y), 4, 4);
        }
    }

    auto axisLabel = [&](int minute, int placement /* -1 above, 0 centred, 1 below */) {
        const QFont f = pal::font(11, QFont::DemiBold);
        const QFontMetricsF fm(f);
        const double h = fm.height() + 4;
        const double y = yOf(minute);
        double top = placement < 0 ? y - h : placement > 0 ? y : y - h / 2;
        top = std::clamp(top, 0.0, std::max(0.0, area.bottom() - h));
        const QRectF r(3, top, pal::kAxisWidth - 6, h);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::kHoverLabel);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(pal::kOnToday);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, minutesText(minute));
    };

    if (const auto span = selection()) {
        const double col = area.width() / 7.0;
        const double x = area.left() + press_->dayIndex * col + 4;
        const QRectF r(x, yOf(span->start), col - 8, yOf(span->end) - yOf(span->start));
        p.setPen(QPen(pal::kSelectionEdge, 1.5));
        p.setBrush(pal::kSelectionFill);
        p.drawRoundedRect(r, 8, 8);
        p.setPen(QPen(pal::kSelectionEdge, 1, Qt::DashLine));
        for (int m : {press_->anchorMinute, press_->currentMinute})
            p.drawLine(QPointF(area.left(), yOf(m)), QPointF(area.right(), yOf(m)));
        p.setPen(pal::kSelectionEdge);
        p.setFont(pal::font(12, QFont::DemiBold));
        p.drawText(r, Qt::AlignCenter,
                   loc_.text("selectionMinutes", "calendar", {{"count", span->length()}}));
        axisLabel(span->start, -1);
        axisLabel(span->end, 1);
    } else if (hoverMinute_) {
        p.setPen(QPen(pal::kHover, 1));
        const double y = yOf(*hoverMinute_);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        axisLabel(*hoverMinute_, 0);
    }
}

// ---- pointer input ----

QRect WeekGridView::hoverStrip(std::optional<int> minute) const {
    if (!minute)
        return {};
    const int y = static_cast<int>(yOf(*minute));
    return QRect(0, y - 14, width(), 28);
}

QRegion WeekGridView::selectionRegion() const {
    const auto span = selection();
    if (!span)
        return {};
    const int top = static_cast<int>(yOf(span->start)) - 24;
    const int bottom = static_cast<int>(yOf(span->end)) + 24;
    // Lines at both ends run across the area; the rectangle stays in its column.
    QRegion region(0, top, width(), 48);
    region += QRect(0, bottom - 48, width(), 48);
    const QRectF area = hourArea();
    const double col = area.width() / 7.0;
    region += QRect(static_cast<int>(area.left() + press_->dayIndex * col), top, static_cast<int>(col) + 2,
                    bottom - top);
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
    const int block = blockAt(pos);
    setHoveredBlock(block);
    if (block < 0 && hourArea().contains(pos))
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (focusedBlock_ >= 0 && focusedBlock_ < blockCount()) {
            emit groupActivated(blocks_[static_cast<std::size_t>(focusedBlock_)].group);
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
    if (event->reason() == Qt::TabFocusReason)
        focusedBlock_ = blockCount() > 0 ? 0 : -1;
    else if (event->reason() == Qt::BacktabFocusReason)
        focusedBlock_ = blockCount() - 1;
    update();
}

void WeekGridView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        focusedBlock_ = -1;
    if (press_) {
        ignoreNextClick_ = press_->dragging;
        cancelPress();
    }
    update();
}

bool WeekGridView::focusNextPrevChild(bool next) {
    // Tab walks through the blocks before it leaves the grid.
    if (hasFocus() && blockCount() > 0) {
        const int target = focusedBlock_ + (next ? 1 : -1);
        if (focusedBlock_ >= 0 && target >= 0 && target < blockCount()) {
            focusedBlock_ = target;
            update();
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace calmora::ui
