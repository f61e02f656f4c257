// Record rules of the document format (see document_rules.h).
#include "domain/document/document_rules.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "domain/time/local_time.h"

namespace calmora::domain {
namespace {

using Json = nlohmann::json;

bool isString(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string();
}

bool isBool(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean();
}

bool isNumber(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number();
}

// Absent is fine; present must be a string (a null is not "absent").
bool isOptString(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_string();
}

bool isOneOf(const Json& j, const char* key, std::initializer_list<std::string_view> values) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        return false;
    const auto& s = it->get_ref<const std::string&>();
    for (auto v : values)
        if (s == v)
            return true;
    return false;
}

bool isArrayOf(const Json& j, const char* key, bool (*rule)(const Json&)) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array())
        return false;
    for (const auto& e : *it)
        if (!rule(e))
            return false;
    return true;
}

bool isStringValue(const Json& j) {
    return j.is_string();
}

bool isDateTime(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() && parseDateTime(it->get_ref<const std::string&>()).has_value();
}

bool eventFields(const Json& j, bool needsId) {
    if (!j.is_object())
        return false;
    if (needsId && !isString(j, "id"))
        return false;
    if (!isString(j, "date") || !isString(j, "start") || !isString(j, "title") || !isString(j, "note"))
        return false;
    if (!isNumber(j, "duration"))
        return false;
    const double duration = j["duration"].get<double>();
    if (!std::isfinite(duration) || duration < 0)
        return false;
    if (!isOneOf(j, "type", {"rest", "health", "life", "focus"}))
        return false;
    if (!isOptString(j, "projectId") || !isOptString(j, "recurrenceSourceId") ||
        !isOptString(j, "recurrenceOriginalDate"))
        return false;
    auto rec = j.find("recurrence");
    return rec == j.end() || isValidRecurrence(*rec);
}

} // namespace

bool isValidRecurrence(const Json& j) {
    if (!j.is_object() || !isOneOf(j, "frequency", {"daily", "weekly", "monthly"}))
        return false;
    if (j.contains("monthEndFallback") && !j["monthEndFallback"].is_boolean())
        return false;
    if (j.contains("excludedDates") && !isArrayOf(j, "excludedDates", isStringValue))
        return false;
    return isOptString(j, "endsBefore");
}

bool isValidCalendarEvent(const Json& j) {
    return eventFields(j, true);
}
bool isValidEventDraft(const Json& j) {
    return eventFields(j, false);
}

bool isValidProject(const Json& j) {
    return j.is_object() && isString(j, "id") && isString(j, "name") && isString(j, "description") &&
           isString(j, "color") && isString(j, "createdAt") && isBool(j, "archived");
}

bool isValidWeeklyPriority(const Json& j) {
    return j.is_object() && isString(j, "weekStart") && isString(j, "title") && isBool(j, "completed") &&
           isOptString(j, "projectId");
}

bool isValidFocusSession(const Json& j) {
    if (!j.is_object() || !isOneOf(j, "status", {"running", "pending"}) || !isDateTime(j, "startedAt") ||
        !isOptString(j, "projectId") || !isOptString(j, "title"))
        return false;
    if (j["status"] == "running")
        return !j.contains("endedAt");
    if (!isDateTime(j, "endedAt"))
        return false;
    return *parseDateTime(j["endedAt"].get_ref<const std::string&>()) >=
           *parseDateTime(j["startedAt"].get_ref<const std::string&>());
}

bool isValidCalendarDisplay(const Json& j) {
    return j.is_object() && isString(j, "start") && isString(j, "end");
}

bool isValidAppData(const Json& j) {
    if (!j.is_object())
        return false;
    if (!isArrayOf(j, "events", isValidCalendarEvent) || !isArrayOf(j, "projects", isValidProject) ||
        !isArrayOf(j, "priorities", isValidWeeklyPriority))
        return false;
    if (!isString(j, "profileName"))
        return false;
    auto display = j.find("calendarDisplay");
    if (display == j.end() || !isValidCalendarDisplay(*display))
        return false;
    auto session = j.find("focusSession");
    return session == j.end() || isValidFocusSession(*session);
}

bool isValidGuideRun(const Json& j) {
    if (!j.is_object() || !isNumber(j, "version") || !isBool(j, "welcomed") || !isBool(j, "exited"))
        return false;
    auto statuses = j.find("taskStatuses");
    if (statuses == j.end() || !statuses->is_object())
        return false;
    for (const auto& [task, status] : statuses->items()) {
        if (!status.is_string())
            return false;
        const auto& s = status.get_ref<const std::string&>();
        if (s != "not_started" && s != "in_progress" && s != "completed" && s != "skipped")
            return false;
    }
    if (!isOptString(j, "activeTaskId"))
        return false;
    return !j.contains("activeStepIndex") || j["activeStepIndex"].is_number();
}

bool isValidGuideState(const Json& j) {
    if (!j.is_object())
        return false;
    auto runs = j.find("runs");
    if (runs == j.end() || !runs->is_object())
        return false;
    for (const auto& [id, run] : runs->items())
        if (!isValidGuideRun(run))
            return false;
    return isArrayOf(j, "dismissedInvites", isStringValue);
}

} // namespace calmora::domain
