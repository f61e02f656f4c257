// Planner actions: the one way any view changes the planner content of the document.
//
// A view sends one action; the document session applies it with applyPlannerAction and replaces
// its content. An action that cannot apply (its condition fails, or it would make the document
// unreadable at the next start) returns the content unchanged. Applying never invents an id: every
// new record's id travels in the action.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "domain/document/document_model.h"
#include "domain/planner/recurrence.h"

namespace calmora::domain {

using domain::AppData;
using domain::CalendarDisplay;
using domain::Project;
using domain::WeeklyPriority;

namespace action {

struct CalendarCreate {
    CalendarEvent event;
};
struct CalendarUpdate {
    CalendarEvent event;
};
struct CalendarDelete {
    std::string eventId;
};
struct RecurrenceApply {
    RecurrenceCommand command;
    std::string generatedId;
};
struct FocusStart {
    std::string startedAt; // instant
    std::optional<std::string> projectId;
};
struct FocusEnd {
    std::string endedAt; // instant
    std::string title;
};
struct FocusContinue {};
struct FocusDiscard {};
struct FocusSave {
    std::string eventId;
    std::string startedAt; // instant
    std::string endedAt;   // instant
    std::string title;
    std::string note;
    std::optional<std::string> projectId;
};
struct FocusLog {
    CalendarEvent event;
};
struct ProjectSave {
    Project project;
};
struct ProjectToggleArchive {
    std::string projectId;
};
struct ProjectDelete {
    std::string projectId;
};
struct PriorityUpdate {
    WeeklyPriority priority;
};
struct ProfileRename {
    std::string name;
};
struct CalendarDisplaySet {
    CalendarDisplay calendarDisplay;
};

} // namespace action

using PlannerAction =
    std::variant<action::CalendarCreate, action::CalendarUpdate, action::CalendarDelete,
                 action::RecurrenceApply, action::FocusStart, action::FocusEnd, action::FocusContinue,
                 action::FocusDiscard, action::FocusSave, action::FocusLog, action::ProjectSave,
                 action::ProjectToggleArchive, action::ProjectDelete, action::PriorityUpdate,
                 action::ProfileRename, action::CalendarDisplaySet>;

// "calendar.create", "focus.save", ...
std::string_view actionType(const PlannerAction& action);

// An action record {type, payload fields...}; fails with a short reason for an unknown type or a
// payload that does not have the record shapes of the document.
std::expected<PlannerAction, std::string> plannerActionFromJson(const Json& j);
Json toJson(const PlannerAction& action);

AppData applyPlannerAction(const AppData& data, const PlannerAction& action);

} // namespace calmora::domain
