// The record rules every document from outside the running interface must pass.
//
// Only types and enumerations are checked: dates, times and ids are texts here, and references
// are not followed. Members a rule does not name are ignored.
#pragma once

#include <nlohmann/json.hpp>

namespace calmora::domain {

bool isValidRecurrence(const nlohmann::json& j);
bool isValidCalendarEvent(const nlohmann::json& j);
// An event without its id: the editor's working copy.
bool isValidEventDraft(const nlohmann::json& j);
bool isValidProject(const nlohmann::json& j);
bool isValidWeeklyPriority(const nlohmann::json& j);
bool isValidFocusSession(const nlohmann::json& j);
bool isValidCalendarDisplay(const nlohmann::json& j);
bool isValidAppData(const nlohmann::json& j);
bool isValidGuideRun(const nlohmann::json& j);
bool isValidGuideState(const nlohmann::json& j);

} // namespace calmora::domain
