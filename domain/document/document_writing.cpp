// Writing a document's records as the text of the file format (see document_writing.h).
//
// Each record is written as toJson would make it and the file format would lay that out: the known
// members and the unknown ones kept in `extra` merged in one ascending walk, a known member (or the
// absence of an optional one) always winning over an unknown member of the same name.
#include "domain/document/document_writing.h"

#include "common/json_format.h"

namespace calmora::domain {
namespace {

// The members of one record. Known members are given in ascending order of their names, each with
// `known` or, when an optional one has no value, `absent`; the unknown members of `extra` go in between
// where they sort. `extra` counts only as an object: null (or anything else) holds no members.
class Members {
  public:
    Members(JsonTextWriter& w, const UnknownMembers& extra) : Members(w, extra.json()) {}
    Members(JsonTextWriter& w, const Json& extra) : w_(w) {
        w_.openObject();
        if (extra.is_object()) {
            const auto& members = extra.get_ref<const Json::object_t&>();
            next_ = members.begin();
            end_ = members.end();
        }
    }
    Members(const Members&) = delete;
    Members& operator=(const Members&) = delete;

    // Names the member; its value is the caller's to write next.
    JsonTextWriter& known(std::string_view name) {
        upTo(name);
        w_.name(name);
        return w_;
    }
    void text(std::string_view name, std::string_view value) { known(name).string(value); }
    void boolean(std::string_view name, bool value) { known(name).boolean(value); }
    // A number as numberToJson gives it: integral values as integers.
    void number(std::string_view name, double value) { known(name).value(numberToJson(value)); }
    void absent(std::string_view name) { upTo(name); }
    void optionalText(std::string_view name, const std::optional<std::string>& value) {
        if (value)
            text(name, *value);
        else
            absent(name);
    }
    void optionalBoolean(std::string_view name, std::optional<bool> value) {
        if (value)
            boolean(name, *value);
        else
            absent(name);
    }

    void close() {
        while (next_ != end_)
            unknown();
        w_.closeObject();
    }

  private:
    // Writes the unknown members that sort before `name` and passes over one of that name.
    void upTo(std::string_view name) {
        while (next_ != end_ && std::string_view(next_->first) < name)
            unknown();
        if (next_ != end_ && next_->first == name)
            ++next_;
    }
    void unknown() {
        w_.name(next_->first);
        w_.value(next_->second);
        ++next_;
    }

    JsonTextWriter& w_;
    Json::object_t::const_iterator next_{};
    Json::object_t::const_iterator end_{};
};

void writeTexts(JsonTextWriter& w, const std::vector<std::string>& texts) {
    w.openArray();
    for (const auto& t : texts)
        w.string(t);
    w.closeArray();
}

void write(JsonTextWriter& w, const Recurrence& v) {
    Members m(w, v.extra);
    m.optionalText("endsBefore", v.endsBefore);
    if (v.excludedDates)
        writeTexts(m.known("excludedDates"), *v.excludedDates);
    else
        m.absent("excludedDates");
    m.text("frequency", toString(v.frequency));
    m.optionalBoolean("monthEndFallback", v.monthEndFallback);
    m.close();
}

void write(JsonTextWriter& w, const CalendarEvent& v) {
    Members m(w, v.extra);
    m.text("date", v.date);
    m.number("duration", v.duration);
    m.text("id", v.id);
    m.text("note", v.note);
    m.optionalText("projectId", v.projectId);
    if (v.recurrence)
        write(m.known("recurrence"), *v.recurrence);
    else
        m.absent("recurrence");
    m.optionalText("recurrenceOriginalDate", v.recurrenceOriginalDate);
    m.optionalText("recurrenceSourceId", v.recurrenceSourceId);
    m.text("start", v.start);
    m.text("title", v.title);
    m.text("type", toString(v.type));
    m.close();
}

void write(JsonTextWriter& w, const Project& v) {
    Members m(w, v.extra);
    m.boolean("archived", v.archived);
    m.text("color", v.color);
    m.text("createdAt", v.createdAt);
    m.text("description", v.description);
    m.text("id", v.id);
    m.text("name", v.name);
    m.close();
}

void write(JsonTextWriter& w, const WeeklyPriority& v) {
    Members m(w, v.extra);
    m.boolean("completed", v.completed);
    m.optionalText("projectId", v.projectId);
    m.text("title", v.title);
    m.text("weekStart", v.weekStart);
    m.close();
}

void write(JsonTextWriter& w, const FocusSession& v) {
    Members m(w, v.extra);
    m.optionalText("endedAt", v.endedAt);
    m.optionalText("projectId", v.projectId);
    m.text("startedAt", v.startedAt);
    m.text("status", toString(v.status));
    m.optionalText("title", v.title);
    m.close();
}

void write(JsonTextWriter& w, const CalendarDisplay& v) {
    Members m(w, v.extra);
    m.text("end", v.end);
    m.text("start", v.start);
    m.close();
}

template <class List> void writeList(JsonTextWriter& w, const List& items) {
    w.openArray();
    for (const auto& item : items)
        write(w, item);
    w.closeArray();
}

void write(JsonTextWriter& w, const AppData& v) {
    Members m(w, v.extra);
    write(m.known("calendarDisplay"), v.calendarDisplay);
    writeList(m.known("events"), v.events);
    if (v.focusSession)
        write(m.known("focusSession"), *v.focusSession);
    else
        m.absent("focusSession");
    writeList(m.known("priorities"), v.priorities);
    m.text("profileName", v.profileName);
    writeList(m.known("projects"), v.projects);
    m.close();
}

void write(JsonTextWriter& w, const GuideRun& v) {
    Members m(w, v.extra);
    if (v.activeStepIndex)
        m.number("activeStepIndex", *v.activeStepIndex);
    else
        m.absent("activeStepIndex");
    m.optionalText("activeTaskId", v.activeTaskId);
    m.boolean("exited", v.exited);
    JsonTextWriter& statuses = m.known("taskStatuses");
    statuses.openObject();
    for (const auto& [task, status] : v.taskStatuses) {
        statuses.name(task);
        statuses.string(toString(status));
    }
    statuses.closeObject();
    m.number("version", v.version);
    m.boolean("welcomed", v.welcomed);
    m.close();
}

void write(JsonTextWriter& w, const GuideState& v) {
    Members m(w, v.extra);
    writeTexts(m.known("dismissedInvites"), v.dismissedInvites);
    JsonTextWriter& runs = m.known("runs");
    runs.openObject();
    for (const auto& [id, run] : v.runs) {
        runs.name(id);
        write(runs, run);
    }
    runs.closeObject();
    m.close();
}

void write(JsonTextWriter& w, const CompleteData& v) {
    Members m(w, v.extra);
    write(m.known("appData"), v.appData);
    write(m.known("guideState"), v.guideState);
    m.text("languagePreference", toString(v.languagePreference));
    m.close();
}

void write(JsonTextWriter& w, const DocumentEnvelope& v) {
    Members m(w, v.extra);
    m.text("appVersion", v.appVersion);
    write(m.known("data"), v.data);
    m.text("documentType", toString(v.documentType));
    m.number("formatVersion", v.formatVersion);
    m.text("revision", v.revision);
    m.text("savedAt", v.savedAt);
    m.close();
}

} // namespace

std::expected<std::string, std::string> writeDocumentText(const DocumentEnvelope& envelope,
                                                          std::size_t sizeHint) {
    JsonTextWriter w;
    w.reserve(sizeHint);
    write(w, envelope);
    return std::move(w).take();
}

} // namespace calmora::domain
