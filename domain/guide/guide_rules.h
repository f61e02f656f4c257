// The built-in onboarding guide and the rules for its saved state.
//
// Pure functions only: what the guide consists of, how a stored run is brought up to the current
// definition, how far the user got, and which guide view to present at start.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/document/document_model.h"

namespace calmora::domain {

using domain::GuideRun;
using domain::GuideState;
using domain::TaskStatus;

struct GuideStep {
    std::string id;
    std::string target;
    std::string titleKey;
    std::string descriptionKey;
    // Present when the user must act on the target; absent when the step is confirmed with a button.
    std::optional<std::string> actionLabelKey;
};

struct GuideTask {
    std::string id;
    std::string titleKey;
    std::string page; // "calendar" or "insights"
    std::vector<GuideStep> steps;
};

struct GuideDefinition {
    std::string id;
    int version = 0;
    std::string titleKey;
    std::vector<GuideTask> tasks;
};

const GuideDefinition& gettingStartedGuide();
// Every built-in guide, one settings row each.
std::span<const GuideDefinition> guideDefinitions();

// "getting-started:2"
std::string inviteKey(const GuideDefinition& definition);

enum class GuidePresentation { None, Welcome, Checklist, Invite };

struct GuideProgress {
    TaskStatus status = TaskStatus::NotStarted;
    int handled = 0;
    int total = 0;

    bool operator==(const GuideProgress&) const = default;
};

struct InitialGuide {
    GuideState state;
    GuidePresentation presentation = GuidePresentation::None;
};

GuideRun newGuideRun(const GuideDefinition& definition, bool welcomed);
// Replaces the definition's run when it is missing or of another version; leaves the rest alone.
GuideState normalizeGuideState(GuideState state, const GuideDefinition& definition, bool hasContent = false);
bool allTasksHandled(const GuideRun* run, const GuideDefinition& definition);
GuideProgress guideProgress(const GuideRun* run, const GuideDefinition& definition);
// storedState: the stored document's guide state, or the legacy one; none when neither exists.
// contentFound: a stored document or legacy planner data exists, even without events.
InitialGuide initialGuidePresentation(const std::optional<GuideState>& storedState, bool contentFound);

// Content of a new document: empty planner, a fresh guide run, language "system".
domain::CompleteData newCompleteData(std::string profileName);

} // namespace calmora::domain
