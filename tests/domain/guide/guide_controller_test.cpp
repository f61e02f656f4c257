// The guide controller's rules walked through as the user meets them: scenarios over starts and restarts,
// each a list of actions and the state and views they leave.
#include <gtest/gtest.h>

#include <functional>

#include "domain/guide/guide_controller.h"
#include "domain/shell/shell_state.h"

namespace calmora::domain {
namespace {

using S = TaskStatus;

// Looks up the run stored under the guide id "getting-started". Because at() throws
// std::out_of_range when that run is absent, only call it on models whose state holds the run.
const GuideRun& runIn(const GuideModel& m) {
    return m.state.runs.at("getting-started");
}

// A task missing from the status map reads as NotStarted, so a fresh run with no entries reports
// NotStarted for every task.
S status(const GuideModel& m, const std::string& task) {
    const auto& statuses = runIn(m).taskStatuses;
    auto it = statuses.find(task);
    return it == statuses.end() ? S::NotStarted : it->second;
}

// A start of the program over what the last one saved (content was found, since a document existed).
GuideModel start(const std::optional<GuideState>& stored, bool contentFound) {
    // The model pairs the state that initialGuidePresentation settles on with the flags that
    // flagsFor derives from its chosen presentation. Flags held before a start are therefore never
    // carried into it.
    const InitialGuide initial = initialGuidePresentation(stored, contentFound);
    return {initial.state, flagsFor(initial.presentation)};
}
// Simulates a later launch by feeding the current state back in with contentFound set to true. The
// flags are rebuilt from scratch, so a spotlight or checklist that was open vanishes unless the
// start rules choose it again.
GuideModel restart(const GuideModel& m) {
    return start(m.state, true);
}

// One action of a scenario.
struct Act {
    // The label given to SCOPED_TRACE, so a failure names the action that led to it.
    const char* what;
    // Maps one model to the next. The input is taken by const reference and the result replaces
    // the scenario's current model.
    std::function<GuideModel(const GuideModel&)> apply;
};

// Wraps startTask and checks its TaskStart, a page plus a flag, against the expected value.
// std::nullopt means the task must not start at all. In these scenarios the flag is true only when
// the life task resumes past its first step after a restart. EXPECT_EQ does not abort, so the
// scenario goes on with the returned model even after a mismatch.
Act startTaskAct(const char* task, std::optional<TaskStart> expected) {
    return {task, [task, expected](const GuideModel& m) {
                StartedTask started = startTask(m, task);
                EXPECT_EQ(started.start, expected) << "starting " << task;
                return started.model;
            }};
}
const Act kRestart{"restart", restart};
const Act kOpen{"open", [](const GuideModel& m) { return openGuide(m); }};
const Act kExit{"exit", [](const GuideModel& m) { return exitGuide(m); }};
const Act kNext{"next", [](const GuideModel& m) { return nextStep(m); }};
const Act kSkip{"skip", [](const GuideModel& m) { return skipTask(m); }};
const Act kDismiss{"dismiss invite", [](const GuideModel& m) { return dismissInvite(m); }};
const Act kView{"view invite", viewInvite};
// Stands for the user opening a new life draft. advanceToForm moves the life task from step 0 to
// its form step only under the conditions tested in
// AdvanceToFormOnlyMovesTheLifeTaskFromItsFirstStepWhileTheSpotlightIsOn.
const Act kLifeDraft{"new life draft",
                     [](const GuideModel& m) { return advanceToForm(m, "life-commitment"); }};
// Stands for a save that completes whatever task is active, whether or not the spotlight is
// showing.
const Act kCompleted{"completion", [](const GuideModel& m) { return finishActiveTask(m, S::Completed); }};

// Stamps a fresh welcomed run with a chosen version. legacyRun(1) sits below the guide's version
// 2, so a start treats it as outdated and replaces it. legacyRun(2) matches the guide and is kept.
// dismissed seeds the recorded invite keys.
GuideState legacyRun(int version, std::vector<std::string> dismissed = {}) {
    GuideState s;
    GuideRun r = newGuideRun(gettingStartedGuide(), true);
    r.version = version;
    s.runs["getting-started"] = r;
    s.dismissedInvites = std::move(dismissed);
    return s;
}

// The arguments follow the order welcome, checklist, spotlight, invite, replaying. replaying
// defaults to false because only one scenario checks it.
GuideFlags flags(bool welcome, bool checklist, bool spotlight, bool invite, bool replaying = false) {
    return {welcome, checklist, spotlight, invite, replaying};
}

// Each case copies its initial model, applies its acts in order and then checks the final model.
// Cases share no state, so their order does not matter.
TEST(GuideController, Scenarios) {
    struct Case {
        const char* name;
        GuideModel initial;
        std::vector<Act> acts;
        std::function<void(const GuideModel&)> expect;
    };
    // Initial models are built once, when the array is constructed. start(std::nullopt, false) is
    // a first launch with no stored state and no content found.
    const Case cases[] = {
        {"first start shows the welcome over a fresh, unwelcomed run",
         start(std::nullopt, false),
         {},
         [](const GuideModel& m) {
             // The first start presents only the welcome. A run already exists, but welcomed stays
             // false until the user answers.
             EXPECT_EQ(m.flags, flags(true, false, false, false));
             EXPECT_FALSE(runIn(m).welcomed);
         }},
        {"quitting without answering presents nothing at the next start",
         start(std::nullopt, false),
         {kRestart},
         [](const GuideModel& m) {
             // An unanswered welcome is not shown again: the restart presents nothing, and the run
             // stays unwelcomed.
             EXPECT_EQ(m.flags, GuideFlags{});
             EXPECT_FALSE(runIn(m).welcomed);
         }},
        {"…and the settings entry opens the checklist then",
         start(std::nullopt, false),
         {kRestart, kOpen},
         [](const GuideModel& m) {
             // openGuide marks the run welcomed and leaves exited false, which is what lets later
             // starts offer the checklist.
             EXPECT_EQ(m.flags, flags(false, true, false, false));
             EXPECT_TRUE(runIn(m).welcomed);
             EXPECT_FALSE(runIn(m).exited);
         }},
        {"\"Not now\" exits; nothing is presented later",
         start(std::nullopt, false),
         {kExit, kRestart},
         [](const GuideModel& m) {
             // Exiting from the welcome sets both welcomed and exited. That pair makes every later
             // start present nothing.
             EXPECT_EQ(m.flags, GuideFlags{});
             EXPECT_TRUE(runIn(m).welcomed);
             EXPECT_TRUE(runIn(m).exited);
         }},
        {"an old run is replaced and invited; once dismissed, the next start shows the checklist",
         start(legacyRun(1), true),
         {kDismiss, kRestart},
         [](const GuideModel& m) {
             // The version-1 run is replaced by a version-2 run and the invite is shown.
             // Dismissing records the key "getting-started:2", which is the guide id and version.
             // The replacement run is welcomed, not exited and unfinished, so the restart shows
             // the checklist.
             EXPECT_EQ(m.flags, flags(false, true, false, false));
             EXPECT_EQ(runIn(m).version, 2);
             EXPECT_EQ(m.state.dismissedInvites, std::vector<std::string>{"getting-started:2"});
         }},
        {"viewing the invitation dismisses it and opens the checklist",
         start(legacyRun(1), true),
         {kView},
         [](const GuideModel& m) {
             // Viewing records the same key as dismissing, and also switches the flags to the
             // checklist alone.
             EXPECT_EQ(m.flags, flags(false, true, false, false));
             EXPECT_EQ(m.state.dismissedInvites, std::vector<std::string>{"getting-started:2"});
         }},
        {"dismissing twice keeps one key",
         start(legacyRun(1, {"other:1"}), true),
         {kDismiss, kDismiss, kView},
         [](const GuideModel& m) {
             // A key is appended only when it is absent. Two dismissals and a view leave a single
             // "getting-started:2" after the earlier "other:1", in insertion order.
             EXPECT_EQ(m.state.dismissedInvites, (std::vector<std::string>{"other:1", "getting-started:2"}));
         }},
        {"the life task walks from the add button to the form and completes on a save",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kLifeDraft, kCompleted},
         [](const GuideModel& m) {
             // Completion clears both the active task and its step index. It also drops the
             // spotlight, leaving only the checklist shown.
             EXPECT_EQ(status(m, "life-commitment"), S::Completed);
             EXPECT_FALSE(runIn(m).activeTaskId);
             EXPECT_FALSE(runIn(m).activeStepIndex);
             EXPECT_EQ(m.flags, flags(false, true, false, false));
         }},
        {"resuming after a restart at step 1 opens a new life draft",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kLifeDraft, kRestart,
          startTaskAct("life-commitment", TaskStart{"calendar", true})},
         [](const GuideModel& m) {
             // The run remembers the life task at step 1 across the restart, though the spotlight
             // flag does not survive it. Starting the task again resumes at step 1, reports true
             // in its TaskStart and turns on both the checklist and spotlight flags.
             EXPECT_EQ(runIn(m).activeStepIndex, 1);
             EXPECT_EQ(status(m, "life-commitment"), S::InProgress);
             EXPECT_EQ(m.flags, flags(false, true, true, false));
         }},
        {"the checklist shows after a restart with a task left in progress",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kLifeDraft, kRestart},
         [](const GuideModel& m) { EXPECT_EQ(m.flags, flags(false, true, false, false)); }},
        {"a task left in progress by starting another restarts at its first step",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kLifeDraft,
          startTaskAct("focus-record", TaskStart{"calendar", false}),
          startTaskAct("life-commitment", TaskStart{"calendar", false})},
         [](const GuideModel& m) {
             // Switching tasks does not keep the first task's step. Starting life again begins at
             // step 0, and the interrupted focus task keeps its InProgress status.
             EXPECT_EQ(runIn(m).activeStepIndex, 0);
             EXPECT_EQ(status(m, "focus-record"), S::InProgress);
         }},
        {"a completion with the spotlight off (after a restart) still completes the active task",
         start(std::nullopt, false),
         {kOpen, startTaskAct("focus-record", TaskStart{"calendar", false}), kRestart, kCompleted},
         [](const GuideModel& m) { EXPECT_EQ(status(m, "focus-record"), S::Completed); }},
        {"replaying a completed task and skipping it leaves it completed",
         start(std::nullopt, false),
         {kOpen, startTaskAct("focus-record", TaskStart{"calendar", false}), kCompleted,
          startTaskAct("focus-record", TaskStart{"calendar", false}), kSkip},
         [](const GuideModel& m) {
             // Starting an already completed task is a replay. Skipping during the replay does not
             // downgrade Completed to Skipped, and the replaying flag is cleared afterwards.
             EXPECT_EQ(status(m, "focus-record"), S::Completed);
             EXPECT_FALSE(m.flags.replaying);
         }},
        {"a replay ends with the task; the next task started is tracked again",
         start(std::nullopt, false),
         {kOpen, startTaskAct("focus-record", TaskStart{"calendar", false}), kSkip,
          startTaskAct("focus-record", TaskStart{"calendar", false}), kCompleted,
          startTaskAct("life-commitment", TaskStart{"calendar", false}), kSkip},
         [](const GuideModel& m) {
             // Starting focus again after skipping it also counts as a replay, so its completion
             // leaves Skipped in place. Once that replay has ended, the skip of the life task is
             // recorded as usual.
             EXPECT_EQ(status(m, "focus-record"), S::Skipped);
             EXPECT_EQ(status(m, "life-commitment"), S::Skipped);
         }},
        {"the review task is finished by its last step's button; the checklist stays when all are handled",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kSkip,
          startTaskAct("focus-record", TaskStart{"calendar", false}), kCompleted,
          startTaskAct("review-results", TaskStart{"insights", false}), kNext, kNext, kNext},
         [](const GuideModel& m) {
             // Review starts on the insights page. Each next advances one step, and the third
             // next, pressed on the last of its three steps, completes the task. Once every task
             // is handled the checklist flag stays on and nothing else is shown.
             EXPECT_EQ(status(m, "review-results"), S::Completed);
             EXPECT_TRUE(allTasksHandled(&runIn(m), gettingStartedGuide()));
             EXPECT_EQ(m.flags, flags(false, true, false, false));
         }},
        {"…and after exiting, a start presents nothing",
         start(std::nullopt, false),
         {kOpen, startTaskAct("life-commitment", TaskStart{"calendar", false}), kSkip,
          startTaskAct("focus-record", TaskStart{"calendar", false}), kSkip,
          startTaskAct("review-results", TaskStart{"insights", false}), kSkip, kRestart},
         [](const GuideModel& m) { EXPECT_EQ(m.flags, GuideFlags{}); }},
        {"exit keeps statuses and the invitation, and clears the active task",
         start(legacyRun(1), true),
         {startTaskAct("focus-record", TaskStart{"calendar", false}), kExit},
         [](const GuideModel& m) {
             // The task was started straight from the invite, without openGuide. Exiting keeps the
             // task's InProgress status and clears the active task. The invite flag stays on
             // because the version-2 key was never dismissed.
             EXPECT_EQ(m.flags, flags(false, false, false, true));
             EXPECT_EQ(status(m, "focus-record"), S::InProgress);
             EXPECT_FALSE(runIn(m).activeTaskId);
             EXPECT_TRUE(runIn(m).exited);
         }},
        {"starting a task after an exit clears the exit",
         start(std::nullopt, false),
         {kExit, startTaskAct("life-commitment", TaskStart{"calendar", false})},
         [](const GuideModel& m) {
             // Starting a task even after an exit clears exited and turns on both the checklist
             // and the spotlight, without any openGuide call.
             EXPECT_FALSE(runIn(m).exited);
             EXPECT_EQ(m.flags, flags(false, true, true, false));
         }},
        {"an unknown task starts nothing",
         start(std::nullopt, false),
         {startTaskAct("no-such-task", std::nullopt)},
         [](const GuideModel& m) { EXPECT_EQ(m, start(std::nullopt, false)); }},
    };
    for (const Case& c : cases) {
        // Tags every failure with the case name. The nested trace below adds the action, so a
        // mismatch inside startTaskAct reports both.
        SCOPED_TRACE(c.name);
        GuideModel m = c.initial;
        for (const Act& act : c.acts) {
            SCOPED_TRACE(act.what);
            // Acts run strictly in the listed order, each one seeing the model the previous act
            // returned.
            m = act.apply(m);
        }
        c.expect(m);
    }
}

