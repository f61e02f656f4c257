// Guide state rules: normalisation, progress and the view presented at start.
#include <gtest/gtest.h>

#include "domain/guide/guide_rules.h"

namespace calmora::domain {
namespace {

using S = TaskStatus;

// Builds a run with explicit statuses for the three getting-started tasks, leaving every other
// field at its default.
GuideRun run(int version, bool welcomed, bool exited, S life, S focus, S review) {
    GuideRun r;
    r.version = version;
    r.welcomed = welcomed;
    r.exited = exited;
    r.taskStatuses = {{"life-commitment", life}, {"focus-record", focus}, {"review-results", review}};
    return r;
}

// A std::nullopt run gives a stored state that has no getting-started run. This differs from
// passing no stored state at all.
GuideState stateWith(std::optional<GuideRun> r, std::vector<std::string> dismissed = {}) {
    GuideState s;
    if (r)
        s.runs["getting-started"] = *r;
    s.dismissedInvites = std::move(dismissed);
    return s;
}

// Checks the single shipped guide: version 2, three tasks with life first and review last, and
// review on the insights page.
TEST(GuideRules, DefinitionShape) {
    const auto& g = gettingStartedGuide();
    EXPECT_EQ(g.id, "getting-started");
    EXPECT_EQ(g.version, 2);
    ASSERT_EQ(g.tasks.size(), 3u);
    EXPECT_EQ(g.tasks[0].steps[1].target, "life-form");
    EXPECT_EQ(g.tasks[2].page, "insights");
    // The review task's third step has no actionLabelKey.
    EXPECT_FALSE(g.tasks[2].steps[2].actionLabelKey);
    // The invite key joins the guide id and version with a colon.
    EXPECT_EQ(inviteKey(g), "getting-started:2");
    EXPECT_EQ(guideDefinitions().size(), 1u);
}

// Only a getting-started run whose version differs from the guide is replaced. A run stored under
// another id is left alone even at version 7, and the dismissed keys are kept.
TEST(GuideRules, NormalizeReplacesOnlyARunOfAnotherVersion) {
    const auto& g = gettingStartedGuide();
    GuideState current = stateWith(run(2, true, false, S::Completed, S::InProgress, S::NotStarted), {"x:1"});
    current.runs["other"] = run(7, false, false, S::Skipped, S::Skipped, S::Skipped);
    // Both run and guide are at version 2, so the whole state comes back unchanged.
    EXPECT_EQ(normalizeGuideState(current, g), current);

    GuideState old = current;
    old.runs["getting-started"].version = 1;
    // The third argument is passed on as newGuideRun's flag. Here true makes the replacement a
    // fresh welcomed run.
    auto out = normalizeGuideState(old, g, true);
    EXPECT_EQ(out.runs["getting-started"], newGuideRun(g, true));
    EXPECT_EQ(out.runs["other"], current.runs["other"]);
    EXPECT_EQ(out.dismissedInvites, current.dismissedInvites);
    // Normalising an empty state with the default third argument yields no welcomed
    // getting-started run.
    EXPECT_FALSE(normalizeGuideState(GuideState{}, g).runs["getting-started"].welcomed);
}

// Overall status is Completed when all tasks are completed and Skipped when all are handled with
// at least one skip. It is InProgress when any task is in progress or some are handled, and
// NotStarted otherwise. Handled counts Completed and Skipped; the total is always 3.
TEST(GuideRules, Progress) {
    const auto& g = gettingStartedGuide();
    struct Case {
        std::optional<GuideRun> r;
        GuideProgress expected;
    };
    const Case cases[] = {
        {run(2, true, false, S::Completed, S::Skipped, S::Skipped), {S::Skipped, 3, 3}},
        {run(2, true, false, S::Completed, S::Completed, S::Completed), {S::Completed, 3, 3}},
        {run(2, true, false, S::Completed, S::NotStarted, S::NotStarted), {S::InProgress, 1, 3}},
        {run(2, true, false, S::NotStarted, S::InProgress, S::NotStarted), {S::InProgress, 0, 3}},
        {run(2, true, false, S::NotStarted, S::NotStarted, S::NotStarted), {S::NotStarted, 0, 3}},
        {std::nullopt, {S::NotStarted, 0, 3}},
    };
    // Passes a pointer to the run or nullptr. A missing run reports NotStarted with 0 of 3
    // handled.
    for (const auto& c : cases)
        EXPECT_EQ(guideProgress(c.r ? &*c.r : nullptr, g), c.expected);

    GuideRun partial; // a task missing from the map counts as not started
    partial.taskStatuses = {{"life-commitment", S::Completed}, {"focus-record", S::Skipped}};
    // Review has no entry in the map, so it counts as not started and not every task is handled.
    EXPECT_FALSE(allTasksHandled(&partial, g));
    EXPECT_FALSE(allTasksHandled(nullptr, g));
}

// Presentation rules at start. No stored state gives the welcome without content and the invite
// with content. An old version gives the invite until its key is dismissed. A stored state without
// a run gives the invite. An unfinished, welcomed, unexited run gives the checklist. An
// unwelcomed, fully handled or exited run gives nothing.
TEST(GuideRules, InitialPresentation) {
    using P = GuidePresentation;
    struct Case {
        const char* name;
        std::optional<GuideState> stored;
        bool content;
        P expected;
    };
    const Case cases[] = {
        {"FirstStart", std::nullopt, false, P::Welcome},
        {"DataFromBeforeTheGuide", std::nullopt, true, P::Invite},
        {"NotWelcomedRun", stateWith(run(2, false, false, S::NotStarted, S::NotStarted, S::NotStarted)), true,
         P::None},
        {"OldVersion", stateWith(run(1, true, false, S::Completed, S::Completed, S::Completed)), true,
         P::Invite},
        {"OldVersionDismissed",
         stateWith(run(1, true, false, S::Completed, S::Completed, S::Completed), {"getting-started:2"}),
         true, P::None},
        {"NoRunStored", stateWith(std::nullopt), false, P::Invite},
        {"Unfinished", stateWith(run(2, true, false, S::Completed, S::Skipped, S::NotStarted)), true,
         P::Checklist},
        {"AllHandled", stateWith(run(2, true, false, S::Completed, S::Skipped, S::Skipped)), true, P::None},
        {"Exited", stateWith(run(2, true, true, S::NotStarted, S::NotStarted, S::NotStarted)), true, P::None},
    };
    // Appends the case name to each failure message, since the table has no SCOPED_TRACE.
    for (const auto& c : cases)
        EXPECT_EQ(initialGuidePresentation(c.stored, c.content).presentation, c.expected) << c.name;
}

TEST(GuideRules, InitialStateCarriesOverToLaterStarts) {
    // Pre-guide data: welcomed and exited, so once the invitation is dismissed nothing shows.
    auto first = initialGuidePresentation(std::nullopt, true);
    // Data found from before the guide yields a run that is both welcomed and exited.
    EXPECT_TRUE(first.state.runs["getting-started"].welcomed);
    EXPECT_TRUE(first.state.runs["getting-started"].exited);
    // The dismissal is simulated by pushing the key directly. Since the run is exited, the next
    // start presents nothing.
    first.state.dismissedInvites.push_back("getting-started:2");
    EXPECT_EQ(initialGuidePresentation(first.state, true).presentation, GuidePresentation::None);

    // An old run becomes a fresh welcomed run: the invitation first, the checklist once it is dismissed.
    auto upgraded = initialGuidePresentation(
        stateWith(run(1, false, true, S::Completed, S::Completed, S::Completed)), true);
    EXPECT_EQ(upgraded.presentation, GuidePresentation::Invite);
    EXPECT_EQ(upgraded.state.runs["getting-started"], newGuideRun(gettingStartedGuide(), true));
    upgraded.state.dismissedInvites.push_back("getting-started:2");
    EXPECT_EQ(initialGuidePresentation(upgraded.state, true).presentation, GuidePresentation::Checklist);

    // The very first start keeps an unwelcomed run.
    EXPECT_FALSE(initialGuidePresentation(std::nullopt, false).state.runs["getting-started"].welcomed);
}

} // namespace
} // namespace calmora::domain
