// The shared chart behaviour (see ChartView.h).
#include "ui/widgets/charts/ChartView.h"

#include <algorithm>
#include <mutex>

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "ui/widgets/Theme.h"
#include "ui/widgets/charts/chart_geometry.h"
#include "ui/widgets/fonts.h"

#include "ui/domain_names.h"

namespace calmora::ui::charts {
namespace {

// Padding, gap between lines and corner radius of the tooltip box, in pixels. tooltipRectFor and
// paintTooltip both use them, so the measured box and the drawn text agree.
constexpr double kTooltipPadX = 10;
constexpr double kTooltipPadY = 8;
constexpr double kTooltipLineGap = 3;
constexpr double kTooltipRadius = 8;

QFont tooltipHeadingFont() {
    return textFont(12, QFont::DemiBold);
}
QFont tooltipFont() {
    return textFont(12);
}

// One item of a chart for assistive technology: its tooltip text as its name, its area as its place, and
// a press action that selects it as a click would.
class ChartItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // A QPointer holds the view, so once the view is gone isValid turns false instead of following
    // a dangling pointer. The index is fixed when the interface is created.
    ChartItemAccessible(ChartView* view, int index) : view_(view), index_(index) {}

    bool isValid() const override { return view_ && index_ < view_->itemCount(); }
    // The item has no QObject of its own; it is only a painted part of the view.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Description))
            return {};
        // The description stays empty, because the name already carries every tooltip line joined
        // with commas.
        return t == QAccessible::Name ? view_->accessibleText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        // itemArea is in widget coordinates; the top-left corner is mapped to screen coordinates,
        // which is what rect() reports.
        const QRect local = view_->itemArea(index_).toAlignedRect();
        return QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Focused only while the chart widget has focus and this is the keyboard's item.
        s.focused = view_->hasFocus() && view_->focusedItem() == index_;
        s.invisible = !view_->isVisible();
        return s;
    }

    // The action interface is the only extra interface these items expose.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Pressing emits activated as a click would. It does not move the keyboard's item, unlike a
    // real click.
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid())
            emit view_->activated(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

  private:
    QPointer<ChartView> view_;
    int index_;
};

// The chart itself: a list whose children are its items.
class ChartAccessible : public QAccessibleWidget {
  public:
    explicit ChartAccessible(ChartView* view) : QAccessibleWidget(view, QAccessible::List) {}

    int childCount() const override { return view()->itemCount(); }
    QAccessibleInterface* child(int index) const override { return view()->accessibleChild(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only this chart's own items give an index. An item of another chart has a different
        // parent and yields -1.
        const auto* item = dynamic_cast<const ChartItemAccessible*>(child);
        return item && item->parent() == this ? item->index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates. Off every item, itemAt gives -1, and child(-1) returns
        // null.
        return child(view()->itemAt(view()->mapFromGlobal(QPoint(x, y))));
    }

  private:
    ChartView* view() const { return static_cast<ChartView*>(widget()); }
};

QAccessibleInterface* chartAccessibleFactory(const QString& className, QObject* object) {
    // Qt asks its factories with each class name along the object's meta-object chain. BarChart,
    // ColumnChart and other subclasses therefore reach this ChartView check too.
    if (object && object->isWidgetType() &&
        className == QLatin1String(ChartView::staticMetaObject.className()))
        return new ChartAccessible(static_cast<ChartView*>(object));
    return nullptr;
}

} // namespace

// One factory serves all charts. Mouse tracking lets moves without a pressed button change the
// hover. The opaque flag holds because the cached image is filled with the surface colour over
// every pixel.
ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    static std::once_flag factoryInstalled;
    std::call_once(factoryInstalled, [] { QAccessible::installFactory(chartAccessibleFactory); });
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ChartView::~ChartView() {
    // Removes the item interfaces this view registered from Qt's interface cache.
    dropAccessibleChildren();
}

QStringList ChartView::tooltipLines(int index) const {
    if (index < 0 || index >= itemCount())
        return {};
    return tooltips_[static_cast<std::size_t>(index)];
}

QString ChartView::accessibleText(int index) const {
    return tooltipLines(index).join(QStringLiteral(", "));
}

int ChartView::itemAt(const QPointF& pos) const {
    for (int i = 0; i < itemCount(); ++i)
        if (itemArea(i).contains(pos))
            return i;
    return -1;
}

int ChartView::focusedItem() const {
    // focused_ starts at -1 and reads as item 0 until keys or clicks move it. After the data
    // shrink, a focused_ of 7 with five items reads as item 4.
    return itemCount() == 0 ? -1 : std::clamp(focused_, 0, itemCount() - 1);
}

int ChartView::activeItem() const {
    if (hovered_ >= 0)
        return hovered_;
    // The pointer's item wins over the keyboard's; the focused item shows only while the chart has
    // focus.
    return hasFocus() ? focusedItem() : -1;
}