// advanceToForm changes the model only when the active task is life, the run is at step 0 and the
// spotlight is on. Every other model is returned equal to its input.
TEST(GuideController, AdvanceToFormOnlyMovesTheLifeTaskFromItsFirstStepWhileTheSpotlightIsOn) {
    GuideModel open = openGuide(start(std::nullopt, false));
    const GuideModel onLife = startTask(open, "life-commitment").model;
    const GuideModel onFocus = startTask(open, "focus-record").model;
    // Has the same run state as onLife but with the spotlight off, so only the spotlight condition
    // differs.
    GuideModel spotlightOff = onLife;
    spotlightOff.flags.spotlightActive = false;
    const GuideModel atForm = advanceToForm(onLife, "life-commitment");
    EXPECT_EQ(runIn(atForm).activeStepIndex, 1);
    EXPECT_EQ(advanceToForm(atForm, "life-commitment"), atForm) << "a second draft changes nothing";
    EXPECT_EQ(advanceToForm(onFocus, "life-commitment"), onFocus);
    EXPECT_EQ(advanceToForm(spotlightOff, "life-commitment"), spotlightOff);
    // The open model has no active task, so there is nothing to advance.
    EXPECT_EQ(advanceToForm(open, "life-commitment"), open);
}

// Each task's page must resolve to a shell page, and an unknown name must resolve to nothing.
TEST(GuideController, EveryTaskTakesPlaceOnAPageOfTheShell) {
    for (const GuideTask& task : gettingStartedGuide().tasks)
        EXPECT_TRUE(shellPageNamed(task.page)) << task.id;
    EXPECT_FALSE(shellPageNamed("elsewhere"));
}

