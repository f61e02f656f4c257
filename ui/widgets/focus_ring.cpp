// The focus ring tracker (see focus_ring.h).
#include "ui/widgets/focus_ring.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include "ui/domain_names.h"

namespace calmora::ui {

namespace {

class FocusRingTracker final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            fromKeyboard_ = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            fromKeyboard_ = false;
            // A click on the widget that already has the focus (it got it from the keyboard, or when a
            // page opened after a key press) sends no focus event: take its ring off here.
            if (watched->isWidgetType())
                clearOnPress(static_cast<QWidget*>(watched));
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                mark(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        default:
            break;
        }
        return false;
    }

  private:
    static void clearOnPress(QWidget* pressed) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && (focused == pressed || focused->isAncestorOf(pressed)))
            setRing(focused, false);
    }

    void mark(QWidget* widget, Qt::FocusReason reason) {
        bool ring = fromKeyboard_;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            ring = true;
            break;
        case Qt::MouseFocusReason:
            ring = false;
            break;
        default:
            // A window coming back or a dialog handing focus on: as the last input was.
            break;
        }
        setRing(widget, ring);
    }

    static void setRing(QWidget* widget, bool ring) {
        if (widget->property(kFocusRingProperty).toBool() == ring)
            return;
        widget->setProperty(kFocusRingProperty, ring);
        // Style sheet rules that select on a property are matched when the widget is polished.
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }

    bool fromKeyboard_ = false;
};

} // namespace

void installFocusRingTracker() {
    static QPointer<FocusRingTracker> tracker;
    if (tracker || !qApp)
        return;
    tracker = new FocusRingTracker(qApp);
    qApp->installEventFilter(tracker);
}

bool showsFocusRing(const QWidget* widget) {
    return widget && widget->hasFocus() && widget->property(kFocusRingProperty).toBool();
}

} // namespace calmora::ui
