// JSON conversion of the document records (see document_model.h).
#include "domain/document/document_model.h"

#include "domain/document/document_reading.h"

#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace calmora::domain {
namespace {

// A fixed table of enum values and their JSON spellings, searched front to back in both
// directions. The tables below hold two to four entries, so a linear scan costs no more than a map
// would.
template <class E, std::size_t N> struct Names {
    std::array<std::pair<E, std::string_view>, N> items;

    // Returns the spelling paired with v. The view points into a string literal, so it stays valid
    // for the whole program.
    std::string_view name(E v) const {
        for (const auto& [e, n] : items)
            if (e == v)
                return n;
        // A value that is not in the table, such as an integer cast to the enum outside its range,
        // gives an empty view.
        return {};
    }
    // Every event's type is parsed on a load: the length and the first letter settle most names without
    // a call to compare them.
    std::optional<E> parse(std::string_view s) const {
        // Worked example with kEventTypes and s = "life": "rest" has the same length but 'r'
        // differs from 'l', "health" is skipped on length, and "life" then matches. The size test
        // comes first, so s[0] is only read when s is as long as a name, and no name in these
        // tables is empty.
        for (const auto& [e, n] : items)
            if (n.size() == s.size() && n[0] == s[0] && n == s)
                return e;
        // The match is exact and case sensitive, so "Rest" or " rest" finds nothing.
        return std::nullopt;
    }
};

// These strings are both what the writers emit and what the readers accept, so changing one
// changes the stored format.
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
// The task statuses are spelled with underscores, unlike the camelCase member names around them.
constexpr Names<TaskStatus, 4> kTaskStatuses{{{{TaskStatus::NotStarted, "not_started"},
                                               {TaskStatus::InProgress, "in_progress"},
                                               {TaskStatus::Completed, "completed"},
                                               {TaskStatus::Skipped, "skipped"}}}};

// Known members are written over the unknown ones, so a stale copy in `extra` never wins.
Json startWith(const UnknownMembers& extra) {
    // The result is an object in both cases, so the writers' j[key] and putOpt's erase(key) always
    // act on an object, and a record with no unknown members needs no copy.
    return extra.empty() ? Json::object() : extra.json();
}

// An absent optional is also removed from what came from `extra`, so it is never written.
template <class T> void putOpt(Json& j, const char* key, const std::optional<T>& v) {
    if (v)
        j[key] = *v;
    else
        j.erase(key);
}

} // namespace

// Each toString forwards to its table. The caller gets an empty view for a value that is not
// listed.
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
// Each parse function returns nullopt for a spelling that is not in its table. The readers below
// dereference the result, relying on the record rules having already admitted the value.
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

// Integral doubles become int64 JSON numbers and everything else stays a double, so a whole-number
// value round-trips without gaining ".0".
Json numberToJson(double d) {
    constexpr double kExact = 9007199254740992.0; // 2^53: every integer below is exact in a double
    // Worked values: 45.0 becomes the integer 45; 45.5 fails the trunc test and stays a double;
    // NaN and infinity fail isfinite; 2^53 itself fails the bound, which also keeps the cast
    // inside int64's range. -0.0 passes every test and is written as 0.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < kExact)
        return Json(static_cast<std::int64_t>(d));
    return Json(d);
}

// Each event is copied into its own shared, immutable record.
EventList::EventList(std::initializer_list<CalendarEvent> events) {
    // reserve goes through own(), so the items vector is allocated here, even for an empty list.
    reserve(events.size());
    for (const auto& e : events)
        push_back(e);
}

// The vector is taken by value, so its events are moved into their records rather than copied
// again.
EventList::EventList(std::vector<CalendarEvent> events) {
    reserve(events.size());
    for (auto& e : events)
        push_back(std::move(e));
}

// Events are packed into blocks of about 64 KiB. Each entry in the list is an aliasing pointer
// that shares its block's reference count and points at one event inside the block.
CalendarEvent& EventListBuilder::add() {
    // A block never grows past its first capacity, so the events in it never move.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    // For example, an event of 512 bytes would give 128 events per block.
    constexpr std::size_t kPerBlock = kBlockBytes / sizeof(CalendarEvent);
    // A new block is started only when the current one is full. Because of this, emplace_back
    // never reallocates, and the references already handed out stay valid.
    if (!block_ || block_->size() == block_->capacity()) {
        // Replacing block_ does not free the previous block: the list's entries still hold its
        // count.
        block_ = std::make_shared<std::vector<CalendarEvent>>();
        block_->reserve(kPerBlock);
    }
    CalendarEvent& event = block_->emplace_back();
    // This list is freshly built, so own() finds it unshared and appends in place.
    list_.push_back(EventList::Ptr(block_, &event));
    return event;
}