TEST(GuideController, PresentWelcomeAfterDeletingAllData) {
    GuideModel m = startTask(openGuide(start(legacyRun(1), true)), "focus-record").model;
    // ASSERT_TRUE stops the test here if the spotlight is not on, so the next check really starts
    // from an active spotlight.
    ASSERT_TRUE(m.flags.spotlightActive);
    // presentWelcome works from the flags alone and returns the welcome by itself, dropping the
    // spotlight.
    EXPECT_EQ(presentWelcome(m.flags), flags(true, false, false, false));
}

TEST(GuideController, LayerViewFollowsTheFlagsAndTheActiveStep) {
    GuideModel m = openGuide(start(std::nullopt, false));
    GuideLayerView v = guideLayerView(m);
    EXPECT_TRUE(v.checklist);
    EXPECT_FALSE(v.spotlight);

    // One next on review moves to index 1, which is shown one-based as step 2 of 3, targeting
    // "life-insight".
    m = nextStep(startTask(m, "review-results").model);
    v = guideLayerView(m);
    EXPECT_FALSE(v.checklist) << "the spotlight hides the checklist";
    ASSERT_TRUE(v.spotlight);
    EXPECT_EQ(v.activeTask->id, "review-results");
    EXPECT_EQ(v.activeStep->target, "life-insight");
    EXPECT_EQ(v.stepNumber, 2);
    EXPECT_EQ(v.stepCount, 3);

    // A step the task does not have (a hand-edited file): no spotlight on nothing, and starting the task
    // again begins at its first step.
    for (double stored : {7.0, 0.5, -1.0}) {
        GuideModel broken = m;
        // The stored index is assigned a double, so out-of-range (7 against three steps),
        // fractional (0.5) and negative (-1) values can all be stored. Each of them removes the
        // spotlight from the view, and restarting the task falls back to step 0.
        broken.state.runs["getting-started"].activeStepIndex = stored;
        EXPECT_FALSE(guideLayerView(broken).spotlight) << stored;
        EXPECT_EQ(runIn(startTask(broken, "review-results").model).activeStepIndex, 0) << stored;
    }

    GuideModel noRun = m;
    noRun.state.runs.clear();
    noRun.flags = flags(true, true, true, true);
    // Without a run, the view forces welcome, checklist and spotlight off even though their flags
    // are set. invite follows its flag alone.
    v = guideLayerView(noRun);
    EXPECT_FALSE(v.welcome);
    EXPECT_FALSE(v.checklist);
    EXPECT_FALSE(v.spotlight);
    EXPECT_TRUE(v.invite);
    EXPECT_EQ(exitGuide(noRun).state, noRun.state) << "without a run nothing of the state changes";
}

