// JSON conversion of the document records (see document_model.h).
#include "domain/document/document_model.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace calmora::domain {
namespace {

template <class E, std::size_t N> struct Names {
    std::array<std::pair<E, std::string_view>, N> items;

    std::string_view name(E v) const {
        for (const auto& [e, n] : items)
            if (e == v)
                return n;
        return {};
    }
    std::optional<E> parse(std::string_view s) const {
        for (const auto& [e, n] : items)
            if (n == s)
                return e;
        return std::nullopt;
    }
};

constexpr Names<EventType, 4> kEventTypes{{{{EventType::Rest, "rest"},
                                            {EventType::Health, "health"},
                                            {EventType::Life, "life"},
                                            {EventType::Focus, "focus"}}}};
constexpr Names<Frequency, 3> kFrequencies{
    {{{Frequency::Daily, "daily"}, {Frequency::Weekly, "weekly"}, {Frequency::Monthly, "monthly"}}}};
constexpr Names<FocusStatus, 2> kFocusStatuses{
    {{{FocusStatus::Running, "running"}, {FocusStatus::Pending, "pending"}}}};
constexpr Names<DocumentType, 2> kDocumentTypes{
    {{{DocumentType::Primary, "primary"}, {DocumentType::Backup, "backup"}}}};
constexpr Names<LanguagePreference, 3> kLanguages{{{{LanguagePreference::System, "system"},
                                                    {LanguagePreference::ZhCN, "zh-CN"},
                                                    {LanguagePreference::En, "en"}}}};
constexpr Names<TaskStatus, 4> kTaskStatuses{{{{TaskStatus::NotStarted, "not_started"},
                                               {TaskStatus::InProgress, "in_progress"},
                                               {TaskStatus::Completed, "completed"},
                                               {TaskStatus::Skipped, "skipped"}}}};

Json extraOf(const Json& j, std::initializer_list<std::string_view> known) {
    Json extra = Json::object();
    for (const auto& [key, value] : j.items()) {
        bool isKnown = false;
        for (auto k : known)
            if (k == key) {
                isKnown = true;
                break;
            }
        if (!isKnown)
            extra[key] = value;
    }
    return extra;
}

// Known members are written over the unknown ones, so a stale copy in `extra` never wins.
Json startWith(const Json& extra) {
    return extra.is_object() ? extra : Json::object();
}

std::optional<std::string> optString(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end())
        return std::nullopt;
    return it->get<std::string>();
}

// An absent optional is also removed from what came from `extra`, so it is never written.
template <class T> void putOpt(Json& j, const char* key, const std::optional<T>& v) {
    if (v)
        j[key] = *v;
    else
        j.erase(key);
}

} // namespace

std::string_view toString(EventType v) {
    return kEventTypes.name(v);
}
std::string_view toString(Frequency v) {
    return kFrequencies.name(v);
}
std::string_view toString(FocusStatus v) {
    return kFocusStatuses.name(v);
}
std::string_view toString(DocumentType v) {
    return kDocumentTypes.name(v);
}
std::string_view toString(LanguagePreference v) {
    return kLanguages.name(v);
}
std::string_view toString(TaskStatus v) {
    return kTaskStatuses.name(v);
}
std::optional<EventType> parseEventType(std::string_view s) {
    return kEventTypes.parse(s);
}
std::optional<Frequency> parseFrequency(std::string_view s) {
    return kFrequencies.parse(s);
}
std::optional<FocusStatus> parseFocusStatus(std::string_view s) {
    return kFocusStatuses.parse(s);
}
std::optional<DocumentType> parseDocumentType(std::string_view s) {
    return kDocumentTypes.parse(s);
}
std::optional<LanguagePreference> parseLanguagePreference(std::string_view s) {
    return kLanguages.parse(s);
}
std::optional<TaskStatus> parseTaskStatus(std::string_view s) {
    return kTaskStatuses.parse(s);
}

Json numberToJson(double d) {
    constexpr double kExact = 9007199254740992.0; // 2^53: every integer below is exact in a double
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < kExact)
        return Json(static_cast<std::int64_t>(d));
    return Json(d);
}