// A new or moved-from list has no items_. It reads as this shared empty vector instead of
// allocating one.
const EventList::Items& EventList::items() const {
    static const Items none;
    return items_ ? *items_ : none;
}

// Copy-on-write: a shared vector is copied before the change. The copy duplicates only the
// pointers, and the events themselves stay shared because they are const.
EventList::Items& EventList::own() {
    // A list that alone owns its entries may change them in place: no copy, on any thread, can see them.
    if (!items_)
        items_ = std::make_shared<Items>();
    else if (items_.use_count() > 1)
        items_ = std::make_shared<Items>(*items_);
    // The reference is only valid until the next call that changes this list.
    return *items_;
}

// A linear scan. If several events share an id, the lowest index wins, and an unknown id gives
// nullopt.
std::optional<std::size_t> EventList::indexOf(std::string_view id) const {
    const Items& list = items();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id)
            return i;
    return std::nullopt;
}

// Two lists that share one vector are equal without looking at their events.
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
    // Every writer starts from the unknown members and then sets the known ones, so a known key
    // always carries the record's own value.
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
    // Duration goes through numberToJson, so 45 minutes is written as 45, not 45.0.
    j["duration"] = numberToJson(v.duration);
    j["title"] = v.title;
    j["type"] = toString(v.type);
    j["note"] = v.note;
    putOpt(j, "projectId", v.projectId);
    // An absent recurrence is also erased, just as putOpt does for plain optionals.
    if (v.recurrence)
        j["recurrence"] = toJson(*v.recurrence);
    else
        j.erase("recurrence");
    putOpt(j, "recurrenceSourceId", v.recurrenceSourceId);
    putOpt(j, "recurrenceOriginalDate", v.recurrenceOriginalDate);
    return j;
}

Json toJson(const CalendarEvent& v) {
    // The content is written first and "id" is added afterwards, so a CalendarEvent's JSON is the
    // draft's JSON plus its id.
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

// Each of the three arrays is built in full and then moved into place, which replaces any member
// of the same name that came from extra.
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
    // A missing focus session is left out of the output rather than written as null.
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
    // std::map iterates in ascending key order, so the statuses object is written sorted by task
    // id.
    for (const auto& [task, status] : v.taskStatuses)
        statuses[task] = toString(status);
    j["taskStatuses"] = std::move(statuses);
    putOpt(j, "activeTaskId", v.activeTaskId);
    // The step index is optional and, when present, written as an integer if it is whole.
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
    // The vector converts to a JSON array of strings, and an empty vector is written as [].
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
    // formatVersion is a double in the record but is written as an integer when it is whole, e.g.
    // 1.
    j["formatVersion"] = numberToJson(v.formatVersion);
    j["appVersion"] = v.appVersion;
    j["documentType"] = toString(v.documentType);
    j["savedAt"] = v.savedAt;
    j["revision"] = v.revision;
    j["data"] = toJson(v.data);
    return j;
}

Json toJson(const BackupSummary& v) {
    // Has no extra: the summary always holds exactly these five members, and the counts are
    // written as unsigned integers.
    return Json{{"appVersion", v.appVersion},
                {"savedAt", v.savedAt},
                {"events", v.events},
                {"projects", v.projects},
                {"priorities", v.priorities}};
}

namespace {

// ---- readers ----
//
// One reader per record serves every JSON view (json_view.h): a nlohmann value the caller keeps (copied
// from) or gives up (its strings and unknown members change owner instead of being copied), and
// simdjson's parse of a file. Each reader walks its object's members once, taking the known ones and
// keeping the rest in `extra`.

template <class V> std::vector<std::string> texts(V v) {
    // Collects an array of strings. takeString moves each one out of a view that gives up its
    // value, and copies from the others.
    std::vector<std::string> out;
    out.reserve(v.size());
    v.items([&](V item) {
        out.push_back(item.takeString());
        return true;
    });
    return out;
}

// Calls `take(name, value)` for every member; members it does not take (returns false for) go to the
// record's `extra` (a new record's, empty), in order, so they are appended without a search.
template <class V, class Take> void readMembers(V j, UnknownMembers& extra, Take&& take) {
    // Members are visited in document order. Each one the callback declines is appended to extra
    // together with its value.
    j.members([&](std::string_view name, V value) {
        if (!take(name, value))
            extra.append(name, value.takeJson());
        return true;
    });
}

} // namespace

