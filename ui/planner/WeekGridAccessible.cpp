// The week grid's accessible objects (see WeekGridAccessible.h).
#include "ui/planner/WeekGridAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "ui/planner/WeekGridView.h"

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

enum class PartKind { Day, Block, FreeSlot };

// A day column, a block or the free slot the keyboard is on: no object of its own, so it reads everything
// from the grid each time it is asked, and is invalid once the grid no longer shows it.
class GridPart final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    GridPart(WeekGridView* grid, PartKind kind, int index) : grid_(grid), kind_(kind), index_(index) {}

    // Validity is checked again on every call because the grid's blocks change with each view: a
    // block part is valid while its index is below the grid's current block count, whichever block
    // now sits there, and the free-slot part while the grid has any focused slot at all.
    bool isValid() const override {
        // The grid is held through a QPointer, which becomes null when the grid is destroyed, so
        // every part then reports itself invalid.
        if (!grid_)
            return false;
        switch (kind_) {
        case PartKind::Day:
            return index_ >= 0 && index_ < kAccessibleDays;
        case PartKind::Block:
            return index_ >= 0 && index_ < grid_->blockCount();
        case PartKind::FreeSlot:
            return grid_->focusedSlot().has_value();
        }
        return false;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    // The parent is the grid's own accessible object, which gridFactory builds as a
    // GridAccessible.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Only the name is given; every other text comes back empty, as does any text of an invalid
    // part.
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        switch (kind_) {
        case PartKind::Day:
            return grid_->dayAccessibleName(index_);
        case PartKind::Block:
            return grid_->blockAccessibleName(index_);
        case PartKind::FreeSlot:
            return grid_->slotAccessibleName();
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The grid's rectangles are in its own coordinates, so the rounded-out rectangle is moved to
    // screen coordinates. For example, a left of 10.4 and a right of 20.6 become 10 and 21 before
    // mapping. A block reports its grown rectangle while it is hovered or focused.
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRectF shown = kind_ == PartKind::Day     ? grid_->dayRect(index_)
                             : kind_ == PartKind::Block ? grid_->blockRect(index_)
                                                        : grid_->slotRect(*grid_->focusedSlot());
        const QRect local = shown.toAlignedRect();
        return QRect(grid_->mapToGlobal(local.topLeft()), local.size());
    }
    // Day parts are columns; block and free-slot parts are buttons.
    QAccessible::Role role() const override {
        return kind_ == PartKind::Day ? QAccessible::Column : QAccessible::Button;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // Focused and selected are set together, only while the grid has the keyboard focus and
        // this part is the focused block or the focused free slot.
        if (kind_ != PartKind::Day) {
            const bool focused =
                grid_->hasFocus() && (kind_ == PartKind::FreeSlot || grid_->focusedBlock() == index_);
            s.focusable = true;
            s.selectable = true;
            s.focused = focused;
            s.selected = focused;
        }
        return s;
    }
    // Only blocks and the free slot expose the action interface, matching actionNames.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (kind_ != PartKind::Day && type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        return kind_ != PartKind::Day ? QStringList{pressAction()} : QStringList{};
    }
    // Validity is checked before acting, so a press on a part whose block has since gone does
    // nothing.
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid())
            return;
        if (kind_ == PartKind::Block)
            grid_->activateBlock(index_);
        else if (kind_ == PartKind::FreeSlot)
            grid_->activateSlot();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Blocks come after the seven days, and the free slot comes after all blocks, so its index
    // moves whenever the block count changes. It is -1 once the grid is gone.
    int childIndex() const {
        switch (kind_) {
        case PartKind::Day:
            return index_;
        case PartKind::Block:
            return kAccessibleDays + index_;
        case PartKind::FreeSlot:
            return grid_ ? kAccessibleDays + grid_->blockCount() : -1;
        }
        return -1;
    }

  private:
    QPointer<WeekGridView> grid_;
    PartKind kind_;
    int index_;
};

class GridAccessible final : public QAccessibleWidget {
  public:
    explicit GridAccessible(WeekGridView* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
    // The parts are registered in Qt's registry by id, so they are deleted there along with the
    // grid's object.
    ~GridAccessible() override {
        for (QAccessible::Id id : std::as_const(parts_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The free slot the keyboard is on, if any, comes last.
    int childCount() const override {
        // With 3 blocks and a focused free slot there are 7 + 3 + 1 = 11 children, and the slot is
        // child 10.
        return kAccessibleDays + grid()->blockCount() + (grid()->focusedSlot() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override { return part(index); }
    // Any GridPart answers with its own index, as worked out from its kind and the grid's current
    // block count.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* p = dynamic_cast<const GridPart*>(child))
            return p->childIndex();
        return -1;
    }
    // A focused block is preferred to the free slot; neither is reported while the grid lacks
    // focus.
    QAccessibleInterface* focusChild() const override {
        if (!grid()->hasFocus())
            return nullptr;
        if (grid()->focusedBlock() >= 0)
            return part(kAccessibleDays + grid()->focusedBlock());
        if (grid()->focusedSlot())
            return part(kAccessibleDays + grid()->blockCount());
        return nullptr;
    }
    // Qt passes screen coordinates here, so the point is mapped into the grid first.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid()->mapFromGlobal(QPoint(x, y));
        // Blocks lie over the columns: the topmost drawn (the last) first.
        for (int i = grid()->blockCount() - 1; i >= 0; --i)
            if (grid()->blockRect(i).contains(at))
                return part(kAccessibleDays + i);
        // Days are tried only after every block, so a point on a block gives the block, not its
        // column.
        for (int day = 0; day < kAccessibleDays; ++day)
            if (grid()->dayRect(day).contains(at))
                return part(day);
        return nullptr;
    }

  private:
    WeekGridView* grid() const { return static_cast<WeekGridView*>(widget()); }

    // One interface per child, made when first asked for and kept in Qt's registry. The free slot's child
    // index moves with the number of blocks, so it is kept under a key of its own.
    QAccessibleInterface* part(int index) const {
        // Example with 2 blocks: indexes 0 to 6 are days, 7 and 8 are blocks 0 and 1, and 9 is the
        // free slot, but only if one is focused; otherwise 9 is out of range.
        if (index < 0 || index >= childCount())
            return nullptr;
        const PartKind kind = index < kAccessibleDays                          ? PartKind::Day
                              : index < kAccessibleDays + grid()->blockCount() ? PartKind::Block
                                                                               : PartKind::FreeSlot;
        // All free-slot children share key -1, so one slot part is reused as its child index
        // shifts.
        const int key = kind == PartKind::FreeSlot ? -1 : index;
        // The stored id may no longer be in the registry, so it is looked up again. When it is not
        // found, a new part is made and its id replaces the old one.
        if (auto found = parts_.constFind(key); found != parts_.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*found))
                return known;
        // Block parts store their index among the blocks; day parts store the child index, which
        // the free slot's part also receives but never reads.
        auto* made = new GridPart(grid(), kind, kind == PartKind::Block ? index - kAccessibleDays : index);
        parts_.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<int, QAccessible::Id> parts_;
};

// Objects other than the week grid get nullptr, so Qt builds their accessible objects by other
// means.
QAccessibleInterface* gridFactory(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<WeekGridView*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace

void installWeekGridAccessibility() {
    // The flag keeps the factory from being installed more than once, however many grids are
    // built.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(gridFactory);
}

} // namespace calmora::ui
