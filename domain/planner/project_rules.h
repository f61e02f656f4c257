// Projects and the weekly priority without widgets: a project's totals, the projects a choice list offers,
// the project dialog's save, the priority a week shows (stored or the default), its tick and save, and how
// much focus went into its linked project that week. The projects page, the priority card and dialog and
// calmora-cli share these, so each rule is tested once here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/document/uuid.h"
#include "domain/i18n/Translator.h"
#include "domain/planner/planner_actions.h"
#include "domain/planner/recurrence.h"
#include "domain/time/local_time.h"

namespace calmora::domain {

// The colours a project may take, in the order the dialog offers them; a new project starts with the first.
inline constexpr std::array<std::string_view, 5> PROJECT_COLORS{"#6f8d73", "#bd8d73", "#718c9e", "#aa8dba",
                                                                "#c0a45e"};

struct ProjectStats {
    // Sum of the durations of the stored focus records linked to the project.
    double focusMinutes = 0;
    // Stored events of any type linked to the project.
    std::size_t recordCount = 0;

    bool operator==(const ProjectStats&) const = default;
};

// Over the stored events as they are, all time: a series counts once, however often it occurs.
ProjectStats projectStats(const EventList& events, std::string_view projectId);

// What a project choice list offers after its "not linked" entry: the projects that are not archived, in
// stored order, and `keep` (the current choice) in its place even when archived, so a dialog never silently
// drops it.
std::vector<const Project*> projectChoices(const std::vector<Project>& projects,
                                           const std::optional<std::string>& keep = std::nullopt);

const Project* findProject(const std::vector<Project>& projects, std::string_view id);

// The project dialog's fields.
struct ProjectForm {
    std::string name;
    std::string description;
    std::string color{PROJECT_COLORS[0]};

    bool operator==(const ProjectForm&) const = default;
};

// The fields the dialog opens with: the project's, or empty ones with the first colour.
ProjectForm projectForm(const Project* editing);
bool canSaveProject(const ProjectForm& form);
// The project.save the dialog sends: when editing, the stored project with name, goal and colour replaced
// (trimmed); when new, a project with a new id, not archived, created now. None while the name is blank.
std::optional<action::ProjectSave> saveProjectAction(const ProjectForm& form, const Project* editing,
                                                     const domain::UuidGenerator& newUuid, domain::Instant now);

// The priority a week shows: its stored one, or the default {weekStart, defaultTitle, not completed}, which
// is not stored until the user saves or ticks it.
struct ShownPriority {
    WeeklyPriority priority;
    bool stored = false;

    bool operator==(const ShownPriority&) const = default;
};

// `weekStart` is the week's Monday as a date key. When a hand-made document holds several priorities for the
// week, the last one is shown: it is the one the next priority.update would have left.
ShownPriority shownPriority(const std::vector<WeeklyPriority>& priorities, std::string_view weekStart,
                            std::string defaultTitle);

// The tick: completed flipped. Ticking an unstored week's default stores it, default text included.
action::PriorityUpdate tickPriority(const ShownPriority& shown);

bool canSavePriority(std::string_view title);
// The priority dialog's save: week and completion of the shown priority, the trimmed title and the chosen
// link. None while the title is blank.
std::optional<action::PriorityUpdate> savePriorityAction(const WeeklyPriority& shown, std::string_view title,
                                                         std::optional<std::string> projectId);

// The project a new focus session or logged record takes by default: the link of the priority of the week
// containing the date, only while that project exists and is not archived. None for a malformed date key.
std::optional<std::string> weekPriorityProject(const std::vector<WeeklyPriority>& priorities,
                                               const std::vector<Project>& projects,
                                               std::string_view dateKey);

// How much focus went into the priority's linked project in the priority's week.
struct PriorityInvestment {
    // The linked project, archived or not; none without a link or when the project is gone.
    std::optional<Project> project;
    // The week's focus occurrences linked to that project, in calendar order; empty without a project.
    std::vector<EventOccurrence> focusRecords;
    double focusMinutes = 0;
};

// Expands the priority's week (Monday to Sunday) itself.
PriorityInvestment priorityInvestment(const WeeklyPriority& priority, const std::vector<Project>& projects,
                                      const EventList& events);
// The same from the occurrences of the priority's week, when the caller has expanded them already.
PriorityInvestment priorityInvestment(const WeeklyPriority& priority, const std::vector<Project>& projects,
                                      std::span<const EventOccurrence> weekOccurrences);

// The invested time of the priority card: "1 hr 15 min", "2 hours", "1 hour", "45 minutes", "0 minutes"
// (whole minutes, halves up), in the translator's language.
std::string investedTimeText(const Translator& translator, double minutes);

} // namespace calmora::domain
