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

// A day column or a block: no object of its own, so it reads everything from the grid each time it is
// asked, and is invalid once the grid no longer shows that many.
class GridPart final : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    GridPart(WeekGridView* grid, bool block, int index) : grid_(grid), block_(block), index_(index) {}

    bool isValid() const override {
        return grid_ && index_ >= 0 && index_ < (block_ ? grid_->blockCount() : kAccessibleDays);
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(grid_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return block_ ? grid_->blockAccessibleName(index_) : grid_->dayAccessibleName(index_);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = (block_ ? grid_->blockRect(index_) : grid_->dayRect(index_)).toAlignedRect();
        return QRect(grid_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return block_ ? QAccessible::Button : QAccessible::Column; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (block_) {
            const bool focused = grid_->hasFocus() && grid_->focusedBlock() == index_;
            s.focusable = true;
            s.selectable = true;
            s.focused = focused;
            s.selected = focused;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (block_ && type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return block_ ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString& name) override {
        if (block_ && name == pressAction() && isValid())
            grid_->activateBlock(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int childIndex() const { return block_ ? kAccessibleDays + index_ : index_; }

  private:
    QPointer<WeekGridView> grid_;
    bool block_;
    int index_;
};

class GridAccessible final : public QAccessibleWidget {
  public:
    explicit GridAccessible(WeekGridView* grid) : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~GridAccessible() override {
        for (QAccessible::Id id : std::as_const(parts_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return kAccessibleDays + grid()->blockCount(); }
    QAccessibleInterface* child(int index) const override { return part(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* p = dynamic_cast<const GridPart*>(child))
            return p->childIndex();
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        if (grid()->hasFocus() && grid()->focusedBlock() >= 0)
            return part(kAccessibleDays + grid()->focusedBlock());
        return nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = grid()->mapFromGlobal(QPoint(x, y));
        // Blocks lie over the columns: the topmost drawn (the last) first.
        for (int i = grid()->blockCount() - 1; i >= 0; --i)
            if (grid()->blockRect(i).contains(at))
                return part(kAccessibleDays + i);
        for (int day = 0; day < kAccessibleDays; ++day)
            if (grid()->dayRect(day).contains(at))
                return part(day);
        return nullptr;
    }

  private:
    WeekGridView* grid() const { return static_cast<WeekGridView*>(widget()); }

    // One interface per child index, made when first asked for and kept in Qt's registry.
    QAccessibleInterface* part(int index) const {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (auto found = parts_.constFind(index); found != parts_.constEnd())
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*found))
                return known;
        const bool block = index >= kAccessibleDays;
        auto* made = new GridPart(grid(), block, block ? index - kAccessibleDays : index);
        parts_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    mutable QHash<int, QAccessible::Id> parts_;
};

QAccessibleInterface* gridFactory(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<WeekGridView*>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace

void installWeekGridAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(gridFactory);
}

} // namespace calmora::ui