QRectF ChartView::tooltipRect() const {
    return tooltipRectFor(activeItem());
}

QRectF ChartView::tooltipRectFor(int index) const {
    const QStringList lines = tooltipLines(index);
    if (lines.isEmpty())
        return {};
    const QFontMetricsF heading(tooltipHeadingFont());
    const QFontMetricsF body(tooltipFont());
    // The first line is measured in the heading font, and each further line adds the gap plus a
    // body line. A 16 px heading with two 15 px lines is 16 + 2 × (3 + 15) = 52 px, plus 16 px
    // padding gives 68 px. The box is then placed beside the anchor within the widget, inset 2 px.
    double width = heading.horizontalAdvance(lines.front());
    double height = heading.height();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        width = std::max(width, body.horizontalAdvance(lines[i]));
        height += kTooltipLineGap + body.height();
    }
    const QSizeF size(std::ceil(width + 2 * kTooltipPadX), std::ceil(height + 2 * kTooltipPadY));
    return placeTooltip(size, tooltipAnchor(index), QRectF(rect()).adjusted(2, 2, -2, -2));
}

QRect ChartView::focusRingRect(int index) const {
    if (index < 0 || index >= itemCount())
        return {};
    // The ring is inset 1 px so its 1.5 px pen stays inside the item's area.
    return focusArea(index).adjusted(1, 1, -1, -1).toAlignedRect();
}

