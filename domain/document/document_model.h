// The records of a Calmora document and their JSON form.
//
// Every record keeps the JSON members it does not know in `extra`, so that a document written by a
// newer build of the same format survives being read and written again by this one. Enumerated
// fields are enums here; conversion from JSON assumes a value that passed the record rules of
// document_rules.h and is only ever called after them.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace calmora::domain {

using Json = nlohmann::json;

inline constexpr int DOCUMENT_FORMAT_VERSION = 1;
inline constexpr std::string_view APP_VERSION = "0.1.1-beta.2";

// The members of a record that this build does not know, kept to be written back as they were read.
// Almost every record has none, and none costs nothing: the empty set is a null value, which allocates
// nothing, where an empty object would allocate one per record. It is never an empty object, so two
// sets compare equal exactly when they hold the same members.
class UnknownMembers {
  public:
    UnknownMembers() = default;
    // Anything but an object with members is the empty set.
    UnknownMembers(Json members) {
        if (members.is_object() && !members.empty())
            members_ = std::move(members);
    }
    UnknownMembers(Json::initializer_list_t members) : UnknownMembers(Json(members)) {}

    bool empty() const { return members_.is_null(); }
    // The members as an object, or null for none: nlohmann iterates, finds in and asks `contains` of a
    // null as of an empty object.
    const Json& json() const { return members_; }
    // The member `name`, added as null when missing.
    Json& operator[](const std::string& name) { return members_[name]; }
    // Adds a member; a reader adds them in the order of their names, so each goes in at the end.
    void append(std::string_view name, Json value) {
        if (members_.is_null())
            members_ = Json::object();
        auto& object = members_.get_ref<Json::object_t&>();
        object.emplace_hint(object.end(), name, std::move(value));
    }

    bool operator==(const UnknownMembers&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const UnknownMembers& m) { return out << m.members_; }

  private:
    Json members_;
};

enum class EventType { Rest, Health, Life, Focus };
enum class Frequency { Daily, Weekly, Monthly };
enum class FocusStatus { Running, Pending };
enum class DocumentType { Primary, Backup };
enum class LanguagePreference { System, ZhCN, En };
enum class TaskStatus { NotStarted, InProgress, Completed, Skipped };

std::string_view toString(EventType v);
std::string_view toString(Frequency v);
std::string_view toString(FocusStatus v);
std::string_view toString(DocumentType v);
std::string_view toString(LanguagePreference v);
std::string_view toString(TaskStatus v);
std::optional<EventType> parseEventType(std::string_view s);
std::optional<Frequency> parseFrequency(std::string_view s);
std::optional<FocusStatus> parseFocusStatus(std::string_view s);
std::optional<DocumentType> parseDocumentType(std::string_view s);
std::optional<LanguagePreference> parseLanguagePreference(std::string_view s);
std::optional<TaskStatus> parseTaskStatus(std::string_view s);

struct Recurrence {
    Frequency frequency = Frequency::Daily;
    std::optional<bool> monthEndFallback;
    std::optional<std::vector<std::string>> excludedDates;
    std::optional<std::string> endsBefore;
    UnknownMembers extra;

    bool operator==(const Recurrence&) const = default;
};

// Everything a stored event holds except its id, unknown members included. The editor's draft is this
// record, and a stored event is this record with an id, so a draft taken from an event and an event
// built from a draft (a whole-series save among them) carry every field, also one added later.
struct EventContent {
    std::string date;
    std::string start;
    // Whole minutes in everything Calmora writes; a stored document may hold any finite number >= 0.
    double duration = 0;
    std::string title;
    EventType type = EventType::Rest;
    std::string note;
    std::optional<std::string> projectId;
    std::optional<Recurrence> recurrence;
    std::optional<std::string> recurrenceSourceId;
    std::optional<std::string> recurrenceOriginalDate;
    UnknownMembers extra;

    bool operator==(const EventContent&) const = default;
};

struct CalendarEvent : EventContent {
    std::string id;

