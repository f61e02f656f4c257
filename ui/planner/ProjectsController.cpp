// Projects and the weekly priority (see ProjectsController.h).
#include "ui/planner/ProjectsController.h"

#include "ui/i18n/Localization.h"
#include "ui/planner/PriorityDialog.h"
#include "ui/planner/ProjectDialog.h"
#include "ui/widgets/DialogLayer.h"

#include "ui/domain_names.h"

namespace calmora::ui {

// No dialog is made here; each is created on first use and placed through dialogs_, which starts
// out over `host`.
ProjectsController::ProjectsController(const Localization& localization, core::Clock& clock,
                                       Services services, QWidget* host)
    : QObject(host), loc_(localization), dialogs_(host), clock_(clock), services_(std::move(services)) {}

// The dialogs are parented to the host widget, not to this controller, so they are deleted here.
// The QPointers are null for a dialog never made or already destroyed, and deleting null does
// nothing.
ProjectsController::~ProjectsController() {
    for (ModalFrame* dialog : {static_cast<ModalFrame*>(priorityDialog_.data()),
                               static_cast<ModalFrame*>(projectDialog_.data())}) {
        if (dialog)
            dialog->hide();
        delete dialog;
    }
}

// The const accessors go through the creating getters, so reading a dialog may construct it.
ProjectDialog* ProjectsController::projectDialog() const {
    return const_cast<ProjectsController*>(this)->project();
}
PriorityDialog* ProjectsController::priorityDialog() const {
    return const_cast<ProjectsController*>(this)->priority();
}

// On first use, creates the dialog, routes its save to saveProject and its dismissal to
// closeProject (which clears editingId_), and puts it into the dialog order.
ProjectDialog* ProjectsController::project() {
    if (!projectDialog_) {
        projectDialog_ = new ProjectDialog(loc_, dialogs_.host());
        connect(projectDialog_, &ProjectDialog::saveRequested, this, &ProjectsController::saveProject);
        connect(projectDialog_, &ModalFrame::dismissed, this, &ProjectsController::closeProject);
        dialogs_.place(projectDialog_, DialogOrder::ProjectDialog);
    }
    return projectDialog_;
}

// Only saveRequested is routed here; a dismissed priority dialog needs no controller state
// cleared.
PriorityDialog* ProjectsController::priority() {
    if (!priorityDialog_) {
        priorityDialog_ = new PriorityDialog(loc_, dialogs_.host());
        connect(priorityDialog_, &PriorityDialog::saveRequested, this, &ProjectsController::savePriority);
        dialogs_.place(priorityDialog_, DialogOrder::PriorityDialog);
    }
    return priorityDialog_;
}

void ProjectsController::setDialogLayer(DialogLayer* layer) {
    dialogs_.setLayer(layer);
}

// Once the data is replaced, the edited id is looked up again; when the project is gone, the
// dialog is closed.
void ProjectsController::setData(const AppData& data) {
    data_ = data;
    // A project deleted while its dialog is open (another view, a restore) leaves nothing to edit.
    if (!editingId_.empty() && !findProject(data_.projects, editingId_))
        closeProject();
}

// Without a dispatch service every action is silently dropped.
void ProjectsController::dispatch(const PlannerAction& action) {
    if (services_.dispatch)
        services_.dispatch(action);
}

// An empty editingId_ makes saveProject build a new project rather than change one.
void ProjectsController::addProject() {
    editingId_.clear();
    project()->openWith(nullptr);
}

// An id not in the current data opens nothing and leaves editingId_ as it was.
void ProjectsController::editProject(const std::string& projectId) {
    const Project* project = findProject(data_.projects, projectId);
    if (!project)
        return;
    editingId_ = projectId;
    this->project()->openWith(project);
}

// The edited project is looked up again from the current data, not from when the dialog opened. If
// saveProjectAction returns nothing, the dialog stays open; otherwise it is closed before the
// action is dispatched.
void ProjectsController::saveProject(const ProjectForm& form) {
    const Project* editing = editingId_.empty() ? nullptr : findProject(data_.projects, editingId_);
    const auto action = saveProjectAction(form, editing, services_.newUuid, clock_.now());
    if (!action)
        return;
    closeProject();
    dispatch(*action);
}

// Unknown ids are ignored, so no toggle is dispatched for a project the controller does not hold.
void ProjectsController::archiveProject(const std::string& projectId) {
    if (findProject(data_.projects, projectId))
        dispatch(action::ProjectToggleArchive{projectId});
}

void ProjectsController::deleteProject(const std::string& projectId) {
    const Project* project = findProject(data_.projects, projectId);
    if (!project)
        return;
    // With no confirm service, `yes` is false and nothing is deleted. Title and text both name the
    // project.
    const bool yes = services_.confirm &&
                     services_.confirm(loc_.text("delete", "projects", {{"name", project->name}}),
                                       loc_.text("deleteConfirm", "projects", {{"name", project->name}}));
    if (yes)
        dispatch(action::ProjectDelete{projectId});
}

// Clears the edited id even when no dialog exists, so a later save cannot target a stale project.
void ProjectsController::closeProject() {
    editingId_.clear();
    if (projectDialog_)
        projectDialog_->finish();
}

// The dialog gets the project list held at this moment; later setData calls do not refill an open
// dialog.
void ProjectsController::editPriority(const WeeklyPriority& priority) {
    this->priority()->openWith(priority, data_.projects);
}

// The dialog is finished before dispatching, matching the project save's order.
void ProjectsController::savePriority(const action::PriorityUpdate& update) {
    closePriority();
    dispatch(update);
}

void ProjectsController::closePriority() {
    if (priorityDialog_)
        priorityDialog_->finish();
}

} // namespace calmora::ui