QRect ChartView::regionOf(int index) const {
    // An index out of range gives an empty rect, so callers may pass -1 (no active item) freely.
    // The final 1 px widening covers antialiased edges.
    if (index < 0 || index >= itemCount())
        return {};
    // The shadow lies a little below and right of the box.
    return (activeArea(index) | tooltipRectFor(index).adjusted(-1, -1, 3, 4))
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void ChartView::setTooltips(std::vector<QStringList> tooltips) {
    // Item interfaces are dropped only when the count changes. With the same count they are kept,
    // and they read their new names because they ask the view on every call.
    const bool countChanged = tooltips.size() != tooltips_.size();
    tooltips_ = std::move(tooltips);
    if (countChanged)
        dropAccessibleChildren();
    if (QAccessible::isActive()) {
        // The items (and their names) are new: screen readers read the list again.
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
    // A new period or category list: nothing stays under the pointer; the keyboard keeps its place.
    hovered_ = -1;
    // A press made before the new data is forgotten, so the following release is no click.
    pressed_ = -1;
    invalidate();
}

void ChartView::invalidate() {
    // Geometry is redone before the cached picture is marked stale, so the next paint draws the
    // base from the new layout.
    relayout();
    cacheValid_ = false;
    update();
}

// ---- painting ----

void ChartView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    renderInto(p, event->rect());
}

void ChartView::renderInto(QPainter& p, const QRect& clip) {
    const qreal dpr = devicePixelRatioF();
    // The cache is redrawn after invalidate, or when the size or pixel ratio changed (for example,
    // a move to another screen). At 330×172 and a ratio of 1.5 it is 495×258 pixels.
    if (!cacheValid_ || cache_.size() != size() * dpr) {
        cache_ = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(theme::kSurface);
        QPainter cp(&cache_);
        cp.setRenderHint(QPainter::Antialiasing);
        paintBase(cp);
        cacheValid_ = true;
    }
    p.save();
    p.setClipRect(clip);
    // Only the clipped part is copied, with the source rect scaled to device pixels.
    p.drawImage(clip, cache_, QRectF(QPointF(clip.topLeft()) * dpr, QSizeF(clip.size()) * dpr));
    p.setRenderHint(QPainter::Antialiasing);
    const int active = activeItem();
    // The highlight is drawn only if its region meets the clip. The focus ring and the tooltip
    // follow it, in that order, so the tooltip lies on top.
    if (active >= 0 && regionOf(active).intersects(clip))
        paintActive(p, active);
    if (hasFocus() && focusedItem() >= 0)
        paintFocusRing(p, focusedItem());
    if (active >= 0)
        paintTooltip(p, active);
    p.restore();
}

void ChartView::paintFocusRing(QPainter& p, int index) const {
    p.save();
    p.setPen(QPen(theme::kAccent, 1.5, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the dotted stroke lies inside the ring's rect.
    p.drawRoundedRect(QRectF(focusRingRect(index)).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    p.restore();
}

void ChartView::paintTooltip(QPainter& p, int index) const {
    const QRectF box = tooltipRectFor(index);
    if (box.isEmpty())
        return;
    const QStringList lines = tooltipLines(index);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(theme::kChartTooltipShadow);
    // The shadow is the box moved 1 px right and 2 px down. The box itself is inset by half a
    // pixel so its 1 px border falls on whole pixels.
    p.drawRoundedRect(box.translated(1, 2), kTooltipRadius, kTooltipRadius);
    p.setPen(QPen(theme::kBorder, 1));
    p.setBrush(theme::kSurface);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kTooltipRadius, kTooltipRadius);
    double y = box.top() + kTooltipPadY;
    const double width = box.width() - 2 * kTooltipPadX;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QFont font = i == 0 ? tooltipHeadingFont() : tooltipFont();
        const double height = QFontMetricsF(font).height();
        p.setFont(font);
        p.setPen(i == 0 ? theme::kInk : theme::kMuted);
        // Texts are the caller's (dates, figures); drawn as they are, never as markup.
        p.drawText(QRectF(box.left() + kTooltipPadX, y, width, height), Qt::AlignLeft | Qt::AlignVCenter,
                   lines[i]);
        y += height + kTooltipLineGap;
    }
    p.restore();
}

// ---- state ----

void ChartView::changeState(int hovered, int focused) {
    // Old values are taken before the change, so both the old and the new items can be repainted.
    const int oldActive = activeItem();
    const int oldFocused = focusedItem();
    hovered_ = hovered;
    focused_ = focused;
    const int newActive = activeItem();
    // Without a change of the active or focused item, nothing is repainted or announced.
    if (oldActive == newActive && oldFocused == focusedItem())
        return;
    QRegion region;
    for (int i : {oldActive, newActive})
        region += regionOf(i);
    if (hasFocus())
        for (int i : {oldFocused, focusedItem()})
            region += focusRingRect(i).adjusted(-2, -2, 2, 2);
    update(region);
    if (oldFocused != focusedItem())
        announceFocus();
}

void ChartView::announceFocus() {
    if (!hasFocus() || focusedItem() < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(focusedItem());
    QAccessible::updateAccessibility(&event);
}

bool ChartView::event(QEvent* event) {
    // Tooltips are painted in the hover layer; the platform's tooltip window would cover them.
    if (event->type() == QEvent::ToolTip)
        return true;
    if (event->type() == QEvent::FontChange)
        invalidate();
    return QWidget::event(event);
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidate();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    // The hover follows the pointer; the keyboard's item stays where it is.
    changeState(itemAt(event->position()), focused_);
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = itemAt(event->position());
    QWidget::mousePressEvent(event);
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int item = itemAt(event->position());
    // It is a click only if press and release hit the same item. Pressing on one item and
    // releasing elsewhere does nothing.
    const bool click = item >= 0 && item == pressed_;
    pressed_ = -1;
    if (!click)
        return;
    // The keyboard continues from the clicked item.
    changeState(hovered_, item);
    emit activated(item);
}

void ChartView::leaveEvent(QEvent* event) {
    changeState(-1, focused_);
    QWidget::leaveEvent(event);
}

void ChartView::keyPressEvent(QKeyEvent* event) {
    const int count = itemCount();
    // Without items every key goes to QWidget, so the chart does not swallow keys it cannot use.
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int current = focusedItem();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Moves stop at the ends without wrapping: Left on item 0 stays on 0, and changeState then
        // does nothing.
        changeState(hovered_, std::max(0, current - 1));
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        changeState(hovered_, std::min(count - 1, current + 1));
        break;
    case Qt::Key_Home:
        changeState(hovered_, 0);
        break;
    case Qt::Key_End:
        changeState(hovered_, count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Sets focused_ to the item it already read as, so a focused_ of -1 becomes a real 0
        // before activated is emitted.
        changeState(hovered_, current);
        emit activated(current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Handled keys are accepted so they do not reach the parent widget.
    event->accept();
}

void ChartView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints the hover layer and the ring, which show only while the chart has focus, then
    // announces the item to screen readers.
    update(regionOf(activeItem()) | focusRingRect(focusedItem()).adjusted(-2, -2, 2, 2));
    announceFocus();
}

void ChartView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The focused item may have been the active one, so its highlight and tooltip go along with
    // the ring.
    update(regionOf(focusedItem()) | focusRingRect(focusedItem()).adjusted(-2, -2, 2, 2));
}

// ---- accessibility ----

QAccessibleInterface* ChartView::accessibleChild(int index) const {
    if (index < 0 || index >= itemCount())
        return nullptr;
    // The id list grows to the item count, with new slots at 0, meaning none registered. An
    // interface is made again if Qt's cache has already deleted it.
    accessibleIds_.resize(static_cast<std::size_t>(itemCount()), 0);
    auto& id = accessibleIds_[static_cast<std::size_t>(index)];
    if (id == 0 || !QAccessible::accessibleInterface(id))
        id = QAccessible::registerAccessibleInterface(
            new ChartItemAccessible(const_cast<ChartView*>(this), index));
    return QAccessible::accessibleInterface(id);
}

void ChartView::dropAccessibleChildren() {
    for (QAccessible::Id id : accessibleIds_)
        if (id != 0 && QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    accessibleIds_.clear();
}

} // namespace calmora::ui::charts
