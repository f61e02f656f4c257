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

// True only when `key` is present and holds a string. A missing member and a null both fail,
// unlike isOptString below. isBool and isNumber follow the same rule for their own types.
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

// The member must be a string equal, byte for byte, to one of `values`. A missing member or one of
// another type is false, as is an empty `values`.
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

// The member must be present and an array, and `items` must report that its elements pass `rule`.
template <class V, class Rule> bool isArrayOf(V j, std::string_view key, Rule rule) {
    auto v = j.find(key);
    return v && v->isArray() && v->items(rule);
}

template <class V> bool isStringValue(V j) {
    return j.isString();
}

// The text must be one that parseDateTime accepts. A string it refuses fails just as a missing
// member does.
template <class V> bool isDateTime(V j, std::string_view key) {
    auto v = j.find(key);
    return v && v->isString() && parseDateTime(v->string()).has_value();
}

// Only "frequency" is required. "monthEndFallback", "excludedDates" and "endsBefore" may be
// absent, but each one present must have its type. So {"frequency":"weekly","endsBefore":null}
// fails.
template <class V> bool validRecurrence(V j) {
    if (!j.isObject() || !isOneOf(j, "frequency", {"daily", "weekly", "monthly"}))
        return false;
    if (auto fallback = j.find("monthEndFallback"); fallback && !fallback->isBool())
        return false;
    // A present "excludedDates" must be an array of strings.
    if (j.find("excludedDates") && !isArrayOf(j, "excludedDates", isStringValue<V>))
        return false;
    return isOptString(j, "endsBefore");
}

// The members of an event the format knows.
enum class EventMember : unsigned {
    // Each value is also a bit position in eventFields' `seen` mask. Unknown is bit 11, so the
    // enumerators must stay below the width of unsigned.
    Id,
    Date,
    Start,
    Title,
    Note,
    Duration,
    Type,
    ProjectId,
    Recurrence,
    RecurrenceSourceId,
    RecurrenceOriginalDate,
    Unknown
};

// A switch on the length leaves at most three names to compare, where trying each known name in turn
// compares up to eleven for every member of ten thousand events.
EventMember eventMember(std::string_view name) {
    using enum EventMember;
    // A name of a length not listed is Unknown with no comparison at all. A new member needs its
    // length handled here. For example, "note" (length 4) is compared with "date" first and then
    // matches "note".
    switch (name.size()) {
    case 2:
        return named(name, "id") ? Id : Unknown;
    case 4:
        return named(name, "date") ? Date : named(name, "note") ? Note : named(name, "type") ? Type : Unknown;
    case 5:
        return named(name, "start") ? Start : named(name, "title") ? Title : Unknown;
    case 8:
        return named(name, "duration") ? Duration : Unknown;
    case 9:
        return named(name, "projectId") ? ProjectId : Unknown;
    case 10:
        return named(name, "recurrence") ? Recurrence : Unknown;
    case 18:
        return named(name, "recurrenceSourceId") ? RecurrenceSourceId : Unknown;
    case 22:
        return named(name, "recurrenceOriginalDate") ? RecurrenceOriginalDate : Unknown;
    default:
        return Unknown;
    }
}

} // namespace

// One walk over the members instead of a search per rule, and the reading done on the same walk:
// events are most of a document, and a search compares names at every level of the member tree.
// Every rule must hold, so the order in which they are checked does not change the verdict.
template <class V> bool eventFields(V j, bool needsId, EventContent* into, std::string* id) {
    if (!j.isObject())
        return false;
    using enum EventMember;
    // One bit per member that passed its rule. A member that fails returns false before its bit is
    // set.
    unsigned seen = 0;
    // Inlined into the walk over the members: called, the view went through the stack for each of the
    // seventy thousand members of ten thousand events, close to a tenth of the walk.
    const bool valid = j.members([&](std::string_view name, V value) __attribute__((always_inline)) {
        const EventMember member = eventMember(name);
        switch (member) {
        // Without `needsId`, an id of any type passes, and only a string id is taken. A draft with
        // "id": 5 is valid, but the same value fails as a calendar event.
        case Id:
            if (needsId && !value.isString())
                return false;
            if (id && value.isString())
                value.takeString(*id);
            break;
        case Date:
        case Start:
        case Title:
        case Note:
            if (!value.isString())
                return false;
            // The four required texts share one branch, and the ternary picks the field that
            // receives the text.
            if (into)
                value.takeString(member == Date    ? into->date
                                 : member == Start ? into->start
                                 : member == Title ? into->title
                                                   : into->note);
            break;
        case Duration: {
            if (!value.isNumber())
                return false;
            const double duration = value.number();
            // Zero is accepted, but NaN, infinities and negative durations are not.
            if (!std::isfinite(duration) || duration < 0)
                return false;
            if (into)
                into->duration = duration;
            break;
        }
        case Type: {
            if (!value.isString())
                return false;
            const auto type = parseEventType(value.string());
            if (!type)
                return false;
            if (into)
                into->type = *type;
            break;
        }
        case ProjectId:
        case RecurrenceSourceId:
        case RecurrenceOriginalDate:
            if (!value.isString())
                return false;
            // The optional field is given an empty string first, and the text is then taken into
            // it.
            if (into)
                value.takeString((member == ProjectId            ? into->projectId
                                  : member == RecurrenceSourceId ? into->recurrenceSourceId
                                                                 : into->recurrenceOriginalDate)
                                     .emplace());
            break;
        case Recurrence:
            // The rules are checked first, which meets readRecurrence's precondition.
            if (!validRecurrence(value))
                return false;
            if (into)
                into->recurrence = readRecurrence(value);
            break;
        // Unknown members never fail an event. When reading, they are kept in `extra` so they can
        // be written back.
        case Unknown:
            if (into)
                into->extra.append(name, value.takeJson());
            break;
        }
        seen |= 1u << static_cast<unsigned>(member);
        return true;
    });
    auto bit = [](EventMember m) { return 1u << static_cast<unsigned>(m); };
    // Members that passed are not enough; every required one must also appear. An event whose
    // members are all valid but that lacks "note" is refused. Projects and the recurrence members
    // are optional, and the id is required only with `needsId`.
    const unsigned required = bit(Date) | bit(Start) | bit(Title) | bit(Note) | bit(Duration) | bit(Type) |
                              (needsId ? bit(Id) : 0u);
    return valid && (seen & required) == required;
}

