// Projects and the weekly priority as the shell uses them: the project dialog (add, edit, save), archive and
// restore at once, deletion behind a system confirmation, and the priority dialog. It sends planner actions
// and keeps the current projects from setData.
#pragma once

#include <functional>
#include <string>

#include <QObject>
#include <QPointer>

#include "domain/document/uuid.h"
#include "domain/planner/project_rules.h"
#include "ui/core/Clock.h"
#include "ui/widgets/DialogLayer.h"

class QWidget;

#include "ui/domain_names.h"

namespace calmora::ui {

class Localization;
class PriorityDialog;
class ProjectDialog;

class ProjectsController : public QObject {
    Q_OBJECT

  public:
    struct Services {
        std::function<void(const PlannerAction&)> dispatch;
        domain::UuidGenerator newUuid;
        // A system confirmation box (title, text): true when the user accepted.
        std::function<bool(const QString&, const QString&)> confirm;
    };

    // Each dialog is made when it is first needed; it lives over `host` until a dialog layer is given.
    ProjectsController(const Localization& localization, core::Clock& clock, Services services,
                       QWidget* host);
    ~ProjectsController() override;

    // Puts the project dialog and then the priority dialog (made or still to come) into `layer`.
    void setDialogLayer(DialogLayer* layer);
    void setData(const AppData& data);

    void addProject();
    void editProject(const std::string& projectId);
    void saveProject(const ProjectForm& form);
    // Archives an active project or restores an archived one, without a question.
    void archiveProject(const std::string& projectId);
    // Asks first; on yes deletes the project (its records and priorities stay, unlinked).
    void deleteProject(const std::string& projectId);
    void closeProject();

    // Opens the priority dialog on the shown priority (stored, or the week's default).
    void editPriority(const WeeklyPriority& priority);
    void savePriority(const action::PriorityUpdate& update);
    void closePriority();

    // Each made here if it was not yet.
    ProjectDialog* projectDialog() const;
    PriorityDialog* priorityDialog() const;

  private:
    void dispatch(const PlannerAction& action);
    ProjectDialog* project();
    PriorityDialog* priority();

    const Localization& loc_;
    DialogPlacement dialogs_;
    core::Clock& clock_;
    Services services_;
    AppData data_;
    // The project being edited; empty for a new one.
    std::string editingId_;
    QPointer<ProjectDialog> projectDialog_;
    QPointer<PriorityDialog> priorityDialog_;
};

} // namespace calmora::ui
