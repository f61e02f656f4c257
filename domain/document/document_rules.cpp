// Record rules of the document format (see document_rules.h), over any JSON view (json_view.h).
#include "domain/document/document_rules.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "domain/document/document_reading.h"
#include "domain/time/local_time.h"

namespace calmora::domain {
namespace {

using Json = nlohmann::json;

template <class V> bool isString(V j, std::string_view key) {
    auto v = j.find(key);
    return v && v->isString();
}

template <class V> bool isBool(V j, std::string_view key) {
    auto v = j.find(key);
    return v && v->isBool();
}

template <class V> bool isNumber(V j, std::string_view key) {
    auto v = j.find(key);
    return v && v->isNumber();
}

// Absent is fine; present must be a string (a null is not "absent").
template <class V> bool isOptString(V j, std::string_view key) {
    auto v = j.find(key);
    return !v || v->isString();
}

template <class V> bool isOneOf(V j, std::string_view key, std::initializer_list<std::string_view> values) {
    auto v = j.find(key);
    if (!v || !v->isString())
        return false;
    const std::string_view s = v->string();
    for (auto value : values)
        if (s == value)
            return true;
    return false;
}

template <class V, class Rule> bool isArrayOf(V j, std::string_view key, Rule rule) {
    auto v = j.find(key);
    return v && v->isArray() && v->items(rule);
}

template <class V> bool isStringValue(V j) {
    return j.isString();
}

template <class V> bool isDateTime(V j, std::string_view key) {
    auto v = j.find(key);
    return v && v->isString() && parseDateTime(v->string()).has_value();
}

template <class V> bool validRecurrence(V j) {
    if (!j.isObject() || !isOneOf(j, "frequency", {"daily", "weekly", "monthly"}))
        return false;
    if (auto fallback = j.find("monthEndFallback"); fallback && !fallback->isBool())
        return false;
    if (j.find("excludedDates") && !isArrayOf(j, "excludedDates", isStringValue<V>))
        return false;
    return isOptString(j, "endsBefore");
}

// One walk over the members instead of a search per rule: events are most of a document, and a
// search compares names at every level of the member tree. Every rule must hold, so the order in
// which they are checked does not change the verdict.
template <class V> bool eventFields(V j, bool needsId) {
    if (!j.isObject())
        return false;
    enum : unsigned { Id = 1, Date = 2, Start = 4, Title = 8, Note = 16, Duration = 32, Type = 64 };
    unsigned seen = 0;
    const bool valid = j.members([&](std::string_view name, V value) {
        if (named(name, "id")) {
            if (needsId && !value.isString())
                return false;
            seen |= Id;
        } else if (named(name, "date") || named(name, "start") || named(name, "title") ||
                   named(name, "note")) {
            if (!value.isString())
                return false;
            seen |= named(name, "date")    ? Date
                    : named(name, "start") ? Start
                    : named(name, "title") ? Title
                                           : Note;
        } else if (named(name, "duration")) {
            if (!value.isNumber())
                return false;
            const double duration = value.number();
            if (!std::isfinite(duration) || duration < 0)
                return false;
            seen |= Duration;
        } else if (named(name, "type")) {
            if (!value.isString())
                return false;
            const std::string_view type = value.string();
            if (type != "rest" && type != "health" && type != "life" && type != "focus")
                return false;
            seen |= Type;
        } else if (named(name, "projectId") || named(name, "recurrenceSourceId") ||
                   named(name, "recurrenceOriginalDate")) {
            if (!value.isString())
                return false;
        } else if (named(name, "recurrence")) {
            if (!validRecurrence(value))
                return false;
        }
        return true;
    });
    const unsigned required = Date | Start | Title | Note | Duration | Type | (needsId ? Id : 0u);
    return valid && (seen & required) == required;
}

template <class V> bool validCalendarEvent(V j) {
    return eventFields(j, true);
}

template <class V> bool validProject(V j) {
    return j.isObject() && isString(j, "id") && isString(j, "name") && isString(j, "description") &&
           isString(j, "color") && isString(j, "createdAt") && isBool(j, "archived");
}

template <class V> bool validWeeklyPriority(V j) {
    return j.isObject() && isString(j, "weekStart") && isString(j, "title") && isBool(j, "completed") &&
           isOptString(j, "projectId");
}

template <class V> bool validFocusSession(V j) {
    if (!j.isObject() || !isOneOf(j, "status", {"running", "pending"}) || !isDateTime(j, "startedAt") ||
        !isOptString(j, "projectId") || !isOptString(j, "title"))
        return false;
    if (j.find("status")->string() == "running")
        return !j.find("endedAt");
    if (!isDateTime(j, "endedAt"))
        return false;
    return *parseDateTime(j.find("endedAt")->string()) >= *parseDateTime(j.find("startedAt")->string());
}

template <class V> bool validCalendarDisplay(V j) {
    return j.isObject() && isString(j, "start") && isString(j, "end");
}

template <class V> bool validGuideRun(V j) {
    if (!j.isObject() || !isNumber(j, "version") || !isBool(j, "welcomed") || !isBool(j, "exited"))
        return false;
    auto statuses = j.find("taskStatuses");
    if (!statuses || !statuses->isObject())
        return false;
    const bool known = statuses->members([](std::string_view, V status) {
        if (!status.isString())
            return false;
        const std::string_view s = status.string();
        return s == "not_started" || s == "in_progress" || s == "completed" || s == "skipped";
    });
    if (!known || !isOptString(j, "activeTaskId"))
        return false;
    auto step = j.find("activeStepIndex");
    return !step || step->isNumber();
}

} // namespace

template <class V> bool validAppData(V j) {
    if (!j.isObject())
        return false;
    if (!isArrayOf(j, "events", validCalendarEvent<V>) || !isArrayOf(j, "projects", validProject<V>) ||
        !isArrayOf(j, "priorities", validWeeklyPriority<V>))
        return false;
    if (!isString(j, "profileName"))
        return false;
    auto display = j.find("calendarDisplay");
    if (!display || !validCalendarDisplay(*display))
        return false;
    auto session = j.find("focusSession");
    return !session || validFocusSession(*session);
}

template <class V> bool validGuideState(V j) {
    if (!j.isObject())
        return false;
    auto runs = j.find("runs");
    if (!runs || !runs->isObject())
        return false;
    if (!runs->members([](std::string_view, V run) { return validGuideRun(run); }))
        return false;
    return isArrayOf(j, "dismissedInvites", isStringValue<V>);
}

CALMORA_FOR_EACH_JSON_VIEW(CALMORA_INSTANTIATE_RULES)

namespace {
using Const = NlohmannView<const Json>;
}

bool isValidRecurrence(const Json& j) {
    return validRecurrence(Const(j));
}
bool isValidCalendarEvent(const Json& j) {
    return eventFields(Const(j), true);
}
bool isValidEventDraft(const Json& j) {
    return eventFields(Const(j), false);
}
bool isValidProject(const Json& j) {
    return validProject(Const(j));
}
bool isValidWeeklyPriority(const Json& j) {
    return validWeeklyPriority(Const(j));
}
bool isValidFocusSession(const Json& j) {
    return validFocusSession(Const(j));
}
bool isValidCalendarDisplay(const Json& j) {
    return validCalendarDisplay(Const(j));
}
bool isValidAppData(const Json& j) {
    return validAppData(Const(j));
}
bool isValidGuideRun(const Json& j) {
    return validGuideRun(Const(j));
}
bool isValidGuideState(const Json& j) {
    return validGuideState(Const(j));
}

} // namespace calmora::domain
