// Projects and the weekly priority (see project_rules.h).
#include "domain/planner/project_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "domain/i18n/white_space.h"
#include "domain/planner/calendar_edges.h"
#include "domain/planner/event_editor.h"
#include "domain/time/minute_sum.h"

namespace calmora::domain {

ProjectStats projectStats(const EventList& events, std::string_view projectId) {
    ProjectStats stats;
    for (const auto& e : events) {
        // Events without a project link are skipped, just like those linked elsewhere; recordCount
        // counts matches of every type, while focusMinutes only adds Focus durations.
        if (!e.projectId || *e.projectId != projectId)
            continue;
        ++stats.recordCount;
        if (e.type == EventType::Focus)
            stats.focusMinutes = addMinutes(stats.focusMinutes, e.duration);
    }
    return stats;
}

std::vector<const Project*> projectChoices(const std::vector<Project>& projects,
                                           const std::optional<std::string>& keep) {
    std::vector<const Project*> out;
    // The returned pointers point into `projects`, so they are valid only while that vector is
    // neither resized nor destroyed.
    for (const auto& p : projects)
        if (!p.archived || (keep && p.id == *keep))
            out.push_back(&p);
    return out;
}

const Project* findProject(const std::vector<Project>& projects, std::string_view id) {
    // If ids repeat, the first stored project with that id is the one returned.
    auto it = std::find_if(projects.begin(), projects.end(), [&](const Project& p) { return p.id == id; });
    return it == projects.end() ? nullptr : &*it;
}

ProjectForm projectForm(const Project* editing) {
    if (!editing)
        return ProjectForm{};
    return ProjectForm{editing->name, editing->description, editing->color};
}

bool canSaveProject(const ProjectForm& form) {
    return !trimmed(form.name).empty();
}

std::optional<action::ProjectSave> saveProjectAction(const ProjectForm& form, const Project* editing,
                                                     const domain::UuidGenerator& newUuid,
                                                     domain::Instant now) {
    if (!canSaveProject(form))
        return std::nullopt;
    Project p;
    if (editing) {
        // Copying the stored project keeps its id, archived flag and createdAt; only name,
        // description and colour are overwritten below.
        p = *editing;
    } else {
        p.id = newUuid();
        p.archived = false;
        p.createdAt = domain::formatInstant(now);
    }
    p.name = trimmed(form.name);
    p.description = trimmed(form.description);
    // The colour is taken as given: it is not trimmed or checked against PROJECT_COLORS.
    p.color = form.color;
    return action::ProjectSave{std::move(p)};
}

ShownPriority shownPriority(const std::vector<WeeklyPriority>& priorities, std::string_view weekStart,
                            std::string defaultTitle) {
    // The search runs from the back, so if two priorities share this weekStart, the later one in
    // the vector is returned.
    for (auto it = priorities.rbegin(); it != priorities.rend(); ++it)
        if (it->weekStart == weekStart)
            return ShownPriority{*it, true};
    WeeklyPriority p;
    p.weekStart = std::string(weekStart);
    p.title = std::move(defaultTitle);
    p.completed = false;
    return ShownPriority{std::move(p), false};
}

action::PriorityUpdate tickPriority(const ShownPriority& shown) {
    WeeklyPriority p = shown.priority;
    p.completed = !p.completed;
    return action::PriorityUpdate{std::move(p)};
}

bool canSavePriority(std::string_view title) {
    return !trimmed(title).empty();
}

std::optional<action::PriorityUpdate> savePriorityAction(const WeeklyPriority& shown, std::string_view title,
                                                         std::optional<std::string> projectId) {
    if (!canSavePriority(title))
        return std::nullopt;
    // The copy keeps weekStart and completed, and projectId is replaced even by nullopt, so saving
    // with no choice clears the link.
    WeeklyPriority p = shown;
    p.title = trimmed(title);
    p.projectId = std::move(projectId);
    return action::PriorityUpdate{std::move(p)};
}

std::optional<std::string> weekPriorityProject(const std::vector<WeeklyPriority>& priorities,
                                               const std::vector<Project>& projects,
                                               std::string_view dateKey) {
    const auto date = parseDateKey(dateKey);
    if (!date)
        return std::nullopt;
    // Any date in the week maps to that week's Monday key, so a Wednesday key looks up the
    // priority stored for the Monday two days earlier.
    const std::string monday = toDateKey(weekStartOf(LocalDateTime{*date}));
    // The default title is never read here, because an unstored default has no link and returns
    // below.
    const auto shown = shownPriority(priorities, monday, {});
    if (!shown.stored || !shown.priority.projectId)
        return std::nullopt;
    const Project* project = findProject(projects, *shown.priority.projectId);
    // An archived project is not offered as a default, while priorityInvestment still reports it.
    if (!project || project->archived)
        return std::nullopt;
    return project->id;
}

PriorityInvestment priorityInvestment(const WeeklyPriority& priority, const std::vector<Project>& projects,
                                      const EventList& events) {
    const auto monday = parseDateKey(priority.weekStart);
    // With an unreadable weekStart, the empty span still lets the linked project be filled in,
    // with zero minutes and no records.
    if (!monday)
        return priorityInvestment(priority, projects, std::span<const EventOccurrence>{});
    const auto week = weekDates(LocalDateTime{*monday});
    // The week runs from its first to its last key, and every stored event is expanded over it, so
    // series contribute one occurrence per matching day.
    const auto occurrences = expandEvents(events, week.front(), week.back());
    return priorityInvestment(priority, projects, occurrences);
}

PriorityInvestment priorityInvestment(const WeeklyPriority& priority, const std::vector<Project>& projects,
                                      std::span<const EventOccurrence> weekOccurrences) {
    PriorityInvestment out;
    if (!priority.projectId)
        return out;
    const Project* project = findProject(projects, *priority.projectId);
    if (!project)
        return out;
    out.project = *project;
    for (const auto& o : weekOccurrences) {
        // projectId is optional, so an occurrence with no link never compares equal to the
        // project's id.
        if (o.event->type != EventType::Focus || o.event->projectId != project->id)
            continue;
        out.focusMinutes = addMinutes(out.focusMinutes, o.event->duration);
        // Occurrences are counted here, not stored events: a daily focus series adds its duration
        // seven times, where projectStats would count it once.
        out.focusRecords.push_back(o);
    }
    return out;
}

std::string investedTimeText(const Translator& translator, double minutes) {
    // Negative, zero and NaN inputs give 0; otherwise the value is capped at kMaxMinuteSum and
    // rounded halves up, so 74.5 becomes floor(75.0) = 75, which is h = 1, m = 15.
    const std::int64_t total =
        minutes > 0 ? static_cast<std::int64_t>(std::floor(std::min(minutes, kMaxMinuteSum) + 0.5)) : 0;
    const std::int64_t h = total / 60;
    const std::int64_t m = total % 60;
    // For example, 75 gives the hours-and-minutes text, 120 gives priorityHours with count 2, and
    // 45 or 0 falls through to priorityMinutes.
    if (h > 0 && m > 0)
        return translator.translate("priorityHoursMinutes", "calendar", {{"hours", h}, {"minutes", m}});
    if (h > 0)
        return translator.translate("priorityHours", "calendar", {{"count", h}});
    return translator.translate("priorityMinutes", "calendar", {{"count", m}});
}

} // namespace calmora::domain
