// The guide controller's rules: how the user's guide actions and the planner's completion signals change
// the saved guide state and the guide views on screen.
//
// Pure functions over a `GuideModel`: the saved `GuideState` together with the presentation flags, which
// live in memory only. Every change is made on the run of the given definition (the getting-started guide
// unless said otherwise); a state without that run is left unchanged. The Qt owner (ui/guide) applies the
// state half through the document session's guide-state setter and keeps the flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "domain/guide/guide_rules.h"

namespace calmora::domain {

// What is on screen; never saved, all off at start.
struct GuideFlags {
    bool showWelcome = false;
    bool showChecklist = false;
    bool spotlightActive = false;
    bool showInvite = false;
    // The active task was already completed or skipped when it was started: finishing it keeps its status.
    bool replaying = false;

    bool operator==(const GuideFlags&) const = default;
};

struct GuideModel {
    GuideState state;
    GuideFlags flags;

    bool operator==(const GuideModel&) const = default;
};

// Where a started task takes place: the shell shows `page` and, for `openLifeForm`, opens a new life
// commitment draft for today so that the step's target exists.
struct TaskStart {
    std::string page;
    bool openLifeForm = false;

    bool operator==(const TaskStart&) const = default;
};

struct StartedTask {
    GuideModel model;
    // None when the task or the run does not exist.
    std::optional<TaskStart> start;
};

// The flags for the view chosen at start.
GuideFlags flagsFor(GuidePresentation presentation);

StartedTask startTask(const GuideModel& model, std::string_view taskId,
                      const GuideDefinition& definition = gettingStartedGuide());
// A new life commitment draft was opened: the life task moves from "open the form" to "fill it in".
GuideModel advanceToForm(const GuideModel& model, std::string_view taskId,
                         const GuideDefinition& definition = gettingStartedGuide());
// `status`: Completed or Skipped.
GuideModel finishActiveTask(const GuideModel& model, TaskStatus status,
                            const GuideDefinition& definition = gettingStartedGuide());
GuideModel nextStep(const GuideModel& model, const GuideDefinition& definition = gettingStartedGuide());
GuideModel skipTask(const GuideModel& model, const GuideDefinition& definition = gettingStartedGuide());
GuideModel exitGuide(const GuideModel& model, const GuideDefinition& definition = gettingStartedGuide());
// Only "getting-started" opens; any other id changes nothing.
GuideModel openGuide(const GuideModel& model, std::string_view guideId = "getting-started");
GuideModel dismissInvite(const GuideModel& model, const GuideDefinition& definition = gettingStartedGuide());
GuideModel viewInvite(const GuideModel& model);
// After all saved data was deleted: the welcome again. The run is not changed.
GuideFlags presentWelcome(const GuideFlags& flags);

// The run's active task, read by the shell to decide completions.
std::optional<std::string> activeTaskId(const GuideState& state,
                                        const GuideDefinition& definition = gettingStartedGuide());

// What the guide layer draws. Pointers into `model` and the definition: valid while both are.
struct GuideLayerView {
    const GuideRun* run = nullptr;
    const GuideTask* activeTask = nullptr;
    const GuideStep* activeStep = nullptr;
    int stepNumber = 0; // from 1
    int stepCount = 0;
    bool welcome = false;
    bool checklist = false;
    bool spotlight = false;
    bool invite = false;
};
GuideLayerView guideLayerView(const GuideModel& model,
                              const GuideDefinition& definition = gettingStartedGuide());

// The settings entry of one guide definition: its progress and the text of its action.
struct GuideEntry {
    std::string titleKey; // guides namespace
    GuideProgress progress;
    std::string actionKey; // settings namespace: "viewAgain", "continue" or "start"
};
GuideEntry guideEntry(const GuideState& state, const GuideDefinition& definition);

// The common-namespace key of a task status: "notStarted", "inProgress", "completed", "skipped".
std::string_view statusKey(TaskStatus status);

} // namespace calmora::domain