// `events` is replaced whether or not the walk succeeds, so the caller must go by the returned
// verdict.
template <class V> bool readEvents(V list, EventList& events) {
    if (!list.isArray())
        return false;
    EventListBuilder read;
    read.reserve(list.size());
    const bool valid = list.items([&](V item) {
        // The event is added before its item is checked, so it is read in place on the one walk
        // that validates it.
        CalendarEvent& event = read.add();
        return eventFields(item, true, &event, &event.id);
    });
    events = read.finish();
    return valid;
}

namespace {

template <class V> bool validCalendarEvent(V j) {
    return eventFields(j, true, nullptr, nullptr);
}

template <class V> bool validProject(V j) {
    return j.isObject() && isString(j, "id") && isString(j, "name") && isString(j, "description") &&
           isString(j, "color") && isString(j, "createdAt") && isBool(j, "archived");
}

template <class V> bool validWeeklyPriority(V j) {
    return j.isObject() && isString(j, "weekStart") && isString(j, "title") && isBool(j, "completed") &&
           isOptString(j, "projectId");
}

// "running" must have no "endedAt" at all, not even null. "pending" needs an "endedAt" that parses
// and is not before "startedAt". An end equal to the start passes, while one an hour earlier
// fails.
template <class V> bool validFocusSession(V j) {
    if (!j.isObject() || !isOneOf(j, "status", {"running", "pending"}) || !isDateTime(j, "startedAt") ||
        !isOptString(j, "projectId") || !isOptString(j, "title"))
        return false;
    // The member is known to be present, because isOneOf accepted it above.
    if (j.find("status")->string() == "running")
        return !j.find("endedAt");
    if (!isDateTime(j, "endedAt"))
        return false;
    // Both texts parsed in the checks above, so the dereferences hold. The comparison is on the
    // parsed times, not on the texts.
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
    // Each task status must be one of the four known strings; any other value fails the whole run.
    const bool known = statuses->members([](std::string_view, V status) {
        if (!status.isString())
            return false;
        const std::string_view s = status.string();
        return s == "not_started" || s == "in_progress" || s == "completed" || s == "skipped";
    });
    if (!known || !isOptString(j, "activeTaskId"))
        return false;
    // Only the type is checked, so any number passes as a step index.
    auto step = j.find("activeStepIndex");
    return !step || step->isNumber();
}

} // namespace

template <class V> bool validAppData(V j, EventList* events) {
    if (!j.isObject())
        return false;
    auto list = j.find("events");
    // With `events`, the events are read on the same walk that checks them; without it, they are
    // only checked.
    if (!list || !(events ? readEvents(*list, *events) : isArrayOf(j, "events", validCalendarEvent<V>)))
        return false;
    if (!isArrayOf(j, "projects", validProject<V>) || !isArrayOf(j, "priorities", validWeeklyPriority<V>))
        return false;
    if (!isString(j, "profileName"))
        return false;
    auto display = j.find("calendarDisplay");
    if (!display || !validCalendarDisplay(*display))
        return false;
    auto session = j.find("focusSession");
    // "focusSession" is optional, but one that is present must pass its rule.
    return !session || validFocusSession(*session);
}

template <class V> bool validGuideState(V j) {
    if (!j.isObject())
        return false;
    auto runs = j.find("runs");
    if (!runs || !runs->isObject())
        return false;
    // Every entry of "runs" must be a valid guide run. The keys themselves are not checked.
    if (!runs->members([](std::string_view, V run) { return validGuideRun(run); }))
        return false;
    return isArrayOf(j, "dismissedInvites", isStringValue<V>);
}

// These explicit instantiations give the templates declared in document_reading.h a definition for
// each view.
CALMORA_FOR_EACH_JSON_VIEW(CALMORA_INSTANTIATE_RULES)

namespace {
using Const = NlohmannView<const Json>;
}

// The public checks run over a const view of `j`, so nothing is taken out of the caller's value.
bool isValidRecurrence(const Json& j) {
    return validRecurrence(Const(j));
}
bool isValidCalendarEvent(const Json& j) {
    return eventFields(Const(j), true, nullptr, nullptr);
}
// Drafts get the same rules as events except that no id is required.
bool isValidEventDraft(const Json& j) {
    return eventFields(Const(j), false, nullptr, nullptr);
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