EventList::EventList(std::initializer_list<CalendarEvent> events) {
    reserve(events.size());
    for (const auto& e : events)
        push_back(e);
}

EventList::EventList(std::vector<CalendarEvent> events) {
    reserve(events.size());
    for (auto& e : events)
        push_back(std::move(e));
}

const EventList::Items& EventList::items() const {
    static const Items none;
    return items_ ? *items_ : none;
}

EventList::Items& EventList::own() {
    // A list that alone owns its entries may change them in place: no copy, on any thread, can see them.
    if (!items_)
        items_ = std::make_shared<Items>();
    else if (items_.use_count() > 1)
        items_ = std::make_shared<Items>(*items_);
    return *items_;
}

std::optional<std::size_t> EventList::indexOf(std::string_view id) const {
    const Items& list = items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id)
            return i;
    return std::nullopt;
}

bool operator==(const EventList& a, const EventList& b) {
    if (a.items_ == b.items_)
        return true;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a.ptr(i) != b.ptr(i) && !(a[i] == b[i]))
            return false;
    return true;
}

// ---- writers ----

Json toJson(const Recurrence& v) {
    Json j = startWith(v.extra);
    j["frequency"] = toString(v.frequency);
    putOpt(j, "monthEndFallback", v.monthEndFallback);
    putOpt(j, "excludedDates", v.excludedDates);
    putOpt(j, "endsBefore", v.endsBefore);
    return j;
}

Json toJson(const EventContent& v) {
    Json j = startWith(v.extra);
    j["date"] = v.date;
    j["start"] = v.start;
    j["duration"] = numberToJson(v.duration);
    j["title"] = v.title;
    j["type"] = toString(v.type);
    j["note"] = v.note;
    putOpt(j, "projectId", v.projectId);
    if (v.recurrence)
        j["recurrence"] = toJson(*v.recurrence);
    else
        j.erase("recurrence");
    putOpt(j, "recurrenceSourceId", v.recurrenceSourceId);
    putOpt(j, "recurrenceOriginalDate", v.recurrenceOriginalDate);
    return j;
}

Json toJson(const CalendarEvent& v) {
    Json j = toJson(static_cast<const EventContent&>(v));
    j["id"] = v.id;
    return j;
}

Json toJson(const Project& v) {
    Json j = startWith(v.extra);
    j["id"] = v.id;
    j["name"] = v.name;
    j["description"] = v.description;
    j["color"] = v.color;
    j["archived"] = v.archived;
    j["createdAt"] = v.createdAt;
    return j;
}

Json toJson(const WeeklyPriority& v) {
    Json j = startWith(v.extra);
    j["weekStart"] = v.weekStart;
    j["title"] = v.title;
    j["completed"] = v.completed;
    putOpt(j, "projectId", v.projectId);
    return j;
}

Json toJson(const FocusSession& v) {
    Json j = startWith(v.extra);
    j["status"] = toString(v.status);
    j["startedAt"] = v.startedAt;
    putOpt(j, "endedAt", v.endedAt);
    putOpt(j, "projectId", v.projectId);
    putOpt(j, "title", v.title);
    return j;
}

Json toJson(const CalendarDisplay& v) {
    Json j = startWith(v.extra);
    j["start"] = v.start;
    j["end"] = v.end;
    return j;
}

Json toJson(const AppData& v) {
    Json j = startWith(v.extra);
    Json events = Json::array();
    for (const auto& e : v.events)
        events.push_back(toJson(e));
    Json projects = Json::array();
    for (const auto& p : v.projects)
        projects.push_back(toJson(p));
    Json priorities = Json::array();
    for (const auto& p : v.priorities)
        priorities.push_back(toJson(p));
    j["events"] = std::move(events);
    j["projects"] = std::move(projects);
    j["priorities"] = std::move(priorities);
    j["profileName"] = v.profileName;
    j["calendarDisplay"] = toJson(v.calendarDisplay);
    if (v.focusSession)
        j["focusSession"] = toJson(*v.focusSession);
    else
        j.erase("focusSession");
    return j;
}