// A member that is absent leaves its default: Daily for frequency and empty optionals for the
// rest.
template <class V> Recurrence readRecurrence(V j) {
    Recurrence v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "frequency"))
            v.frequency = *parseFrequency(value.string());
        else if (named(name, "monthEndFallback"))
            v.monthEndFallback = value.boolean();
        else if (named(name, "excludedDates"))
            v.excludedDates = texts(value);
        else if (named(name, "endsBefore"))
            v.endsBefore = value.takeString();
        else
            return false;
        return true;
    });
    return v;
}

namespace {

// A project with missing members keeps empty strings and archived = false.
template <class V> Project readProject(V j) {
    Project v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "id"))
            v.id = value.takeString();
        else if (named(name, "name"))
            v.name = value.takeString();
        else if (named(name, "description"))
            v.description = value.takeString();
        else if (named(name, "color"))
            v.color = value.takeString();
        else if (named(name, "archived"))
            v.archived = value.boolean();
        else if (named(name, "createdAt"))
            v.createdAt = value.takeString();
        else
            return false;
        return true;
    });
    return v;
}

template <class V> WeeklyPriority readWeeklyPriority(V j) {
    WeeklyPriority v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "weekStart"))
            v.weekStart = value.takeString();
        else if (named(name, "title"))
            v.title = value.takeString();
        else if (named(name, "completed"))
            v.completed = value.boolean();
        else if (named(name, "projectId"))
            v.projectId = value.takeString();
        else
            return false;
        return true;
    });
    return v;
}

template <class V> FocusSession readFocusSession(V j) {
    FocusSession v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "status"))
            v.status = *parseFocusStatus(value.string());
        else if (named(name, "startedAt"))
            v.startedAt = value.takeString();
        else if (named(name, "endedAt"))
            v.endedAt = value.takeString();
        else if (named(name, "projectId"))
            v.projectId = value.takeString();
        else if (named(name, "title"))
            v.title = value.takeString();
        else
            return false;
        return true;
    });
    return v;
}

template <class V> CalendarDisplay readCalendarDisplay(V j) {
    CalendarDisplay v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "start"))
            v.start = value.takeString();
        else if (named(name, "end"))
            v.end = value.takeString();
        else
            return false;
        return true;
    });
    return v;
}

// The events are read by the walk that checks them (document_rules.cpp): here, unless `events` holds them
// read already.
template <class V> AppData readAppData(V j, EventList* events = nullptr) {
    // When the caller passes events, this walk does not read the events member again but moves the
    // list it was given into the record. That leaves the caller's list empty, since a moved-from
    // EventList holds no items.
    AppData v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "events")) {
            if (events)
                v.events = std::move(*events);
            else
                readEvents(value, v.events);
        } else if (named(name, "projects")) {
            // reserve uses the array's length, so the push_backs below never reallocate.
            v.projects.reserve(value.size());
            value.items([&](V p) {
                v.projects.push_back(readProject(p));
                return true;
            });
        } else if (named(name, "priorities")) {
            v.priorities.reserve(value.size());
            value.items([&](V p) {
                v.priorities.push_back(readWeeklyPriority(p));
                return true;
            });
        } else if (named(name, "profileName"))
            v.profileName = value.takeString();
        else if (named(name, "calendarDisplay"))
            v.calendarDisplay = readCalendarDisplay(value);
        else if (named(name, "focusSession"))
            v.focusSession = readFocusSession(value);
        else
            return false;
        return true;
    });
    return v;
}

