// The guide controller's rules (see guide_controller.h).
#include "domain/guide/guide_controller.h"

#include <algorithm>
#include <cmath>

namespace calmora::domain {
namespace {

// Returns a pointer into `state.runs` for the definition's id, or null when the state holds no run
// for it; every caller then leaves the state as it was. The pointer stays valid only until the map
// is changed.
GuideRun* runOf(GuideState& state, const GuideDefinition& definition) {
    auto it = state.runs.find(definition.id);
    return it == state.runs.end() ? nullptr : &it->second;
}

const GuideRun* runOf(const GuideState& state, const GuideDefinition& definition) {
    auto it = state.runs.find(definition.id);
    return it == state.runs.end() ? nullptr : &it->second;
}

// Searches the tasks in order and returns the first one with this id, or null when the definition
// has no such task.
const GuideTask* taskOf(const GuideDefinition& definition, std::string_view id) {
    auto it = std::find_if(definition.tasks.begin(), definition.tasks.end(),
                           [&](const GuideTask& t) { return t.id == id; });
    return it == definition.tasks.end() ? nullptr : &*it;
}

// A task with no entry in the run counts as NotStarted. `find` is used rather than `operator[]` so
// that reading a status never adds an entry.
TaskStatus statusOf(const GuideRun& run, const std::string& taskId) {
    auto it = run.taskStatuses.find(taskId);
    return it == run.taskStatuses.end() ? TaskStatus::NotStarted : it->second;
}

// The stored step index as a step of `task`. The document keeps it as a number, so a file edited by hand
// may hold a fraction or a step the task does not have; such a run starts the task over rather than
// pointing the spotlight at nothing.
std::optional<int> stepIndexIn(const GuideRun& run, const GuideTask& task) {
    // A missing index reads as step 0. `!(stored >= 0)` also rejects NaN, because every comparison
    // with NaN is false. For a two-step task: 1 gives 1, while 1.5, 2 and −1 give none.
    const double stored = run.activeStepIndex.value_or(0);
    if (!(stored >= 0) || stored != std::floor(stored) || stored >= static_cast<double>(task.steps.size()))
        return std::nullopt;
    return static_cast<int>(stored);
}

} // namespace

GuideFlags flagsFor(GuidePresentation presentation) {
    GuideFlags flags;
    flags.showWelcome = presentation == GuidePresentation::Welcome;
    flags.showChecklist = presentation == GuidePresentation::Checklist;
    flags.showInvite = presentation == GuidePresentation::Invite;
    return flags;
}

// The result starts as an unchanged copy with no start, so an unknown task or a missing run
// returns exactly that. Only a task that is both active and InProgress resumes its stored step;
// any other start begins at step 0.
StartedTask startTask(const GuideModel& model, std::string_view taskId, const GuideDefinition& definition) {
    StartedTask result{model, std::nullopt};
    const GuideTask* task = taskOf(definition, taskId);
    GuideRun* run = runOf(result.model.state, definition);
    if (!task || !run)
        return result;
    const TaskStatus status = statusOf(*run, task->id);
    const bool replaying = status == TaskStatus::Completed || status == TaskStatus::Skipped;
    int step = 0;
    if (run->activeTaskId == task->id && status == TaskStatus::InProgress)
        step = stepIndexIn(*run, *task).value_or(0);

    // Starting a task always opens the spotlight and marks the run welcomed and not exited. A
    // replayed task keeps its Completed or Skipped status.
    result.model.flags.replaying = replaying;
    result.model.flags.showChecklist = true;
    result.model.flags.spotlightActive = true;
    run->welcomed = true;
    run->exited = false;
    run->activeTaskId = task->id;
    run->activeStepIndex = step;
    if (!replaying)
        run->taskStatuses[task->id] = TaskStatus::InProgress;
    // Only the life task's step at index 1 (target "life-form") needs the draft form open.
    // Resuming there after a restart reopens the form, so the spotlight has its target.
    result.start = TaskStart{task->page, task->id == "life-commitment" && step == 1};
    return result;
}

GuideModel advanceToForm(const GuideModel& model, std::string_view taskId,
                         const GuideDefinition& definition) {
    GuideModel next = model;
    GuideRun* run = runOf(next.state, definition);
    const GuideTask* task = taskOf(definition, taskId);
    // The step moves only from 0 to 1, and only while the spotlight is on for this same task and
    // it has a second step. A draft opened again, or opened for another task, returns the model
    // unchanged, so step 1 is never passed over.
    if (!next.flags.spotlightActive || !run || !task || run->activeTaskId != task->id ||
        run->activeStepIndex.value_or(0) != 0 || task->steps.size() < 2)
        return model;
    run->activeStepIndex = 1;
    return next;
}

// While replaying, the stored status is left as it was. The flags are reset even when there is no
// run or no active task, which closes the spotlight and shows the checklist.
GuideModel finishActiveTask(const GuideModel& model, TaskStatus status, const GuideDefinition& definition) {
    GuideModel next = model;
    if (GuideRun* run = runOf(next.state, definition); run && run->activeTaskId) {
        if (!next.flags.replaying)
            run->taskStatuses[*run->activeTaskId] = status;
        run->activeTaskId.reset();
        run->activeStepIndex.reset();
    }
    next.flags.spotlightActive = false;
    next.flags.replaying = false;
    next.flags.showChecklist = true;
    return next;
}

// At or past the last step the task finishes as Completed. For the three-step review task, index 2
// finishes it (2 ≥ 2) and index 0 moves to 1.
GuideModel nextStep(const GuideModel& model, const GuideDefinition& definition) {
    const GuideRun* run = runOf(model.state, definition);
    const GuideTask* task = run && run->activeTaskId ? taskOf(definition, *run->activeTaskId) : nullptr;
    if (!task)
        return model;
    const double at = run->activeStepIndex.value_or(0);
    if (at >= static_cast<double>(task->steps.size()) - 1)
        return finishActiveTask(model, TaskStatus::Completed, definition);
    GuideModel next = model;
    // `floor` and `max` put a stored fraction or negative number back on a whole step: 0.5 gives 1
    // and −3 gives 0. `runOf` is not null here because `next` copies the model whose run was
    // found.
    runOf(next.state, definition)->activeStepIndex = std::floor(std::max(at, -1.0)) + 1;
    return next;
}

GuideModel skipTask(const GuideModel& model, const GuideDefinition& definition) {
    return finishActiveTask(model, TaskStatus::Skipped, definition);
}

// The active task is cleared without a status change, so a task left halfway stays InProgress and
// shows "continue" in the settings entry. `showInvite` is left as it was.
GuideModel exitGuide(const GuideModel& model, const GuideDefinition& definition) {
    GuideModel next = model;
    if (GuideRun* run = runOf(next.state, definition)) {
        run->welcomed = true;
        run->exited = true;
        run->activeTaskId.reset();
        run->activeStepIndex.reset();
    }
    next.flags.showWelcome = false;
    next.flags.showChecklist = false;
    next.flags.spotlightActive = false;
    next.flags.replaying = false;
    return next;
}

// The spotlight and replay flags are not touched; only the checklist is shown.
GuideModel openGuide(const GuideModel& model, std::string_view guideId) {
    const GuideDefinition& definition = gettingStartedGuide();
    if (guideId != definition.id)
        return model;
    GuideModel next = model;
    if (GuideRun* run = runOf(next.state, definition)) {
        run->welcomed = true;
        run->exited = false;
    }
    next.flags.showInvite = false;
    next.flags.showWelcome = false;
    next.flags.showChecklist = true;
    return next;
}

GuideModel dismissInvite(const GuideModel& model, const GuideDefinition& definition) {
    GuideModel next = model;
    const std::string key = inviteKey(definition);
    auto& keys = next.state.dismissedInvites;
    // The key carries the definition's version, so dismissing one version's invite does not hide
    // the invite of another. A key is stored only once.
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(key);
    next.flags.showInvite = false;
    return next;
}

GuideModel viewInvite(const GuideModel& model) {
    // The invite is dismissed before the guide opens, so it is not offered again.
    return openGuide(dismissInvite(model));
}

// The given flags are ignored: checklist, spotlight and invite all go off and only the welcome
// stays on.
GuideFlags presentWelcome(const GuideFlags&) {
    GuideFlags flags;
    flags.showWelcome = true;
    return flags;
}

std::optional<std::string> activeTaskId(const GuideState& state, const GuideDefinition& definition) {
    const GuideRun* run = runOf(state, definition);
    return run ? run->activeTaskId : std::nullopt;
}

GuideLayerView guideLayerView(const GuideModel& model, const GuideDefinition& definition) {
    GuideLayerView view;
    view.run = runOf(model.state, definition);
    if (view.run && view.run->activeTaskId)
        view.activeTask = taskOf(definition, *view.run->activeTaskId);
    if (view.activeTask) {
        // An invalid stored index leaves `activeStep` null and `stepNumber` 0, which keeps the
        // spotlight off while `stepCount` is still filled in.
        if (auto index = stepIndexIn(*view.run, *view.activeTask)) {
            view.activeStep = &view.activeTask->steps[static_cast<std::size_t>(*index)];
            view.stepNumber = *index + 1;
        }
        view.stepCount = static_cast<int>(view.activeTask->steps.size());
    }
    const GuideFlags& f = model.flags;
    view.welcome = f.showWelcome && view.run;
    // The checklist is hidden while the spotlight is shown, and neither the welcome nor the
    // checklist appears without a run.
    view.checklist = f.showChecklist && view.run && !f.spotlightActive;
    view.spotlight = f.spotlightActive && view.activeTask && view.activeStep;
    view.invite = f.showInvite;
    return view;
}

GuideEntry guideEntry(const GuideState& state, const GuideDefinition& definition) {
    GuideEntry entry;
    entry.titleKey = definition.titleKey;
    entry.progress = guideProgress(runOf(state, definition), definition);
    switch (entry.progress.status) {
    case TaskStatus::Completed:
        entry.actionKey = "viewAgain";
        break;
    case TaskStatus::InProgress:
        entry.actionKey = "continue";
        break;
    // Skipped lands here too: every task was handled with at least one skipped, and the action
    // text is "start".
    default:
        entry.actionKey = "start";
        break;
    }
    return entry;
}

std::string_view statusKey(TaskStatus status) {
    switch (status) {
    case TaskStatus::NotStarted:
        return "notStarted";
    case TaskStatus::InProgress:
        return "inProgress";
    case TaskStatus::Completed:
        return "completed";
    case TaskStatus::Skipped:
        return "skipped";
    }
    // Reached only for a value outside the four enumerators.
    return "notStarted";
}

} // namespace calmora::domain