Json toJson(const GuideRun& v) {
    Json j = startWith(v.extra);
    j["version"] = numberToJson(v.version);
    j["welcomed"] = v.welcomed;
    j["exited"] = v.exited;
    Json statuses = Json::object();
    for (const auto& [task, status] : v.taskStatuses)
        statuses[task] = toString(status);
    j["taskStatuses"] = std::move(statuses);
    putOpt(j, "activeTaskId", v.activeTaskId);
    if (v.activeStepIndex)
        j["activeStepIndex"] = numberToJson(*v.activeStepIndex);
    else
        j.erase("activeStepIndex");
    return j;
}

Json toJson(const GuideState& v) {
    Json j = startWith(v.extra);
    Json runs = Json::object();
    for (const auto& [id, run] : v.runs)
        runs[id] = toJson(run);
    j["runs"] = std::move(runs);
    j["dismissedInvites"] = v.dismissedInvites;
    return j;
}

Json toJson(const CompleteData& v) {
    Json j = startWith(v.extra);
    j["appData"] = toJson(v.appData);
    j["guideState"] = toJson(v.guideState);
    j["languagePreference"] = toString(v.languagePreference);
    return j;
}

Json toJson(const DocumentEnvelope& v) {
    Json j = startWith(v.extra);
    j["formatVersion"] = numberToJson(v.formatVersion);
    j["appVersion"] = v.appVersion;
    j["documentType"] = toString(v.documentType);
    j["savedAt"] = v.savedAt;
    j["revision"] = v.revision;
    j["data"] = toJson(v.data);
    return j;
}

Json toJson(const BackupSummary& v) {
    return Json{{"appVersion", v.appVersion},
                {"savedAt", v.savedAt},
                {"events", v.events},
                {"projects", v.projects},
                {"priorities", v.priorities}};
}

// ---- readers ----

Recurrence recurrenceFromJson(const Json& j) {
    Recurrence v;
    v.frequency = *parseFrequency(j.at("frequency").get<std::string>());
    if (auto it = j.find("monthEndFallback"); it != j.end())
        v.monthEndFallback = it->get<bool>();
    if (auto it = j.find("excludedDates"); it != j.end())
        v.excludedDates = it->get<std::vector<std::string>>();
    v.endsBefore = optString(j, "endsBefore");
    v.extra = extraOf(j, {"frequency", "monthEndFallback", "excludedDates", "endsBefore"});
    return v;
}

EventContent eventContentFromJson(const Json& j) {
    EventContent v;
    v.date = j.at("date").get<std::string>();
    v.start = j.at("start").get<std::string>();
    v.duration = j.at("duration").get<double>();
    v.title = j.at("title").get<std::string>();
    v.type = *parseEventType(j.at("type").get<std::string>());
    v.note = j.at("note").get<std::string>();
    v.projectId = optString(j, "projectId");
    if (auto it = j.find("recurrence"); it != j.end())
        v.recurrence = recurrenceFromJson(*it);
    v.recurrenceSourceId = optString(j, "recurrenceSourceId");
    v.recurrenceOriginalDate = optString(j, "recurrenceOriginalDate");
    v.extra = extraOf(j, {"id", "date", "start", "duration", "title", "type", "note", "projectId",
                          "recurrence", "recurrenceSourceId", "recurrenceOriginalDate"});
    return v;
}

CalendarEvent calendarEventFromJson(const Json& j) {
    CalendarEvent v{eventContentFromJson(j)};
    v.id = j.at("id").get<std::string>();
    return v;
}

Project projectFromJson(const Json& j) {
    Project v;
    v.id = j.at("id").get<std::string>();
    v.name = j.at("name").get<std::string>();
    v.description = j.at("description").get<std::string>();
    v.color = j.at("color").get<std::string>();
    v.archived = j.at("archived").get<bool>();
    v.createdAt = j.at("createdAt").get<std::string>();
    v.extra = extraOf(j, {"id", "name", "description", "color", "archived", "createdAt"});
    return v;
}

