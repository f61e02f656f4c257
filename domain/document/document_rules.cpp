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

// One walk over the members instead of a search per rule: events are most of a document, and a
// search compares names at every level of the member tree. Every rule must hold, so the order in
// which they are checked does not change the verdict.
bool eventFields(const Json& j, bool needsId) {
    if (!j.is_object())
        return false;
    enum : unsigned { Id = 1, Date = 2, Start = 4, Title = 8, Note = 16, Duration = 32, Type = 64 };
    unsigned seen = 0;
    for (const auto& [key, value] : j.get_ref<const Json::object_t&>()) {
        const std::string_view name = key;
        if (name == "id") {
            if (needsId && !value.is_string())
                return false;
            seen |= Id;
        } else if (name == "date" || name == "start" || name == "title" || name == "note") {
            if (!value.is_string())
                return false;
            seen |= name == "date" ? Date : name == "start" ? Start : name == "title" ? Title : Note;
        } else if (name == "duration") {
            if (!value.is_number())
                return false;
            const double duration = value.get<double>();
            if (!std::isfinite(duration) || duration < 0)
                return false;
            seen |= Duration;
        } else if (name == "type") {
            if (!value.is_string())
                return false;
            const auto& type = value.get_ref<const std::string&>();
            if (type != "rest" && type != "health" && type != "life" && type != "focus")
                return false;
            seen |= Type;
        } else if (name == "projectId" || name == "recurrenceSourceId" || name == "recurrenceOriginalDate") {
            if (!value.is_string())
                return false;
        } else if (name == "recurrence") {
            if (!isValidRecurrence(value))
                return false;
        }
    }
    const unsigned required = Date | Start | Title | Note | Duration | Type | (needsId ? Id : 0u);
    return (seen & required) == required;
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
