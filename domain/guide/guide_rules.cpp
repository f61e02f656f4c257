// The onboarding guide's definition and state rules (see guide_rules.h).
#include "domain/guide/guide_rules.h"

#include <algorithm>

#include "domain/document/envelope.h"

namespace calmora::domain {
namespace {

// A task missing from the run counts as NotStarted; `find` never inserts.
TaskStatus statusOf(const GuideRun& run, const std::string& taskId) {
    auto it = run.taskStatuses.find(taskId);
    return it == run.taskStatuses.end() ? TaskStatus::NotStarted : it->second;
}

// Completed and Skipped both count as handled, both for progress and for deciding whether the
// checklist still appears at start.
bool isHandled(TaskStatus s) {
    return s == TaskStatus::Completed || s == TaskStatus::Skipped;
}

const GuideRun* runOf(const GuideState& state, const GuideDefinition& definition) {
    auto it = state.runs.find(definition.id);
    return it == state.runs.end() ? nullptr : &it->second;
}

// One definition, version 2, with three tasks: the life task has two steps, the focus task one and
// the review task three. The review steps carry no action label, so each one is confirmed with a
// button.
std::vector<GuideDefinition> buildDefinitions() {
    const std::string click = "steps.clickHighlighted";
    GuideDefinition guide{"getting-started", 2, "title", {}};
    guide.tasks.push_back(GuideTask{
        "life-commitment",
        "lifeTitle",
        "calendar",
        {GuideStep{"open-life", "add-life", "steps.openLife.title", "steps.openLife.description", click},
         GuideStep{"save-life", "life-form", "steps.saveLife.title", "steps.saveLife.description",
                   "steps.fillAndSave"}}});
    guide.tasks.push_back(GuideTask{"focus-record",
                                    "focusTitle",
                                    "calendar",
                                    {GuideStep{"start-focus", "start-focus", "steps.startFocus.title",
                                               "steps.startFocus.description", click}}});
    guide.tasks.push_back(
        GuideTask{"review-results",
                  "reviewTitle",
                  "insights",
                  {GuideStep{"focus-insight", "focus-insight", "steps.focusInsight.title",
                             "steps.focusInsight.description", std::nullopt},
                   GuideStep{"life-insight", "life-insight", "steps.lifeInsight.title",
                             "steps.lifeInsight.description", std::nullopt},
                   GuideStep{"whitespace-insight", "whitespace-insight", "steps.whitespaceInsight.title",
                             "steps.whitespaceInsight.description", std::nullopt}}});
    return {std::move(guide)};
}

// Built on first use as a function-local static, so references and pointers taken into it stay
// valid for the rest of the program.
const std::vector<GuideDefinition>& definitions() {
    static const std::vector<GuideDefinition> all = buildDefinitions();
    return all;
}

} // namespace

const GuideDefinition& gettingStartedGuide() {
    // `definitions()` holds a single definition, the getting-started guide.
    return definitions().front();
}

std::span<const GuideDefinition> guideDefinitions() {
    return definitions();
}

std::string inviteKey(const GuideDefinition& definition) {
    // For the built-in guide this gives "getting-started:2"; a new version yields a new key.
    return definition.id + ":" + std::to_string(definition.version);
}

GuideRun newGuideRun(const GuideDefinition& definition, bool welcomed) {
    GuideRun run;
    run.version = definition.version;
    run.welcomed = welcomed;
    run.exited = false;
    // Every task of the definition gets an explicit NotStarted entry.
    for (const auto& task : definition.tasks)
        run.taskStatuses[task.id] = TaskStatus::NotStarted;
    return run;
}

// A run of the current version is kept whole. A missing run, or one of another version, is
// replaced by a fresh run and its task statuses are lost; `welcomed` takes `hasContent`. Other
// runs and the dismissed invites are left alone.
GuideState normalizeGuideState(GuideState state, const GuideDefinition& definition, bool hasContent) {
    const GuideRun* run = runOf(state, definition);
    if (run && run->version == definition.version)
        return state;
    state.runs[definition.id] = newGuideRun(definition, hasContent);
    return state;
}

bool allTasksHandled(const GuideRun* run, const GuideDefinition& definition) {
    if (!run)
        return false;
    return std::all_of(definition.tasks.begin(), definition.tasks.end(),
                       [&](const GuideTask& t) { return isHandled(statusOf(*run, t.id)); });
}

// Statuses {Completed, Skipped, Completed} give 3 of 3 handled but not all completed, so Skipped.
// {Completed, NotStarted, NotStarted} gives InProgress, and all NotStarted gives NotStarted. A
// null run counts every task as NotStarted. A definition without tasks would come out Completed.
GuideProgress guideProgress(const GuideRun* run, const GuideDefinition& definition) {
    GuideProgress p;
    p.total = static_cast<int>(definition.tasks.size());
    bool allCompleted = true;
    bool anyInProgress = false;
    for (const auto& task : definition.tasks) {
        const TaskStatus s = run ? statusOf(*run, task.id) : TaskStatus::NotStarted;
        if (isHandled(s))
            ++p.handled;
        allCompleted = allCompleted && s == TaskStatus::Completed;
        anyInProgress = anyInProgress || s == TaskStatus::InProgress;
    }
    if (allCompleted)
        p.status = TaskStatus::Completed;
    else if (p.handled == p.total)
        p.status = TaskStatus::Skipped;
    else if (anyInProgress || p.handled > 0)
        p.status = TaskStatus::InProgress;
    else
        p.status = TaskStatus::NotStarted;
    return p;
}

InitialGuide initialGuidePresentation(const std::optional<GuideState>& storedState, bool contentFound) {
    const GuideDefinition& definition = gettingStartedGuide();
    const std::string key = inviteKey(definition);
    auto dismissed = [&](const GuideState& s) {
        return std::find(s.dismissedInvites.begin(), s.dismissedInvites.end(), key) !=
               s.dismissedInvites.end();
    };
    const GuideRun* previous = storedState ? runOf(*storedState, definition) : nullptr;
    // This is read before normalizing, because normalizing makes every run current and would hide
    // that the stored run was replaced.
    const bool previousIsCurrent = previous && previous->version == definition.version;

    InitialGuide result;
    result.state = normalizeGuideState(storedState.value_or(GuideState{}), definition, contentFound);
    // `operator[]` finds the run that normalizing has just made sure exists.
    GuideRun& run = result.state.runs[definition.id];

    // With no stored state, existing planner data counts the run as already welcomed and exited,
    // and the guide is offered as an invite. Without data the welcome is shown.
    if (!storedState) {
        if (contentFound) {
            run.welcomed = true;
            run.exited = true;
            result.presentation =
                dismissed(result.state) ? GuidePresentation::None : GuidePresentation::Invite;
        } else {
            result.presentation = GuidePresentation::Welcome;
        }
        return result;
    }
    // A replaced run is offered as an invite unless this version's invite was dismissed. A current
    // run shows the checklist only while it is welcomed, not exited and has a task left; in every
    // other case the presentation stays None.
    if (!previousIsCurrent) {
        result.presentation = dismissed(result.state) ? GuidePresentation::None : GuidePresentation::Invite;
    } else if (run.welcomed && !run.exited && !allTasksHandled(&run, definition)) {
        result.presentation = GuidePresentation::Checklist;
    }
    return result;
}

domain::CompleteData newCompleteData(std::string profileName) {
    domain::CompleteData data;
    data.appData = domain::newAppData(std::move(profileName));
    // `hasContent` is false, so the new run starts not welcomed.
    data.guideState = normalizeGuideState(GuideState{}, gettingStartedGuide(), false);
    data.languagePreference = domain::LanguagePreference::System;
    return data;
}

} // namespace calmora::domain