    bool isSeries() const { return recurrence && !recurrenceSourceId; }
    bool operator==(const CalendarEvent&) const = default;
};

// The stored events of a document. Events are immutable and shared between versions of the
// document, so applying an action to ten thousand events copies pointers, not records.
class EventList {
  public:
    using Ptr = std::shared_ptr<const CalendarEvent>;

    class const_iterator {
      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = CalendarEvent;
        using difference_type = std::ptrdiff_t;
        using pointer = const CalendarEvent*;
        using reference = const CalendarEvent&;

        const_iterator() = default;
        explicit const_iterator(std::vector<Ptr>::const_iterator it) : it_(it) {}
        reference operator*() const { return **it_; }
        pointer operator->() const { return it_->get(); }
        reference operator[](difference_type n) const { return *it_[n]; }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(it_++); }
        const_iterator& operator--() {
            --it_;
            return *this;
        }
        const_iterator operator--(int) { return const_iterator(it_--); }
        const_iterator& operator+=(difference_type n) {
            it_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            it_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator a, difference_type n) { return a += n; }
        friend const_iterator operator+(difference_type n, const_iterator a) { return a += n; }
        friend const_iterator operator-(const_iterator a, difference_type n) { return a -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.it_ - b.it_;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) = default;
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) = default;
        const Ptr& ptr() const { return *it_; }

      private:
        std::vector<Ptr>::const_iterator it_;
    };

    EventList() = default;
    EventList(std::initializer_list<CalendarEvent> events);
    explicit EventList(std::vector<CalendarEvent> events);

    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    const CalendarEvent& operator[](std::size_t i) const { return *items()[i]; }
    const Ptr& ptr(std::size_t i) const { return items()[i]; }
    const_iterator begin() const { return const_iterator(items().begin()); }
    const_iterator end() const { return const_iterator(items().end()); }

    void push_back(CalendarEvent e) { own().push_back(std::make_shared<const CalendarEvent>(std::move(e))); }
    void push_back(Ptr p) { own().push_back(std::move(p)); }
    void replace(std::size_t i, CalendarEvent e) {
        own()[i] = std::make_shared<const CalendarEvent>(std::move(e));
    }
    void erase(std::size_t i) {
        auto& items = own();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void reserve(std::size_t n) { own().reserve(n); }
    template <class Pred> std::size_t erase_if(Pred pred) {
        return std::erase_if(own(), [&](const Ptr& p) { return pred(*p); });
    }
    // Index of the first event with this id.
    std::optional<std::size_t> indexOf(std::string_view id) const;

    friend bool operator==(const EventList& a, const EventList& b);

  private:
    using Items = std::vector<Ptr>;
    const Items& items() const;
    // The list itself, no longer shared with any copy.
    Items& own();

    // Copies of a list share its entries until one of them changes. Every version of the document, the
    // undo history and each page hold the events; a copy then costs one pointer, not ten thousand
    // reference counts. Empty (null) for a new or moved-from list.
    std::shared_ptr<Items> items_;
};

// Builds a long list of events, such as a document's ten thousand as they are read, with one allocation
// for a few hundred events instead of one for each. Every entry shares its block's count: a block lives
// as long as any of its events does, and stays below the size the allocator hands to the system one by
// one (and takes back) so that reading a document again reuses the memory of the last.
class EventListBuilder {
  public:
    void reserve(std::size_t n) { list_.reserve(n); }
    // A new event at the end of the list, for the caller to fill in before finish().
    CalendarEvent& add();
    EventList finish() { return std::move(list_); }

  private:
    std::shared_ptr<std::vector<CalendarEvent>> block_;
    EventList list_;
};

struct Project {
    std::string id;
    std::string name;
    std::string description;
    std::string color;
    bool archived = false;
    std::string createdAt;
    UnknownMembers extra;

    bool operator==(const Project&) const = default;
};

struct WeeklyPriority {
    std::string weekStart;
    std::string title;
    bool completed = false;
    std::optional<std::string> projectId;
    UnknownMembers extra;