template <class V> GuideRun readGuideRun(V j) {
    GuideRun v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        // version is kept as a double, as read from the JSON number.
        if (named(name, "version"))
            v.version = value.number();
        else if (named(name, "welcomed"))
            v.welcomed = value.boolean();
        else if (named(name, "exited"))
            v.exited = value.boolean();
        else if (named(name, "taskStatuses")) {
            value.members([&](std::string_view task, V status) {
                // The hint at end() makes insertion cheap when the names arrive in sorted order. A
                // repeated task name is not inserted again, so the first occurrence wins.
                v.taskStatuses.emplace_hint(v.taskStatuses.end(), task, *parseTaskStatus(status.string()));
                return true;
            });
        } else if (named(name, "activeTaskId"))
            v.activeTaskId = value.takeString();
        else if (named(name, "activeStepIndex"))
            v.activeStepIndex = value.number();
        else
            return false;
        return true;
    });
    return v;
}

template <class V> GuideState readGuideState(V j) {
    GuideState v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "runs")) {
            value.members([&](std::string_view id, V run) {
                // Runs keyed by id, inserted as in taskStatuses: cheap for sorted ids, with the
                // first of any duplicate id kept.
                v.runs.emplace_hint(v.runs.end(), id, readGuideRun(run));
                return true;
            });
        } else if (named(name, "dismissedInvites"))
            v.dismissedInvites = texts(value);
        else
            return false;
        return true;
    });
    return v;
}

// The events pointer is only passed through to readAppData.
template <class V> CompleteData readCompleteData(V j, EventList* events = nullptr) {
    CompleteData v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "appData"))
            v.appData = readAppData(value, events);
        else if (named(name, "guideState"))
            v.guideState = readGuideState(value);
        else if (named(name, "languagePreference"))
            v.languagePreference = *parseLanguagePreference(value.string());
        else
            return false;
        return true;
    });
    return v;
}

using Const = NlohmannView<const Json>;

} // namespace

// The outermost reader. Its events pointer travels through readCompleteData down to readAppData.
template <class V> DocumentEnvelope readEnvelope(V j, EventList* events) {
    DocumentEnvelope v;
    readMembers(j, v.extra, [&](std::string_view name, V value) {
        if (named(name, "formatVersion"))
            v.formatVersion = value.number();
        else if (named(name, "appVersion"))
            v.appVersion = value.takeString();
        else if (named(name, "documentType"))
            v.documentType = *parseDocumentType(value.string());
        else if (named(name, "savedAt"))
            v.savedAt = value.takeString();
        else if (named(name, "revision"))
            v.revision = value.takeString();
        else if (named(name, "data"))
            v.data = readCompleteData(value, events);
        else
            return false;
        return true;
    });
    return v;
}

CALMORA_FOR_EACH_JSON_VIEW(CALMORA_INSTANTIATE_READERS)

Recurrence recurrenceFromJson(const Json& j) {
    // A Const view reads without changing j, so every string is copied.
    return readRecurrence(Const(j));
}
EventContent eventContentFromJson(const Json& j) {
    EventContent v;
    // No id target is given, which matches the rule that an event's content ignores its "id"
    // member.
    eventFields(Const(j), false, &v, nullptr);
    return v;
}
CalendarEvent calendarEventFromJson(const Json& j) {
    CalendarEvent v;
    // The same object is both the content target and the owner of the id target, so one walk fills
    // the whole event.
    eventFields(Const(j), true, &v, &v.id);
    return v;
}
Project projectFromJson(const Json& j) {
    return readProject(Const(j));
}
WeeklyPriority weeklyPriorityFromJson(const Json& j) {
    return readWeeklyPriority(Const(j));
}
FocusSession focusSessionFromJson(const Json& j) {
    return readFocusSession(Const(j));
}
CalendarDisplay calendarDisplayFromJson(const Json& j) {
    return readCalendarDisplay(Const(j));
}
AppData appDataFromJson(const Json& j) {
    // Called without an events list, so the events member is read by this walk itself.
    return readAppData(Const(j));
}
GuideRun guideRunFromJson(const Json& j) {
    return readGuideRun(Const(j));
}
GuideState guideStateFromJson(const Json& j) {
    return readGuideState(Const(j));
}
CompleteData completeDataFromJson(const Json& j) {
    return readCompleteData(Const(j));
}
DocumentEnvelope envelopeFromJson(const Json& j) {
    // j is left unchanged; strings and unknown members are copied out of it.
    return readEnvelope(Const(j));
}
DocumentEnvelope envelopeFromJson(Json&& j) {
    // A view over a mutable j lets the readers take strings and unknown members out of it, so j's
    // contents should not be relied on after this call.
    return readEnvelope(NlohmannView<Json>(j));
}

} // namespace calmora::domain