WeeklyPriority weeklyPriorityFromJson(const Json& j) {
    WeeklyPriority v;
    v.weekStart = j.at("weekStart").get<std::string>();
    v.title = j.at("title").get<std::string>();
    v.completed = j.at("completed").get<bool>();
    v.projectId = optString(j, "projectId");
    v.extra = extraOf(j, {"weekStart", "title", "completed", "projectId"});
    return v;
}

FocusSession focusSessionFromJson(const Json& j) {
    FocusSession v;
    v.status = *parseFocusStatus(j.at("status").get<std::string>());
    v.startedAt = j.at("startedAt").get<std::string>();
    v.endedAt = optString(j, "endedAt");
    v.projectId = optString(j, "projectId");
    v.title = optString(j, "title");
    v.extra = extraOf(j, {"status", "startedAt", "endedAt", "projectId", "title"});
    return v;
}

CalendarDisplay calendarDisplayFromJson(const Json& j) {
    CalendarDisplay v;
    v.start = j.at("start").get<std::string>();
    v.end = j.at("end").get<std::string>();
    v.extra = extraOf(j, {"start", "end"});
    return v;
}

AppData appDataFromJson(const Json& j) {
    AppData v;
    const auto& events = j.at("events");
    v.events.reserve(events.size());
    for (const auto& e : events)
        v.events.push_back(calendarEventFromJson(e));
    for (const auto& p : j.at("projects"))
        v.projects.push_back(projectFromJson(p));
    for (const auto& p : j.at("priorities"))
        v.priorities.push_back(weeklyPriorityFromJson(p));
    v.profileName = j.at("profileName").get<std::string>();
    v.calendarDisplay = calendarDisplayFromJson(j.at("calendarDisplay"));
    if (auto it = j.find("focusSession"); it != j.end())
        v.focusSession = focusSessionFromJson(*it);
    v.extra =
        extraOf(j, {"events", "projects", "priorities", "profileName", "calendarDisplay", "focusSession"});
    return v;
}

GuideRun guideRunFromJson(const Json& j) {
    GuideRun v;
    v.version = j.at("version").get<double>();
    v.welcomed = j.at("welcomed").get<bool>();
    v.exited = j.at("exited").get<bool>();
    for (const auto& [task, status] : j.at("taskStatuses").items())
        v.taskStatuses[task] = *parseTaskStatus(status.get<std::string>());
    v.activeTaskId = optString(j, "activeTaskId");
    if (auto it = j.find("activeStepIndex"); it != j.end())
        v.activeStepIndex = it->get<double>();
    v.extra =
        extraOf(j, {"version", "welcomed", "exited", "taskStatuses", "activeTaskId", "activeStepIndex"});
    return v;
}

GuideState guideStateFromJson(const Json& j) {
    GuideState v;
    for (const auto& [id, run] : j.at("runs").items())
        v.runs[id] = guideRunFromJson(run);
    v.dismissedInvites = j.at("dismissedInvites").get<std::vector<std::string>>();
    v.extra = extraOf(j, {"runs", "dismissedInvites"});
    return v;
}

CompleteData completeDataFromJson(const Json& j) {
    CompleteData v;
    v.appData = appDataFromJson(j.at("appData"));
    v.guideState = guideStateFromJson(j.at("guideState"));
    v.languagePreference = *parseLanguagePreference(j.at("languagePreference").get<std::string>());
    v.extra = extraOf(j, {"appData", "guideState", "languagePreference"});
    return v;
}

DocumentEnvelope envelopeFromJson(const Json& j) {
    DocumentEnvelope v;
    v.formatVersion = j.at("formatVersion").get<double>();
    v.appVersion = j.at("appVersion").get<std::string>();
    v.documentType = *parseDocumentType(j.at("documentType").get<std::string>());
    v.savedAt = j.at("savedAt").get<std::string>();
    v.revision = j.at("revision").get<std::string>();
    v.data = completeDataFromJson(j.at("data"));
    v.extra = extraOf(j, {"formatVersion", "appVersion", "documentType", "savedAt", "revision", "data"});
    return v;
}

} // namespace calmora::domain
