// The layer of in-window dialogs: a transparent child that covers its host and holds the overlays (modal
// frames, popovers). Overlays stack by their place in the shell's order of dialogs, and among equals in the
// order they were added, later ones on top. The layer is shown only while one of its overlays is, so an
// empty layer never takes a click from the page below.
//
// Above the layer lie the widgets it is told to keep above itself (the guide's pieces): they are the host's
// own children, not the layer's, because the guide's spotlight leaves a hole that must pass the pointer
// through to whatever lies below, and a layer covering the host would take it.
//
// While a modal card is open, assistive technology meets only the layer and the widgets kept above it
// among the host's children: the page, the sidebar and the rest behind the card leave the accessible tree
// and come back when the card closes, as a modal dialog on a web page hides the page behind it.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "ui/domain_names.h"

namespace calmora::ui {

// The shell's order of dialogs, lowest first.
enum class DialogOrder {
    PageDialogs, // a page's own choosers and popovers
    EventEditor,
    RecurringScope,
    LogFocus,
    FocusTimer,
    FocusConfirmation,
    ProjectDialog,
    PriorityDialog,
    Rename,
};

class DialogLayer : public QWidget {
    Q_OBJECT

  public:
    explicit DialogLayer(QWidget* host);

    // Makes `overlay` a child of the layer, sized to it, above the overlays of a lower or the same order
    // and below those of a higher one.
    void addOverlay(QWidget* overlay, DialogOrder order = DialogOrder::PageDialogs);

    // Keeps `widget`, a child of the host, above the layer whenever the layer comes to the front. Widgets
    // kept above stay in the order they were given.
    void keepAbove(QWidget* widget);

    bool hasVisibleOverlay() const;
    // An open modal card (a ModalFrame), as opposed to a popover that leaves the page usable.
    bool hasVisibleModal() const;
    // Whether assistive technology meets `child`, a child of the host, now.
    bool keepsInAccessibleTree(const QWidget* child) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void syncVisibility();
    void raiseLayer();

    QList<QPointer<QWidget>> above_;
    bool modalShown_ = false;
};

// Where a controller's dialogs go when it makes them on first need: over `host` until a dialog layer is
// given, then into the layer in their places of the shell's order, those made before and after alike.
class DialogPlacement {
  public:
    explicit DialogPlacement(QWidget* host) : host_(host) {}

    // The parent to make a dialog with.
    QWidget* host() const { return host_; }
    // Puts a dialog just made in its place.
    void place(QWidget* overlay, DialogOrder order);
    // Moves the dialogs placed so far into `layer`, and every later one.
    void setLayer(DialogLayer* layer);

  private:
    QWidget* host_;
    QPointer<DialogLayer> layer_;
    std::vector<std::pair<QPointer<QWidget>, DialogOrder>> placed_;
};

} // namespace calmora::ui
