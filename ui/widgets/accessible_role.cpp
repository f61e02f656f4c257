// Button roles for assistive technology (see accessible_role.h).
#include "ui/widgets/accessible_role.h"

#include <QAbstractButton>
#include <QAccessibleWidget>

#include <mutex>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

// setRole stores the role as an int under this property name, and roleFactory reads it back. Only
// widgets that carry it get the interfaces below; every other widget is left to Qt's own
// factories.
constexpr char kRoleProperty[] = "calmoraAccessibleRole";

class RoleButtonAccessible final : public QAccessibleWidget {
  public:
    RoleButtonAccessible(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // An accessible name set on the button wins; only without one does the visible text stand
        // in.
        if (t == QAccessible::Name && s.isEmpty()) {
            // The visible text without its mnemonic marks ("&&" is a literal ampersand).
            s = button()->text();
            // For "Save && &Quit", the literal pair is parked as \x01, so removing the single
            // ampersands spares it: "Save \x01 Quit" turns back into "Save & Quit".
            s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
            s.remove(QLatin1Char('&'));
            s.replace(QLatin1Char('\x01'), QLatin1Char('&'));
        }
        // A tooltip that only repeats the name is no description: heard twice, it says nothing more.
        if (t == QAccessible::Description && s == text(QAccessible::Name))
            s.clear();
        return s;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // A plain, non-checkable Button keeps Qt's state untouched. Any other role, or a checkable
        // button, reports checkable and mirrors the checked flag. A page tab also reports that
        // same flag as selected.
        if (role() == QAccessible::Button && !button()->isCheckable())
            return s;
        s.checkable = true;
        s.checked = button()->isChecked();
        if (role() == QAccessible::PageTab) {
            s.selectable = true;
            s.selected = button()->isChecked();
        }
        return s;
    }

    QStringList actionNames() const override {
        // Press is listed first, ahead of the base class's actions. Performing it calls click(),
        // so the button emits the same signals as for a pointer click.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

  private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A card drawn over the window: modal, so the screen reader knows the page behind is out of reach.
class RoleWidgetAccessible final : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() == QAccessible::Dialog)
            s.modal = true;
        return s;
    }
};

// Returns null for non-widgets and for widgets without the role property. Qt then asks its other
// factories, so unmarked widgets keep their usual interfaces. Buttons get the button interface;
// every other marked widget gets the widget interface.
QAccessibleInterface* roleFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    const auto r = static_cast<QAccessible::Role>(role.toInt());
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        return new RoleButtonAccessible(button, r);
    return new RoleWidgetAccessible(static_cast<QWidget*>(object), r);
}

void setRole(QWidget* widget, QAccessible::Role role) {
    // The factory is installed once per process, at the first role set through either public
    // function. Widgets marked later are read through the same factory.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(roleFactory); });
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace

void setAccessibleButtonRole(QAbstractButton* button, QAccessible::Role role) {
    setRole(button, role);
}

void setAccessibleWidgetRole(QWidget* widget, QAccessible::Role role) {
    setRole(widget, role);
}

} // namespace calmora::ui
