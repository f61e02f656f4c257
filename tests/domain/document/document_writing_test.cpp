// A document's text written straight from its records: byte for byte what writing toJson's value in the
// file format gives, unknown members, awkward strings and what JSON cannot carry included.
#include "domain/document/document_writing.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "common/json_format.h"
#include "common/read_limits.h"
#include "domain/document/envelope.h"
#include "tests/support/sample_document.h"

namespace calmora::domain {
namespace {

// Writes the envelope the long way: toJson builds its whole JSON value, and that value is then
// written in the file format. Both tests below hold writeDocumentText to this result, for the text
// it gives and for the error it refuses with.
std::expected<std::string, std::string> throughTheValue(const DocumentEnvelope& envelope) {
    return write_document_json(toJson(envelope));
}

// A refused sample fails the current test with validateEnvelope's reason. The default envelope
// returned then still lets the remaining cases run and report.
DocumentEnvelope read(const Json& document) {
    auto valid = validateEnvelope(document);
    EXPECT_TRUE(valid.has_value()) << valid.error();
    return valid.value_or(DocumentEnvelope{});
}

// Every kind of series, plus the records the samples leave out: priorities, a focus session, a guide run
// in the middle of a task, dismissed invitations.
Json fullDocument() {
    // awkwardStrings() and numbers() index this sample's events directly, up to the thirteenth, so
    // the sample must hold at least that many.
    Json doc = testing::sample_series_document(120, "rev-full");
    auto& appData = doc["data"]["appData"];
    appData["priorities"] = Json::array(
        {{{"weekStart", "2026-01-05"}, {"title", "Write"}, {"completed", false}, {"projectId", "p1"}},
         {{"weekStart", "2026-01-12"}, {"title", "Rest \"more\""}, {"completed", true}}});
    appData["focusSession"] = {{"status", "pending"},
                               {"startedAt", "2026-01-05T09:00:00.000Z"},
                               {"endedAt", "2026-01-05T09:30:00.000Z"},
                               {"projectId", "p1"},
                               {"title", "Deep work"}};
    auto& guide = doc["data"]["guideState"];
    // This run has a fractional version, an empty taskStatuses object and both optional active
    // fields set, so the writer has to produce each of them.
    guide["runs"]["later-run"] = {{"version", 2.5},
                                  {"welcomed", false},
                                  {"exited", true},
                                  {"taskStatuses", Json::object()},
                                  {"activeTaskId", "focus-record"},
                                  {"activeStepIndex", 3}};
    guide["dismissedInvites"] = Json::array({"insights", "projects"});
    doc["data"]["languagePreference"] = "zh-CN";
    return doc;
}

// Unknown members that sort before, between and after the known ones (capitals sort before small
// letters, other scripts after them), with values of every kind.
Json unknownMembers() {
    // The values include the largest 64-bit unsigned integer, a negative double past 2^53 and
    // 1e300. The writer's number output is therefore compared on magnitudes where integer and
    // double forms differ.
    return {{"0first", 1},
            {"Zcap", Json::array({1, -2, 0.5, nullptr, true, "x"})},
            {"b", {{"nested", {{"deeper", Json::array({Json::object(), Json::array()})}}}}},
            {"k", "text with \"quotes\" and \\ and \n"},
            {"recurrenceA", std::numeric_limits<std::uint64_t>::max()},
            {"u", -9007199254740993.0},
            {"zz", 1e300},
            {"\xC3\xA9t\xC3\xA9", Json::object()},
            {"\xE6\x97\xA5", 0.1}};
}

void addUnknown(Json& object) {
    // Assigning by name replaces any member of the same name that `object` already has, so calling
    // this twice on one object adds nothing new.
    const Json unknown = unknownMembers();
    for (const auto& [name, value] : unknown.items())
        object[name] = value;
}

Json unknownEverywhere() {
    Json doc = fullDocument();
    addUnknown(doc);
    auto& data = doc["data"];
    addUnknown(data);
    auto& appData = data["appData"];
    addUnknown(appData);
    // A recurrence gets unknown members only on events that already have one. Indexing a missing
    // member on a non-const value would create it as null, and the event would then carry a
    // recurrence it never had.
    for (auto& e : appData["events"]) {
        addUnknown(e);
        if (e.contains("recurrence"))
            addUnknown(e["recurrence"]);
    }
    for (auto& p : appData["projects"])
        addUnknown(p);
    for (auto& p : appData["priorities"])
        addUnknown(p);
    addUnknown(appData["focusSession"]);
    addUnknown(appData["calendarDisplay"]);
    addUnknown(data["guideState"]);
    // Going through items() reaches every run by name: the sample's runs and later-run alike.
    for (auto& [id, run] : data["guideState"]["runs"].items())
        addUnknown(run);
    return doc;
}

// Texts a user can type or a file can carry, in every kind of string the document has, member names
// included.
DocumentEnvelope awkwardStrings() {
    DocumentEnvelope envelope = read(fullDocument());
    // The first text is built with an explicit length of 10. A plain literal would end at its
    // embedded NUL, and the bytes after it would be lost.
    const std::string texts[] = {
        std::string("nul\0inside", 10),
        "\x01\x08\x0b\x0c\x1f\x7f",
        "line\nbreak\r\n\ttab\b\f",
        "\"quoted\" \\back\\slash\\",
        "caf\xC3\xA9 \xE6\x97\xA5\xE5\xB8\xB8 \xF0\x9F\x8C\xB1 \xEF\xBF\xBD",
        "</script> & <b>",
        "",
    };
    std::vector<CalendarEvent> events(envelope.data.appData.events.begin(),
                                      envelope.data.appData.events.end());
    // Each of the first seven events gets three of the texts, shifted by zero, one and two places.
    // Across the events, every text therefore appears in every field. For example, event 5 gets
    // title texts[5], note texts[6] and projectId texts[0], wrapping round through the modulo.
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        CalendarEvent& e = events[i];
        e.title = texts[i];
        e.note = texts[(i + 1) % std::size(texts)];
        e.projectId = texts[(i + 2) % std::size(texts)];
    }
    envelope.data.appData.events = EventList(std::move(events));
    envelope.data.appData.profileName = texts[4];
    envelope.data.appData.projects[0].name = texts[2];
    envelope.data.appData.priorities[0].title = texts[0];
    // Every text, the empty one included, also becomes a task name, so the same texts are written
    // as member names as well as values.
    for (const auto& t : texts)
        envelope.data.guideState.runs["later-run"].taskStatuses[t] = TaskStatus::Skipped;
    // Copying later-run under texts[1] puts a control-character string among the runs' names.
    envelope.data.guideState.runs[texts[1]] = envelope.data.guideState.runs["later-run"];
    envelope.data.guideState.dismissedInvites = {texts[3], texts[5]};
    return envelope;
}

// Unknown members held in the model: null or not an object (as good as none), and ones named like
// known members, present or absent, which never win.
DocumentEnvelope extrasInTheModel() {
    DocumentEnvelope envelope = read(fullDocument());
    envelope.extra = Json();
    envelope.data.extra = Json::array({1, 2});
    // The model's unknown members name focusSession, which is reset on the next line, and events.
    // The writer must still leave the session out and write the real event list.
    envelope.data.appData.extra = {{"focusSession", "stale"}, {"events", 1}, {"yes", true}};
    envelope.data.appData.focusSession.reset();
    std::vector<CalendarEvent> events(envelope.data.appData.events.begin(),
                                      envelope.data.appData.events.end());
    for (auto& e : events) {
        // Each event's unknown members repeat known names with wrong values, alongside one genuine
        // unknown member, "zzz". The known fields of the record must be written in their place,
        // whether they are set or absent.
        e.extra = {{"id", "old"},           {"projectId", "stale"},
                   {"recurrence", "stale"}, {"recurrenceSourceId", 5},
                   {"title", nullptr},      {"zzz", "kept"}};
        if (e.recurrence)
            e.recurrence->extra = {{"endsBefore", "stale"}, {"monthEndFallback", 1}, {"frequency", 0}};
    }
    // The first event's extra becomes null, so events with and without unknown members are written
    // side by side.
    events[0].extra = Json();
    envelope.data.appData.events = EventList(std::move(events));
    envelope.data.appData.projects[0].extra = Json("not an object");
    envelope.data.appData.calendarDisplay.extra = Json();
    auto& run = envelope.data.guideState.runs["later-run"];
    // Both optional fields are cleared while run.extra holds members under their names. An absent
    // known field must stay absent rather than be filled from the unknown members.
    run.activeTaskId.reset();
    run.activeStepIndex.reset();
    run.extra = {{"activeTaskId", "stale"}, {"activeStepIndex", 1}, {"taskStatuses", 2}};
    envelope.data.guideState.extra = Json();
    return envelope;
}

// Numbers as the model holds them: whole ones as integers, the rest in their shortest form.
DocumentEnvelope numbers() {
    DocumentEnvelope envelope = read(fullDocument());
    // There is one duration per event for the first thirteen events. They cover negative zero, the
    // 2^53 boundary, tiny and huge exponents, the largest double and the smallest denormal. The
    // literal 9007199254740993.0 is not representable and rounds to the same double as the one
    // before it.
    const double durations[] = {0,
                                -0.0,
                                45,
                                45.5,
                                0.1,
                                1e21,
                                9007199254740992.0,
                                9007199254740993.0,
                                1e-7,
                                1e300,
                                123456789012.5,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min()};
    std::vector<CalendarEvent> events(envelope.data.appData.events.begin(),
                                      envelope.data.appData.events.end());
    for (std::size_t i = 0; i < std::size(durations); ++i)
        events[i].duration = durations[i];
    envelope.data.appData.events = EventList(std::move(events));
    // A very small fractional step and a formatVersion of exactly 1.0. The formatVersion case
    // checks that a whole double is written the way the value route writes it.
    envelope.data.guideState.runs["later-run"].activeStepIndex = 1e-300;
    envelope.formatVersion = 1.0;
    return envelope;
}

// An unknown member nested `levels` deep inside the events' object (itself at the fourth level).
DocumentEnvelope nested(int levels) {
    DocumentEnvelope envelope = read(fullDocument());
    // The loop wraps the empty array levels - 1 times, so the value is `levels` arrays deep. For
    // example, nested(3) gives [[[]]].
    Json value = Json::array();
    for (int i = 1; i < levels; ++i)
        value = Json::array({std::move(value)});
    envelope.data.appData.extra["deep"] = std::move(value);
    return envelope;
}

TEST(DocumentText, IsWhatTheValueWrittenInTheFileFormatIs) {
    struct Case {
        const char* name;
        DocumentEnvelope envelope;
    };
    // The deepest value the reader takes has 512 levels; appData's members sit at the fourth.
    const int deepest = static_cast<int>(kMaxJsonDepth) - 3;
    const Case cases[] = {
        {"the sample document", read(testing::sample_document(300, "rev-sample"))},
        {"every kind of series", read(testing::sample_series_document(300, "rev-series"))},
        {"every record", read(fullDocument())},
        {"unknown members at every level", read(unknownEverywhere())},
        {"awkward strings", awkwardStrings()},
        {"unknown members in the model", extrasInTheModel()},
        {"numbers", numbers()},
        {"a new document", DocumentEnvelope{}},
        {"an unknown member as deep as the reader allows", nested(deepest)},
    };
    // For every case, both routes must succeed and give the same bytes.
    for (const auto& c : cases) {
        const auto expected = throughTheValue(c.envelope);
        ASSERT_TRUE(expected.has_value()) << c.name << ": " << expected.error();
        const auto written = writeDocumentText(c.envelope);
        ASSERT_TRUE(written.has_value()) << c.name << ": " << written.error();
        EXPECT_EQ(*written, *expected) << c.name;
    }
}

TEST(DocumentText, RefusesWhatJsonCannotCarryAsTheValueWriterDoes) {
    struct Case {
        const char* name;
        std::function<void(DocumentEnvelope&)> spoil;
    };
    // The first event is copied out, changed and put back at index 0 with replace.
    auto firstEvent = [](DocumentEnvelope& envelope, std::function<void(CalendarEvent&)> change) {
        CalendarEvent e = envelope.data.appData.events[0];
        change(e);
        envelope.data.appData.events.replace(0, std::move(e));
    };
    const std::string loneSurrogate = "half \xED\xA0\x80 of a pair"; // U+D800 as WTF-8 would hold it
    const std::string brokenUtf8 = "bad \xC3\x28 byte";
    const Case cases[] = {
        {"a lone surrogate in a title",
         [&](auto& d) { firstEvent(d, [&](auto& e) { e.title = loneSurrogate; }); }},
        {"a broken sequence in a note",
         [&](auto& d) { firstEvent(d, [&](auto& e) { e.note = brokenUtf8; }); }},
        {"a cut sequence at the end", [&](auto& d) { d.data.appData.profileName = "end \xE6\x97"; }},
        {"a lone surrogate in a task name",
         [&](auto& d) {
             d.data.guideState.runs["later-run"].taskStatuses[loneSurrogate] = TaskStatus::Completed;
         }},
        {"a broken unknown member name", [&](auto& d) { d.data.extra[brokenUtf8] = 1; }},
        {"an infinite duration",
         [&](auto& d) {
             // An infinite double has no JSON form, so both writers must refuse it with the same
             // message.
             firstEvent(d, [](auto& e) { e.duration = std::numeric_limits<double>::infinity(); });
         }},
        {"a step that is not a number",
         [](auto& d) { d.data.guideState.runs["later-run"].activeStepIndex = std::nan(""); }},
        {"an unknown member nested past the reader's limit",
         [](auto& d) { d = nested(static_cast<int>(kMaxJsonDepth) - 2); }},
    };
    // Each case spoils a fresh valid document, so a refusal can only come from that case's change.
    // Both routes must then fail, and with identical error text.
    for (const auto& c : cases) {
        DocumentEnvelope envelope = read(fullDocument());
        c.spoil(envelope);
        const auto expected = throughTheValue(envelope);
        ASSERT_FALSE(expected.has_value()) << c.name;
        const auto written = writeDocumentText(envelope);
        ASSERT_FALSE(written.has_value()) << c.name;
        EXPECT_EQ(written.error(), expected.error()) << c.name;
    }
}

} // namespace
} // namespace calmora::domain
