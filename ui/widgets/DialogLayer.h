// The layer of in-window dialogs: a transparent child that covers its host and holds the overlays (modal
// frames, the guide's layer). Overlays stack in the order they were added, later ones on top. The layer is
// shown only while one of its overlays is, so an empty layer never takes a click from the page below.
#pragma once

#include <QWidget>

namespace calmora::ui {

class DialogLayer : public QWidget {
    Q_OBJECT

  public:
    explicit DialogLayer(QWidget* host);

    // Makes `overlay` a child of the layer, sized to it, above the overlays added before.
    void addOverlay(QWidget* overlay);

    bool hasVisibleOverlay() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void syncVisibility();
};

} // namespace calmora::ui
