// What the three painted charts share: items (columns, points or bars) with tooltip texts, a resting picture
// drawn once into a cached image, a hover layer drawn over it for the one active item (its highlight and its
// tooltip), click and keyboard selection, and screen-reader access with one accessible child per item.
// Pointer and key handlers only change state and repaint the regions of the items that changed.
#pragma once

#include <vector>

#include <QAccessible>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui::charts {

class ChartView : public QWidget {
    Q_OBJECT

  public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    int itemCount() const { return static_cast<int>(tooltips_.size()); }
    // The tooltip of an item, heading first; screen readers read the same lines.
    QStringList tooltipLines(int index) const;
    QString accessibleText(int index) const;

    // Where an item is hit by the pointer, in widget coordinates.
    virtual QRectF itemArea(int index) const = 0;
    int itemAt(const QPointF& pos) const;

    int hoveredItem() const { return hovered_; }
    // The keyboard's item, kept while the chart has no focus: the first one until keys or clicks move it;
    // -1 without items.
    int focusedItem() const;
    // The item the hover layer shows: the hovered one, else the focused one while the chart has focus.
    int activeItem() const;
    // The tooltip box of the active item; empty when none shows.
    QRectF tooltipRect() const;

    // Draws the chart as on screen (resting picture and hover layer) within `clip`; paintEvent and the
    // benchmarks use it.
    void renderInto(QPainter& painter, const QRect& clip);

    // Accessibility: the chart's child interface of an item (created on first use, owned by Qt's cache).
    QAccessibleInterface* accessibleChild(int index) const;

  signals:
    // A click on an item, or Enter or Space on the focused one.
    void activated(int index);

  protected:
    // Subclasses give their items here when their data change; geometry and picture are redone.
    void setTooltips(std::vector<QStringList> tooltips);
    // Geometry and the resting picture are out of date (data, size or fonts changed).
    void invalidate();

    virtual void relayout() = 0;
    virtual void paintBase(QPainter& painter) = 0;
    // The highlight of one item, over the resting picture (without the tooltip).
    virtual void paintActive(QPainter& painter, int index) = 0;
    // What paintActive draws on.
    virtual QRectF activeArea(int index) const = 0;
    // The point the tooltip sits beside.
    virtual QPointF tooltipAnchor(int index) const = 0;
    // What the keyboard's focus ring surrounds; the item's area unless a chart knows better.
    virtual QRectF focusArea(int index) const { return itemArea(index); }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QRectF tooltipRectFor(int index) const;
    QRect regionOf(int index) const;
    QRect focusRingRect(int index) const;
    void paintTooltip(QPainter& painter, int index) const;
    void paintFocusRing(QPainter& painter, int index) const;
    // Applies a change of hover or focus, repainting only what changed.
    void changeState(int hovered, int focused);
    void announceFocus();
    void dropAccessibleChildren();

    std::vector<QStringList> tooltips_;
    QImage cache_;
    bool cacheValid_ = false;
    int hovered_ = -1;
    int focused_ = -1;
    int pressed_ = -1;
    mutable std::vector<QAccessible::Id> accessibleIds_;
};

} // namespace calmora::ui::charts
