// The guide layer: the top layer of the shell's dialogs, drawing what the guide controller says — the
// welcome, the checklist, the spotlight with its coachmark, the invitation — and handing the buttons back
// to it. It holds nothing of its own beyond the spotlight's measured rectangle.
//
// Its pieces are children of the host (the frame), kept above the dialog layer in the order checklist,
// invitation, masks, ring, coachmark, locating notice, welcome. They are separate widgets rather than one
// layer over the window so that everything outside them, and the spotlight's hole, keeps the pointer.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class DialogLayer;
class GuideChecklist;
class GuideController;
class GuideInvitation;
class GuideSpotlight;
class GuideWelcome;
class Localization;

class GuideLayer : public QObject {
    Q_OBJECT

  public:
    // `controller` outlives the layer.
    GuideLayer(const Localization& localization, GuideController& controller, QWidget* host,
               DialogLayer* dialogs, QObject* parent = nullptr);
    ~GuideLayer() override;

    // Shows what the controller's flags and the saved run say.
    void refresh();
    void setReducedMotion(bool reduced);

    GuideWelcome* welcome() const;
    GuideChecklist* checklist() const;
    GuideInvitation* invitation() const;
    GuideSpotlight* spotlight() const { return spotlight_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    GuideController& controller_;
    QWidget* host_;
    QPointer<GuideChecklist> checklist_;
    QPointer<GuideInvitation> invitation_;
    GuideSpotlight* spotlight_;
    QPointer<GuideWelcome> welcome_;
};

} // namespace calmora::ui
