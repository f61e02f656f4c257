// Applying planner actions to the planner content (see planner_actions.h).
#include "domain/planner/planner_actions.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "domain/document/document_rules.h"
#include "domain/i18n/white_space.h"
#include "domain/planner/focus_rules.h"
#include "domain/time/local_time.h"

namespace calmora::domain {
namespace {

using domain::FocusSession;
using domain::FocusStatus;

// Merges the given lambdas into one visitor, so std::visit calls the lambda whose parameter type
// matches the alternative the variant holds. The deduction guide on the next line lets the brace
// list deduce F... from the lambdas.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// A stored event must keep the document valid at the next load, whatever the sender did.
bool storable(const CalendarEvent& e) {
    // Only the duration is checked here. NaN, infinity or a negative value such as -5 makes the
    // calling branch return the content unchanged.
    return std::isfinite(e.duration) && e.duration >= 0;
}

// An empty id, or one that some event already has, is refused. Applying never makes up ids, so
// this check is what keeps event ids non-empty and unique.
bool newIdUsable(const AppData& data, std::string_view id) {
    return !id.empty() && !data.events.indexOf(id);
}

// Finds the project by id with a linear scan. The archived flag is not looked at, so an archived
// project still counts as existing.
bool projectExists(const AppData& data, std::string_view id) {
    return std::any_of(data.projects.begin(), data.projects.end(),
                       [&](const Project& p) { return p.id == id; });
}

// Turns the pending session into a focus record. The action fails as a whole, and the content
// comes back unchanged, unless a session is pending, the trimmed title is not blank, both instants
// parse, the event id is new and focusPlacement accepts the times. On success, the session is
// cleared and the record appended in the same copy, so the session never disappears without its
// record.
AppData applySave(const AppData& data, const action::FocusSave& a) {
    if (!data.focusSession || data.focusSession->status != FocusStatus::Pending)
        return data;
    // The trimmed title is what gets stored, so a title made only of white space counts as blank
    // and blocks the save.
    const std::string title = trimmed(a.title);
    const auto started = domain::parseDateTime(a.startedAt);
    const auto ended = domain::parseDateTime(a.endedAt);
    if (title.empty() || !started || !ended || !newIdUsable(data, a.eventId))
        return data;
    // The same placement the confirmation dialog shows; none for times that are not valid.
    auto placement = focusPlacement(*started, *ended);
    if (!placement)
        return data;

    CalendarEvent record;
    record.id = a.eventId;
    record.date = std::move(placement->date);
    record.start = std::move(placement->start);
    record.duration = placement->duration;
    record.title = title;
    record.type = EventType::Focus;
    record.note = a.note;
    // A project deleted since the session started does not block the save. The record is simply
    // stored unlinked.
    if (a.projectId && projectExists(data, *a.projectId))
        record.projectId = a.projectId;

    AppData out = data;
    out.focusSession.reset();
    out.events.push_back(std::move(record));
    return out;
}

// Removes the project, then unlinks every event and weekly priority that pointed at it. Events and
// priorities stay in place; only their projectId is cleared. An unknown id yields an equal copy.
// The focus session's projectId is not touched: applySave's projectExists check and the
// confirmation's projectRemoved cover that case.
AppData applyProjectDelete(const AppData& data, const std::string& id) {
    AppData out = data;
    std::erase_if(out.projects, [&](const Project& p) { return p.id == id; });
    for (std::size_t i = 0; i < out.events.size(); ++i)
        if (out.events[i].projectId == id) {
            // Each changed event is copied, edited and handed back through replace rather than
            // changed in place in the list.
            CalendarEvent e = out.events[i];
            e.projectId.reset();
            out.events.replace(i, std::move(e));
        }
    for (auto& p : out.priorities)
        if (p.projectId == id)
            p.projectId.reset();
    return out;
}

Json recurrenceCommandToJson(const RecurrenceCommand& c) {
    // Indexed by the scope's enum value, so this order must stay Single, Future, Series, the same
    // mapping recurrenceCommandFromJson uses when reading.
    static constexpr const char* scopes[] = {"single", "future", "series"};
    Json change = Json::object();
    if (c.change.kind == RecurrenceChange::Kind::Save) {
        change["kind"] = "save";
        // A save change carries its draft only when one is set.
        if (c.change.draft)
            change["draft"] = toJson(*c.change.draft);
    } else {
        change["kind"] = "delete";
    }
    return Json{{"seriesId", c.seriesId},
                {"occurrenceDate", c.occurrenceDate},
                {"scope", scopes[static_cast<int>(c.scope)]},
                {"change", std::move(change)}};
}

// Checks that all four keys exist with the right Json kinds before reading any of them. An unknown
// scope string is named in the error. A delete change ignores any draft it carries. A save change
// needs a draft that isValidEventDraft accepts.
std::expected<RecurrenceCommand, std::string> recurrenceCommandFromJson(const Json& j) {
    if (!j.is_object())
        return std::unexpected("command is not an object");
    RecurrenceCommand c;
    auto seriesId = j.find("seriesId");
    auto date = j.find("occurrenceDate");
    auto scope = j.find("scope");
    auto change = j.find("change");
    if (seriesId == j.end() || !seriesId->is_string() || date == j.end() || !date->is_string() ||
        scope == j.end() || !scope->is_string() || change == j.end() || !change->is_object())
        return std::unexpected("command needs seriesId, occurrenceDate, scope and change");
    c.seriesId = seriesId->get<std::string>();
    c.occurrenceDate = date->get<std::string>();
    const auto& s = scope->get_ref<const std::string&>();
    if (s == "single")
        c.scope = RecurrenceScope::Single;
    else if (s == "future")
        c.scope = RecurrenceScope::Future;
    else if (s == "series")
        c.scope = RecurrenceScope::Series;
    else
        return std::unexpected("unknown scope: " + s);
    auto kind = change->find("kind");
    if (kind == change->end() || !kind->is_string())
        return std::unexpected("change needs a kind");
    if (*kind == "delete") {
        c.change.kind = RecurrenceChange::Kind::Delete;
    } else if (*kind == "save") {
        auto draft = change->find("draft");
        if (draft == change->end() || !domain::isValidEventDraft(*draft))
            return std::unexpected("save needs a valid draft");
        c.change.kind = RecurrenceChange::Kind::Save;
        c.change.draft = eventDraftFromJson(*draft);
    } else {
        return std::unexpected("unknown change kind");
    }
    return c;
}

} // namespace

// The variant's index selects the name, so this list must follow PlannerAction's order of
// alternatives. For example, FocusSave is index 8, which gives "focus.save". The static_assert
// catches a count mismatch but not a swapped order.
std::string_view actionType(const PlannerAction& a) {
    static constexpr std::string_view names[] = {
        "calendar.create", "calendar.update", "calendar.delete", "recurrence.apply",
        "focus.start",     "focus.end",       "focus.continue",  "focus.discard",
        "focus.save",      "focus.log",       "project.save",    "project.toggleArchive",
        "project.delete",  "priority.update", "profile.rename",  "calendar.display"};
    static_assert(std::size(names) == std::variant_size_v<PlannerAction>);
    return names[a.index()];
}

// Every branch returns either a copy of data unchanged, when the action cannot apply, or a changed
// copy. The input is never modified. All lambdas return AppData, so std::visit has one result
// type.
AppData applyPlannerAction(const AppData& data, const PlannerAction& act) {
    return std::visit(
        Overloaded{
            [&](const action::CalendarCreate& a) {
                // Create never overwrites: an event whose id already exists is refused here rather
                // than replaced.
                if (!storable(a.event) || !newIdUsable(data, a.event.id))
                    return data;
                AppData out = data;
                out.events.push_back(a.event);
                return out;
            },
            [&](const action::CalendarUpdate& a) {
                // Update replaces the event with the same id at its position. An unknown id is
                // ignored; it is not created.
                const auto i = data.events.indexOf(a.event.id);
                if (!i || !storable(a.event))
                    return data;
                AppData out = data;
                out.events.replace(*i, a.event);
                return out;
            },
            [&](const action::CalendarDelete& a) {
                const auto i = data.events.indexOf(a.eventId);
                // Deleting an id that is not present leaves the content unchanged.
                if (!i)
                    return data;
                AppData out = data;
                out.events.erase(*i);
                return out;
            },
            [&](const action::RecurrenceApply& a) {
                // Delete commands carry no draft and skip this check. For a save, the draft is
                // turned into an event with an empty id only to test its duration. The real id
                // comes from generatedId inside applyRecurrenceCommand.
                if (a.command.change.draft && !storable(eventFromDraft(*a.command.change.draft, "")))
                    return data;
                AppData out = data;
                out.events = applyRecurrenceCommand(data.events, a.command, a.generatedId);
                return out;
            },
            [&](const action::FocusStart& a) {
                // Any existing session, running or pending, blocks a new start. startedAt must
                // parse, but the session stores the string as sent. The projectId is stored
                // without checking that the project exists.
                if (data.focusSession || !domain::parseDateTime(a.startedAt))
                    return data;
                AppData out = data;
                out.focusSession = FocusSession{FocusStatus::Running, a.startedAt,  std::nullopt,
                                                a.projectId,          std::nullopt, Json::object()};
                return out;
            },
            [&](const action::FocusEnd& a) {
                // Only a running session can end. An end equal to the start is accepted, which is
                // what focusEndAction sends when the clock is behind. An end strictly before the
                // start is refused.
                if (!data.focusSession || data.focusSession->status != FocusStatus::Running)
                    return data;
                // A pending session ending before it started would make the document unreadable.
                const auto started = domain::parseDateTime(data.focusSession->startedAt);
                const auto ended = domain::parseDateTime(a.endedAt);
                if (!started || !ended || *ended < *started)
                    return data;
                AppData out = data;
                out.focusSession->status = FocusStatus::Pending;
                out.focusSession->endedAt = a.endedAt;
                // The title is stored as sent, untrimmed. It becomes the default title when the
                // confirmation opens.
                out.focusSession->title = a.title;
                return out;
            },
            [&](const action::FocusContinue&) {
                // Back to running with the same startedAt, so the running elapsed time (lastTick −
                // start) also counts the time the session spent pending.
                if (!data.focusSession || data.focusSession->status != FocusStatus::Pending)
                    return data;
                AppData out = data;
                out.focusSession->status = FocusStatus::Running;
                out.focusSession->endedAt.reset();
                return out;
            },
            [&](const action::FocusDiscard&) {
                // Only a pending session can be discarded, without any record. A running one has
                // to end first.
                if (!data.focusSession || data.focusSession->status != FocusStatus::Pending)
                    return data;
                AppData out = data;
                out.focusSession.reset();
                return out;
            },
            [&](const action::FocusSave& a) { return applySave(data, a); },
            [&](const action::FocusLog& a) {
                // Logging a past session needs no focus session and leaves any session alone. It
                // has the same checks as calendar.create, and the event is stored as sent, with
                // its type unchanged.
                if (!storable(a.event) || !newIdUsable(data, a.event.id))
                    return data;
                AppData out = data;
                out.events.push_back(a.event);
                return out;
            },
            [&](const action::ProjectSave& a) {
                // Upsert by id: a project with a matching id is replaced in place; otherwise the
                // project is appended.
                AppData out = data;
                auto it = std::find_if(out.projects.begin(), out.projects.end(),
                                       [&](const Project& p) { return p.id == a.project.id; });
                if (it != out.projects.end())
                    *it = a.project;
                else
                    out.projects.push_back(a.project);
                return out;
            },
            [&](const action::ProjectToggleArchive& a) {
                AppData out = data;
                auto it = std::find_if(out.projects.begin(), out.projects.end(),
                                       [&](const Project& p) { return p.id == a.projectId; });
                if (it == out.projects.end())
                    return data;
                // Each press flips the flag, so two presses restore the original state. An unknown
                // id returns the content unchanged.
                it->archived = !it->archived;
                return out;
            },
            [&](const action::ProjectDelete& a) { return applyProjectDelete(data, a.projectId); },
            [&](const action::PriorityUpdate& a) {
                // Keeps one priority per weekStart. Any priority with the same week is removed and
                // the new one appended, so an updated week moves to the end of the list.
                AppData out = data;
                std::erase_if(out.priorities,
                              [&](const WeeklyPriority& p) { return p.weekStart == a.priority.weekStart; });
                out.priorities.push_back(a.priority);
                return out;
            },
            [&](const action::ProfileRename& a) {
                AppData out = data;
                // The name is stored as sent, with no trimming and no check for blank.
                out.profileName = a.name;
                return out;
            },
            [&](const action::CalendarDisplaySet& a) {
                AppData out = data;
                out.calendarDisplay = a.calendarDisplay;
                return out;
            },
        },
        act);
}

// Each branch builds the payload fields, and "type" is added last. The optional projectId is
// written only when present, matching optStr, which reads an absent key as none.
Json toJson(const PlannerAction& act) {
    Json j = std::visit(
        Overloaded{
            [](const action::CalendarCreate& a) {
                return Json{{"event", domain::toJson(a.event)}};
            },
            [](const action::CalendarUpdate& a) {
                return Json{{"event", domain::toJson(a.event)}};
            },
            [](const action::CalendarDelete& a) {
                return Json{{"eventId", a.eventId}};
            },
            [](const action::RecurrenceApply& a) {
                return Json{{"command", recurrenceCommandToJson(a.command)}, {"generatedId", a.generatedId}};
            },
            [](const action::FocusStart& a) {
                Json p{{"startedAt", a.startedAt}};
                if (a.projectId)
                    p["projectId"] = *a.projectId;
                return p;
            },
            [](const action::FocusEnd& a) {
                return Json{{"endedAt", a.endedAt}, {"title", a.title}};
            },
            [](const action::FocusContinue&) { return Json::object(); },
            [](const action::FocusDiscard&) { return Json::object(); },
            [](const action::FocusSave& a) {
                Json p{{"eventId", a.eventId},
                       {"startedAt", a.startedAt},
                       {"endedAt", a.endedAt},
                       {"title", a.title},
                       {"note", a.note}};
                if (a.projectId)
                    p["projectId"] = *a.projectId;
                return p;
            },
            [](const action::FocusLog& a) {
                return Json{{"event", domain::toJson(a.event)}};
            },
            [](const action::ProjectSave& a) {
                return Json{{"project", domain::toJson(a.project)}};
            },
            [](const action::ProjectToggleArchive& a) {
                return Json{{"projectId", a.projectId}};
            },
            [](const action::ProjectDelete& a) {
                return Json{{"projectId", a.projectId}};
            },
            [](const action::PriorityUpdate& a) {
                return Json{{"priority", domain::toJson(a.priority)}};
            },
            [](const action::ProfileRename& a) {
                return Json{{"name", a.name}};
            },
            [](const action::CalendarDisplaySet& a) {
                return Json{{"calendarDisplay", domain::toJson(a.calendarDisplay)}};
            },
        },
        act);
    // Set after the payload, so it would override a payload key named "type"; none of the payloads
    // above has one.
    j["type"] = actionType(act);
    return j;
}

// Dispatches on the "type" string. Each branch reads only the fields its action needs, and extra
// keys are ignored. Failures come back as "<type> needs ...", or as the recurrence command's own
// reason.
std::expected<PlannerAction, std::string> plannerActionFromJson(const Json& j) {
    using Result = std::expected<PlannerAction, std::string>;
    if (!j.is_object())
        return std::unexpected("action is not an object");
    auto typeIt = j.find("type");
    if (typeIt == j.end() || !typeIt->is_string())
        return std::unexpected("action has no type");
    const std::string& type = typeIt->get_ref<const std::string&>();

    // An absent key and a non-string value both give none.
    auto str = [&](const char* key) -> std::optional<std::string> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string())
            return std::nullopt;
        return it->get<std::string>();
    };
    // Absent is none; present must be a string.
    auto optStr = [&](const char* key, std::optional<std::string>& out) {
        // Returns false only for a present non-string value. For example, "projectId": null fails
        // the action, because null is not a string.
        auto it = j.find(key);
        if (it == j.end())
            return true;
        if (!it->is_string())
            return false;
        out = it->get<std::string>();
        return true;
    };
    auto missing = [&](const char* what) { return Result(std::unexpected(type + " needs " + what)); };
    // The event must pass isValidCalendarEvent before it is converted; otherwise the result is
    // none.
    auto event = [&]() -> std::optional<CalendarEvent> {
        auto it = j.find("event");
        if (it == j.end() || !domain::isValidCalendarEvent(*it))
            return std::nullopt;
        return domain::calendarEventFromJson(*it);
    };

    // These three types all carry one full event, so they share the validation and differ only in
    // which action they build.
    if (type == "calendar.create" || type == "calendar.update" || type == "focus.log") {
        auto e = event();
        if (!e)
            return missing("a valid event");
        if (type == "calendar.create")
            return action::CalendarCreate{std::move(*e)};
        if (type == "calendar.update")
            return action::CalendarUpdate{std::move(*e)};
        return action::FocusLog{std::move(*e)};
    }
    if (type == "calendar.delete") {
        auto id = str("eventId");
        if (!id)
            return missing("eventId");
        return action::CalendarDelete{std::move(*id)};
    }
    if (type == "recurrence.apply") {
        auto it = j.find("command");
        auto id = str("generatedId");
        // Both the command and generatedId must be present before the command itself is parsed.
        if (it == j.end() || !id)
            return missing("command and generatedId");
        auto command = recurrenceCommandFromJson(*it);
        // A malformed command passes its own reason through instead of the generic "needs" text.
        if (!command)
            return std::unexpected(command.error());
        return action::RecurrenceApply{std::move(*command), std::move(*id)};
    }
    if (type == "focus.start") {
        action::FocusStart a;
        auto at = str("startedAt");
        if (!at || !optStr("projectId", a.projectId))
            return missing("startedAt");
        a.startedAt = std::move(*at);
        return a;
    }
    if (type == "focus.end") {
        auto at = str("endedAt");
        auto title = str("title");
        if (!at || !title)
            return missing("endedAt and title");
        return action::FocusEnd{std::move(*at), std::move(*title)};
    }
    if (type == "focus.continue")
        return action::FocusContinue{};
    if (type == "focus.discard")
        return action::FocusDiscard{};
    if (type == "focus.save") {
        action::FocusSave a;
        auto id = str("eventId");
        auto started = str("startedAt");
        auto ended = str("endedAt");
        auto title = str("title");
        auto note = str("note");
        // The note is required but may be an empty string. A non-string projectId also fails this
        // branch.
        if (!id || !started || !ended || !title || !note || !optStr("projectId", a.projectId))
            return missing("eventId, startedAt, endedAt, title and note");
        a.eventId = std::move(*id);
        a.startedAt = std::move(*started);
        a.endedAt = std::move(*ended);
        a.title = std::move(*title);
        a.note = std::move(*note);
        return a;
    }
    if (type == "project.save") {
        auto it = j.find("project");
        if (it == j.end() || !domain::isValidProject(*it))
            return missing("a valid project");
        return action::ProjectSave{domain::projectFromJson(*it)};
    }
    // Both types carry only a projectId. Whether that project exists is checked when the action is
    // applied, not here.
    if (type == "project.toggleArchive" || type == "project.delete") {
        auto id = str("projectId");
        if (!id)
            return missing("projectId");
        if (type == "project.delete")
            return action::ProjectDelete{std::move(*id)};
        return action::ProjectToggleArchive{std::move(*id)};
    }
    if (type == "priority.update") {
        auto it = j.find("priority");
        if (it == j.end() || !domain::isValidWeeklyPriority(*it))
            return missing("a valid priority");
        return action::PriorityUpdate{domain::weeklyPriorityFromJson(*it)};
    }
    if (type == "profile.rename") {
        auto name = str("name");
        if (!name)
            return missing("name");
        return action::ProfileRename{std::move(*name)};
    }
    if (type == "calendar.display") {
        auto it = j.find("calendarDisplay");
        if (it == j.end() || !domain::isValidCalendarDisplay(*it))
            return missing("a valid calendarDisplay");
        return action::CalendarDisplaySet{domain::calendarDisplayFromJson(*it)};
    }
    // Type strings are matched exactly, so a known name with different case ends up here.
    return std::unexpected("unknown action type: " + type);
}

} // namespace calmora::domain