// guideEntry summarises a state for the settings entry. Each case gives the three task statuses,
// the expected overall status, the handled count and the action key.
TEST(GuideController, SettingsEntryNamesTheNextAction) {
    const auto& g = gettingStartedGuide();
    struct Case {
        S life, focus, review;
        S status;
        int handled;
        const char* action;
    };
    // Handled means Completed or Skipped. With all three Completed the action is "viewAgain". With
    // every task handled but any skipped, the overall status is Skipped and the action goes back
    // to "start". One completed task with the rest not started gives InProgress, 1 handled and
    // "continue".
    const Case cases[] = {
        {S::NotStarted, S::NotStarted, S::NotStarted, S::NotStarted, 0, "start"},
        {S::InProgress, S::NotStarted, S::NotStarted, S::InProgress, 0, "continue"},
        {S::Completed, S::NotStarted, S::NotStarted, S::InProgress, 1, "continue"},
        {S::Completed, S::Completed, S::Completed, S::Completed, 3, "viewAgain"},
        {S::Skipped, S::Completed, S::Skipped, S::Skipped, 3, "start"},
    };
    for (const Case& c : cases) {
        // Version 2 matches the guide, so the run is summarised as stored rather than being
        // replaced.
        GuideState s = legacyRun(2);
        s.runs["getting-started"].taskStatuses = {
            {"life-commitment", c.life}, {"focus-record", c.focus}, {"review-results", c.review}};
        const GuideEntry entry = guideEntry(s, g);
        EXPECT_EQ(entry.titleKey, "title");
        // The total of 3 is the guide's task count.
        EXPECT_EQ(entry.progress, (GuideProgress{c.status, c.handled, 3}));
        EXPECT_EQ(entry.actionKey, c.action);
    }
    // statusKey gives the camel-case key for a status, for example InProgress becomes
    // "inProgress".
    EXPECT_EQ(statusKey(S::InProgress), "inProgress");
}

} // namespace
} // namespace calmora::domain
