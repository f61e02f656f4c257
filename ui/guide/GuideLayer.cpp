// The guide layer (see GuideLayer.h).
#include "ui/guide/GuideLayer.h"

#include <QEvent>
#include <QWidget>

#include "ui/guide/GuideController.h"
#include "ui/guide/GuidePanels.h"
#include "ui/guide/GuideSpotlight.h"
#include "ui/guide/GuideWelcome.h"
#include "ui/widgets/DialogLayer.h"

#include "ui/domain_names.h"

namespace calmora::ui {

GuideLayer::GuideLayer(const Localization& localization, GuideController& controller, QWidget* host,
                       DialogLayer* dialogs, QObject* parent)
    : QObject(parent), controller_(controller), host_(host) {
    // Each piece is a child of the host. The checklist and the invitation start hidden until
    // refresh decides what the model shows.
    checklist_ = new GuideChecklist(localization, host);
    checklist_->hide();
    invitation_ = new GuideInvitation(localization, host);
    invitation_->hide();
    spotlight_ = new GuideSpotlight(localization, host, this);
    welcome_ = new GuideWelcome(localization, host);

    // Without a dialog layer, each piece is raised in turn, so later pieces stack above earlier
    // ones and the welcome ends on top.
    QList<QWidget*> order{checklist_, invitation_};
    order << spotlight_->pieces() << welcome_;
    for (QWidget* piece : order) {
        if (dialogs)
            dialogs->keepAbove(piece);
        else
            piece->raise();
    }

    // open() with no argument opens the default guide id declared in GuideController.
    connect(welcome_, &GuideWelcome::startRequested, &controller_, [this] { controller_.open(); });
    connect(welcome_, &GuideWelcome::notNowRequested, &controller_, &GuideController::exit);
    connect(checklist_, &GuideChecklist::exitRequested, &controller_, &GuideController::exit);
    // A chosen task is not handled here. It is re-emitted as the controller's signal for the shell
    // to start.
    connect(checklist_, &GuideChecklist::taskChosen, &controller_, &GuideController::taskChosen);
    connect(invitation_, &GuideInvitation::viewRequested, &controller_, &GuideController::viewInvite);
    connect(invitation_, &GuideInvitation::dismissRequested, &controller_, &GuideController::dismissInvite);
    connect(spotlight_, &GuideSpotlight::exitRequested, &controller_, &GuideController::exit);
    connect(spotlight_, &GuideSpotlight::skipRequested, &controller_, &GuideController::skipTask);
    connect(spotlight_, &GuideSpotlight::nextRequested, &controller_, &GuideController::nextStep);
    connect(&controller_, &GuideController::changed, this, &GuideLayer::refresh);
    // Watching the host lets the checklist and the invitation follow its corners when it resizes.
    host_->installEventFilter(this);
    // The first refresh shows whatever the controller's model already says, for example a run
    // saved in the loaded document.
    refresh();
}

// The checklist, the invitation and the welcome are held by QPointer. If the host has already
// destroyed them, they read as null and deleting them does nothing.
GuideLayer::~GuideLayer() {
    // The pieces belong to the host's widget tree; a layer that goes first takes them with it.
    QList<QWidget*> pieces{checklist_, invitation_, welcome_};
    pieces << spotlight_->pieces();
    // The spotlight is stopped before its pieces are deleted, so it does not go on working with
    // widgets that are being destroyed.
    spotlight_->stop();
    for (QWidget* piece : pieces)
        delete piece;
}

GuideWelcome* GuideLayer::welcome() const {
    return welcome_;
}

GuideChecklist* GuideLayer::checklist() const {
    return checklist_;
}

GuideInvitation* GuideLayer::invitation() const {
    return invitation_;
}

void GuideLayer::setReducedMotion(bool reduced) {
    checklist_->setReducedMotion(reduced);
}

// The whole view is derived again from the controller's model on each call. When the view carries
// no run, the checklist keeps its last one.
void GuideLayer::refresh() {
    const GuideModel model = controller_.model();
    const GuideLayerView view = guideLayerView(model);

    if (view.run)
        checklist_->setRun(*view.run, gettingStartedGuide());
    checklist_->setVisible(view.checklist);
    invitation_->setVisible(view.invite);
    if (view.spotlight)
        spotlight_->showStep(*view.activeTask, *view.activeStep, view.stepNumber, view.stepCount);
    else
        spotlight_->stop();
    if (view.welcome)
        welcome_->open();
    else
        welcome_->close();
    // Sizes can change with the new content, so placing follows every refresh.
    place();
}

// The checklist is anchored to the host's bottom-right corner and the invitation to its top-right.
// For a host 1000 wide, a margin m and a checklist 300 wide, the checklist's x is 700 − m.
void GuideLayer::place() {
    const int w = host_->width();
    const int h = host_->height();
    checklist_->adjustSize();
    checklist_->move(w - GuideChecklist::kMargin - checklist_->width(),
                     h - GuideChecklist::kMargin - checklist_->height());
    invitation_->adjustSize();
    invitation_->move(w - GuideInvitation::kRightMargin - invitation_->width(), GuideInvitation::kTopMargin);
}

// Only resizes of the host re-place the pieces. Every event is then passed on unchanged, so the
// host still receives it.
bool GuideLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace calmora::ui