    bool operator==(const WeeklyPriority&) const = default;
};

struct FocusSession {
    FocusStatus status = FocusStatus::Running;
    std::string startedAt;
    std::optional<std::string> endedAt;
    std::optional<std::string> projectId;
    std::optional<std::string> title;
    UnknownMembers extra;

    bool operator==(const FocusSession&) const = default;
};

struct CalendarDisplay {
    std::string start = "08:00";
    std::string end = "21:00";
    UnknownMembers extra;

    bool operator==(const CalendarDisplay&) const = default;
};

struct AppData {
    EventList events;
    std::vector<Project> projects;
    std::vector<WeeklyPriority> priorities;
    std::string profileName;
    CalendarDisplay calendarDisplay;
    std::optional<FocusSession> focusSession;
    UnknownMembers extra;

    bool operator==(const AppData&) const = default;
};

struct GuideRun {
    double version = 0;
    bool welcomed = false;
    bool exited = false;
    std::map<std::string, TaskStatus> taskStatuses;
    std::optional<std::string> activeTaskId;
    std::optional<double> activeStepIndex;
    UnknownMembers extra;

    bool operator==(const GuideRun&) const = default;
};

struct GuideState {
    std::map<std::string, GuideRun> runs;
    std::vector<std::string> dismissedInvites;
    UnknownMembers extra;

    bool operator==(const GuideState&) const = default;
};

struct CompleteData {
    AppData appData;
    GuideState guideState;
    LanguagePreference languagePreference = LanguagePreference::System;
    UnknownMembers extra;

    bool operator==(const CompleteData&) const = default;
};

struct DocumentEnvelope {
    double formatVersion = DOCUMENT_FORMAT_VERSION;
    std::string appVersion;
    DocumentType documentType = DocumentType::Primary;
    std::string savedAt;
    std::string revision;
    CompleteData data;
    UnknownMembers extra;

    bool operator==(const DocumentEnvelope&) const = default;
};

struct BackupSummary {
    std::string appVersion;
    std::string savedAt;
    std::size_t events = 0;
    std::size_t projects = 0;
    std::size_t priorities = 0;

    bool operator==(const BackupSummary&) const = default;
};

// JSON writers: optional fields without a value are left out, unknown members come back as read.
Json toJson(const Recurrence& v);
// An event without its id member (the editor's draft as it travels in an action).
Json toJson(const EventContent& v);
Json toJson(const CalendarEvent& v);
Json toJson(const Project& v);
Json toJson(const WeeklyPriority& v);
Json toJson(const FocusSession& v);
Json toJson(const CalendarDisplay& v);
Json toJson(const AppData& v);
Json toJson(const GuideRun& v);
Json toJson(const GuideState& v);
Json toJson(const CompleteData& v);
Json toJson(const DocumentEnvelope& v);
Json toJson(const BackupSummary& v);

// JSON readers. Each requires a value that passed the matching rule of document_rules.h.
Recurrence recurrenceFromJson(const Json& j);
// Reads the members of an event except "id", which it ignores.
EventContent eventContentFromJson(const Json& j);
CalendarEvent calendarEventFromJson(const Json& j);
Project projectFromJson(const Json& j);
WeeklyPriority weeklyPriorityFromJson(const Json& j);
FocusSession focusSessionFromJson(const Json& j);
CalendarDisplay calendarDisplayFromJson(const Json& j);
AppData appDataFromJson(const Json& j);
GuideRun guideRunFromJson(const Json& j);
GuideState guideStateFromJson(const Json& j);
CompleteData completeDataFromJson(const Json& j);
DocumentEnvelope envelopeFromJson(const Json& j);
// The same record, taking the strings and unknown members out of `j` instead of copying them.
DocumentEnvelope envelopeFromJson(Json&& j);

// A JSON number for a double: integral values are written as integers, as every writer of the
// format does, so that 45 stays 45 and not 45.0 after a round trip.
Json numberToJson(double d);

} // namespace calmora::domain
