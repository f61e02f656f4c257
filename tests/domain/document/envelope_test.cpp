// Document envelope: validation codes, round trip through the file format, building and naming.
#include <functional>

#include <gtest/gtest.h>

#include "common/json_format.h"
#include "common/json_read.h"
#include "domain/document/document_rules.h"
#include "domain/document/envelope.h"
#include "domain/guide/guide_rules.h"

namespace calmora::domain {
namespace {

// One valid document that every validation case below changes in a single place. It has one weekly
// event with an excluded date, and one each of project, priority and pending focus session.
Json validDocument() {
    return Json::parse(R"({
      "formatVersion": 1, "appVersion": "0.1.1-beta.2", "documentType": "primary",
      "savedAt": "2026-01-05T08:30:12.345Z", "revision": "5a0f4a7e-4f3a-4c1e-9a55-0d8f3f0e2b11",
      "data": {
        "appData": {
          "events": [{"id": "e1", "date": "2026-01-05", "start": "09:00", "duration": 60, "title": "Walk",
                      "type": "health", "note": "",
                      "recurrence": {"frequency": "weekly", "excludedDates": ["2026-01-12"]}}],
          "projects": [{"id": "p1", "name": "Book", "description": "", "color": "#6f8d73", "archived": false,
                        "createdAt": "2026-01-01T10:00:00.000Z"}],
          "priorities": [{"weekStart": "2026-01-05", "title": "Write", "completed": false, "projectId": "p1"}],
          "profileName": "Guest",
          "calendarDisplay": {"start": "08:00", "end": "21:00"},
          "focusSession": {"status": "pending", "startedAt": "2026-01-05T09:00:00.000Z",
                           "endedAt": "2026-01-05T09:30:00.000Z"}
        },
        "guideState": {"runs": {"getting-started": {"version": 2, "welcomed": true, "exited": false,
                        "taskStatuses": {"life-commitment": "completed"}}}, "dismissedInvites": []},
        "languagePreference": "system"
      }
    })");
}

// `value` as JSON text with every object's members in descending order of name.
std::string reversedText(const Json& value) {
    if (value.is_object()) {
        std::string text = "{";
        const auto& members = value.get_ref<const Json::object_t&>();
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            text += (text.size() > 1 ? "," : "") + Json(it->first).dump() + ":" + reversedText(it->second);
        return text + "}";
    }
    if (value.is_array()) {
        std::string text = "[";
        for (const auto& item : value)
            text += (text.size() > 1 ? "," : "") + reversedText(item);
        return text + "]";
    }
    // Scalars are written by dump as they are; only member order changes.
    return value.dump();
}

// One validation case: a name used in the test's name, a change applied to validDocument(), and
// the expected refusal code.
struct ValidationCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* expected; // nullptr: valid
};

// The suite is parameterised over kValidationCases, with one test instance per case.
class ValidateEnvelope : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateEnvelope, GivesTheExpectedCode) {
    Json doc = validDocument();
    GetParam().change(doc);
    auto result = validateEnvelope(doc);
    if (GetParam().expected == nullptr) {
        EXPECT_TRUE(result.has_value()) << result.error();
    } else {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), GetParam().expected);
    }
    // A loaded document is taken apart instead of copied; that path must reach the same verdict and
    // the same envelope.
    EXPECT_EQ(validateEnvelope(Json(doc)), result);
    // And so must a loaded document's text, read straight from simdjson's parse, and the same text with
    // its members in an order no writer of the format uses, which goes to the strict reader instead.
    for (std::string text : {doc.dump(2), reversedText(doc)}) {
        // A refusal from the text must carry the same code, with its first flag false. That flag
        // is set only when the text fails to parse (see strictVerdict), and both texts here parse.
        auto fromText = validateEnvelopeText(text);
        if (result)
            EXPECT_EQ(fromText, *result);
        else
            EXPECT_EQ(fromText.error(), (DocumentTextRefusal{false, result.error()}));
    }
}

// Both helpers index a non-const value, which creates missing members. The cases that use them
// rely on validDocument() already holding these members.
Json& app(Json& d) {
    return d["data"]["appData"];
}
Json& firstEvent(Json& d) {
    return app(d)["events"][0];
}

// The format version is judged by value: 1 and 1.0 pass, 1.5 and 2 are newer, 0 is unsupported,
// and a version given as text or left missing is invalid. Event members are checked for type, and
// for range where one is set: a duration of 0 passes but -1 fails. A date is only checked to be
// text. An unknown member of any type is accepted.
const ValidationCase kValidationCases[] = {
    {"Unchanged", [](Json&) {}, nullptr},
    {"Array", [](Json& d) { d = Json::array(); }, "invalid-document"},
    {"Null", [](Json& d) { d = nullptr; }, "invalid-document"},
    {"VersionAsText", [](Json& d) { d["formatVersion"] = "1"; }, "invalid-document"},
    {"VersionMissing", [](Json& d) { d.erase("formatVersion"); }, "invalid-document"},
    {"NewerWithoutData",
     [](Json& d) {
         // There is no data at all, yet the expected code is newer-version, so the version is
         // settled before any content is read.
         d["formatVersion"] = 2;
         d.erase("data");
     },
     "newer-version"},
    {"OnePointFive", [](Json& d) { d["formatVersion"] = 1.5; }, "newer-version"},
    {"Zero", [](Json& d) { d["formatVersion"] = 0; }, "unsupported-version"},
    {"ZeroWithBrokenContent",
     [](Json& d) {
         // Data that is only a number still gives unsupported-version, for the same reason.
         d["formatVersion"] = 0;
         d["data"] = 5;
     },
     "unsupported-version"},
    {"OnePointZero", [](Json& d) { d["formatVersion"] = 1.0; }, nullptr},
    {"BackupAsPrimary", [](Json& d) { d["documentType"] = "backup"; }, nullptr},
    {"UnknownDocumentType", [](Json& d) { d["documentType"] = "export"; }, "invalid-document"},
    {"SavedAtNotADate", [](Json& d) { d["savedAt"] = "yesterday"; }, "invalid-document"},
    {"SavedAtDateOnly", [](Json& d) { d["savedAt"] = "2026-01-05"; }, nullptr},
    {"FocusSessionNull", [](Json& d) { app(d)["focusSession"] = nullptr; }, "invalid-document"},
    {"FocusSessionAbsent", [](Json& d) { app(d).erase("focusSession"); }, nullptr},
    {"RunningWithEnd", [](Json& d) { app(d)["focusSession"]["status"] = "running"; }, "invalid-document"},
    {"RunningWithoutEnd",
     [](Json& d) {
         // A running session must have no end. A pending one needs an end no earlier than its
         // start, compared as instants. For example, 10:15+01:00 is 09:15Z, which is after the
         // 09:00Z start, so that case passes.
         app(d)["focusSession"]["status"] = "running";
         app(d)["focusSession"].erase("endedAt");
     },
     nullptr},
    {"PendingEndsBeforeStart",
     [](Json& d) { app(d)["focusSession"]["endedAt"] = "2026-01-05T08:59:59.999Z"; }, "invalid-document"},
    {"PendingEndsAtStart", [](Json& d) { app(d)["focusSession"]["endedAt"] = "2026-01-05T09:00:00.000Z"; },
     nullptr},
    {"PendingEndComparedAsInstant",
     [](Json& d) { app(d)["focusSession"]["endedAt"] = "2026-01-05T10:15:00+01:00"; }, nullptr},
    {"PendingWithoutEnd", [](Json& d) { app(d)["focusSession"].erase("endedAt"); }, "invalid-document"},
    {"EventWithoutNote", [](Json& d) { firstEvent(d).erase("note"); }, "invalid-document"},
    {"EventWithoutId", [](Json& d) { firstEvent(d).erase("id"); }, "invalid-document"},
    {"EventIdNumber", [](Json& d) { firstEvent(d)["id"] = 7; }, "invalid-document"},
    {"EventWithoutType", [](Json& d) { firstEvent(d).erase("type"); }, "invalid-document"},
    {"TitleNumber", [](Json& d) { firstEvent(d)["title"] = 1; }, "invalid-document"},
    {"DurationText", [](Json& d) { firstEvent(d)["duration"] = "60"; }, "invalid-document"},
    {"SourceIdNumber", [](Json& d) { firstEvent(d)["recurrenceSourceId"] = 1; }, "invalid-document"},
    {"EventUnknownMemberOfAnyType", [](Json& d) { firstEvent(d)["colour"] = Json::array({1}); }, nullptr},
    {"NegativeDuration", [](Json& d) { firstEvent(d)["duration"] = -1; }, "invalid-document"},
    {"ZeroDuration", [](Json& d) { firstEvent(d)["duration"] = 0; }, nullptr},
    {"WorkType", [](Json& d) { firstEvent(d)["type"] = "work"; }, "invalid-document"},
    {"NullProjectId", [](Json& d) { firstEvent(d)["projectId"] = nullptr; }, "invalid-document"},
    {"UnknownFrequency", [](Json& d) { firstEvent(d)["recurrence"]["frequency"] = "yearly"; },
     "invalid-document"},
    {"ExcludedDateNumber", [](Json& d) { firstEvent(d)["recurrence"]["excludedDates"] = {20260112}; },
     "invalid-document"},
    {"MalformedDateIsStillText", [](Json& d) { firstEvent(d)["date"] = "5 Jan"; }, nullptr},
    {"ArchivedMissing", [](Json& d) { app(d)["projects"][0].erase("archived"); }, "invalid-document"},
    {"PriorityCompletedText", [](Json& d) { app(d)["priorities"][0]["completed"] = "no"; },
     "invalid-document"},
    {"DisplayEndNumber", [](Json& d) { app(d)["calendarDisplay"]["end"] = 21; }, "invalid-document"},
    {"LanguageZh", [](Json& d) { d["data"]["languagePreference"] = "zh"; }, "invalid-document"},
    {"LanguageEnUs", [](Json& d) { d["data"]["languagePreference"] = "en-US"; }, "invalid-document"},
    {"EmptyGuideState",
     [](Json& d) {
         // A guide state with no runs and no dismissed invites is valid.
         d["data"]["guideState"] = Json{{"runs", Json::object()}, {"dismissedInvites", Json::array()}};
     },
     nullptr},
    {"TaskStatusDone",
     [](Json& d) {
         // A task status outside the names the reader knows is refused, though the rest of the run
         // is valid.
         d["data"]["guideState"]["runs"]["getting-started"]["taskStatuses"]["life-commitment"] = "done";
     },
     "invalid-document"},
    {"ActiveStepText",
     [](Json& d) { d["data"]["guideState"]["runs"]["getting-started"]["activeStepIndex"] = "0"; },
     "invalid-document"},
};

// Each instance is named after its case's name, so a failure shows which change caused it.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateEnvelope, testing::ValuesIn(kValidationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// `doc` read as a load reads it (its stored text straight into the model), and as a value, kept and
// given up.
std::vector<std::expected<DocumentEnvelope, std::string>> everyReading(const Json& doc) {
    // The text is what the file-format writer makes of doc, so the text reading sees members in
    // the writer's order. value() throws if writing fails.
    std::string text = write_document_json(doc).value();
    auto fromText = validateEnvelopeText(text);
    // There are two value readings: one from doc itself, and one from a temporary copy that
    // validateEnvelope may take apart.
    std::vector<std::expected<DocumentEnvelope, std::string>> readings{validateEnvelope(doc),
                                                                       validateEnvelope(Json(doc))};
    if (fromText)
        readings.push_back(std::move(*fromText));
    else
        readings.push_back(std::unexpected(fromText.error().text));
    return readings;
}

TEST(Envelope, ReadAndWrittenAgainKeepsUnknownMembers) {
    Json doc = validDocument();
    // Unknown members are placed at every level: the top, data, appData, an event, its recurrence,
    // a project, the focus session, an existing run, and a whole run with a new name.
    doc["futureTopLevel"] = {{"x", 1}};
    doc["data"]["sync"] = "on";
    app(doc)["theme"] = "dusk";
    firstEvent(doc)["color"] = "#ffffff";
    firstEvent(doc)["recurrence"]["interval"] = 2;
    app(doc)["projects"][0]["icon"] = "book";
    app(doc)["focusSession"]["paused"] = false;
    doc["data"]["guideState"]["runs"]["getting-started"]["seenAt"] = "2026-01-01";
    doc["data"]["guideState"]["runs"]["tour"] = {
        {"version", 1}, {"welcomed", false}, {"exited", false}, {"taskStatuses", Json::object()}};

    for (const auto& envelope : everyReading(doc)) {
        ASSERT_TRUE(envelope.has_value()) << envelope.error();
        // The envelope must give back exactly the input value, unknown members and their order
        // included.
        EXPECT_EQ(toJson(*envelope), doc);
        // And in the file format, byte for byte the same as writing the input directly.
        EXPECT_EQ(write_document_json(toJson(*envelope)), write_document_json(doc));
    }
}

// Events are read a block at a time, many to an allocation, each with its own unknown members: a document
// of several blocks' worth, with unknown members on every third event and none on its neighbours, reads
// back as written through every path, and no event takes over another's members.
TEST(Envelope, EventsKeepOnlyTheirOwnUnknownMembers) {
    Json doc = validDocument();
    Json& events = app(doc)["events"];
    const Json first = events[0];
    events = Json::array();
    // There are 1000 events with distinct ids. Events 0, 3, 6 and so on up to 999 (334 in all)
    // carry "color" set to their own index, so no two events' unknown members are equal.
    for (int i = 0; i < 1000; ++i) {
        Json event = first;
        event["id"] = "e" + std::to_string(i);
        if (i % 3 == 0)
            event["color"] = i;
        events.push_back(std::move(event));
    }
    const auto readings = everyReading(doc);
    for (const auto& envelope : readings) {
        ASSERT_TRUE(envelope.has_value()) << envelope.error();
        const EventList& read = envelope->data.appData.events;
        ASSERT_EQ(read.size(), 1000u);
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].id, "e" + std::to_string(i));
            // The comparison goes through UnknownMembers, so an event with no extras must equal a
            // default UnknownMembers.
            EXPECT_EQ(read[i].extra, i % 3 == 0 ? UnknownMembers(Json{{"color", i}}) : UnknownMembers())
                << "event " << i;
        }
        EXPECT_EQ(toJson(*envelope), doc);
    }

    // No unknown members are no unknown members, however the record came by them.
    const EventList& read = readings.back()->data.appData.events;
    // An empty object in extra equals the state read from an event without unknown members.
    // Writing that event gives the input event back.
    CalendarEvent plain = read[1];
    plain.extra = Json::object();
    EXPECT_EQ(plain, read[1]);
    EXPECT_EQ(toJson(plain), events[1]);
    // Clearing the extras of event 0, which had a color, must make it differ.
    CalendarEvent cleared = read[0];
    cleared.extra = Json::object();
    EXPECT_NE(cleared, read[0]);
    // A non-object, such as this array, counts as no members at all.
    EXPECT_EQ(UnknownMembers(Json::array({1})), UnknownMembers()) << "only an object holds members";
}

// What a load shows for a document's text when the strict reader alone reads it.
std::expected<DocumentEnvelope, DocumentTextRefusal> strictVerdict(const std::string& text) {
    // Refusals record whether the text failed to parse (true, with invalid_data_file_json's
    // wording) or parsed but failed validation (false, with validateEnvelope's code).
    auto parsed = parse_json_text(text);
    if (!parsed)
        return std::unexpected(DocumentTextRefusal{true, invalid_data_file_json(parsed.error())});
    auto valid = validateEnvelope(*parsed);
    if (!valid)
        return std::unexpected(DocumentTextRefusal{false, valid.error()});
    return *valid;
}

// A file on disk is hostile: whatever its text, reading it straight into the model gives the strict
// reader's verdict, in its words.
TEST(Envelope, DocumentTextGetsTheStrictReadersVerdict) {
    const std::string valid = validDocument().dump();
    // withMember puts a member before every other, withLast after every other, and withEvent swaps
    // the first occurrence of a piece of the compact text. The repeated-name cases use the first
    // two to place the repeat either first or last.
    const std::string body = valid.substr(1); // after the opening brace
    auto withMember = [&](const std::string& member) { return "{" + member + "," + body; };
    // After every other name, so that the members stay in ascending order.
    auto withLast = [&](const std::string& member) {
        return valid.substr(0, valid.size() - 1) + "," + member + "}";
    };
    auto withEvent = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Under a top-level member, which sits at level 2, nested(kMaxJsonDepth - 1) reaches exactly
    // kMaxJsonDepth, and nested(kMaxJsonDepth) goes one past it.
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::pair<const char*, std::string> cases[] = {
        {"valid", valid},
        {"invalid UTF-8 in a text", withEvent("\"Walk\"", "\"W\xC3\x28lk\"")},
        {"overlong UTF-8", withEvent("\"Walk\"", "\"\xC0\xAF\"")},
        {"byte-order mark", "\xEF\xBB\xBF" + valid},
        {"NUL after the document", valid + std::string("\0{", 2)},
        {"NUL inside a text", withEvent("\"Walk\"", std::string("\"W\0lk\"", 6))},
        {"unknown member as deep as allowed", withLast("\"zz\":" + nested(kMaxJsonDepth - 1))},
        {"unknown member nested too deep", withLast("\"zz\":" + nested(kMaxJsonDepth))},
        {"repeated name, the last one valid", withMember("\"revision\":7")},
        {"repeated name, the last one invalid", withLast("\"revision\":7")},
        {"repeated version, newer first", withMember("\"formatVersion\":2")},
        {"repeated event member, the first invalid",
         withEvent("\"duration\":60", "\"duration\":-1,\"duration\":60")},
        {"repeated event member, the last invalid",
         withEvent("\"duration\":60", "\"duration\":60,\"duration\":-1")},
        {"duration beyond 64 bits", withEvent("\"duration\":60", "\"duration\":18446744073709551616")},
        {"duration beyond a double", withEvent("\"duration\":60", "\"duration\":1e400")},
        {"version as a long decimal",
         withEvent("\"formatVersion\":1", "\"formatVersion\":1.0000000000000000001")},
        {"top-level array", "[" + valid + "]"},
        {"top-level text", "\"document\""},
        {"top-level number", "1"},
        {"empty", ""},
        {"cut in half", valid.substr(0, valid.size() / 2)},
        {"text after the document", valid + " x"},
    };
    for (const auto& [name, text] : cases) {
        // Each call gets its own copy, so the strict reader sees the case's text as written,
        // whatever the first call does with its argument.
        std::string copy = text;
        EXPECT_EQ(validateEnvelopeText(copy), strictVerdict(text)) << name;
    }
    // The first 40 characters stop partway through the document, so parsing fails. The refusal's
    // text must start with the load's prefix.
    std::string cut = valid.substr(0, 40);
    EXPECT_TRUE(validateEnvelopeText(cut).error().text.starts_with("数据文件不是有效的 JSON: "))
        << "the words a load shows";
}

TEST(Envelope, DraftsAreEventsWhoseIdIsNotLookedAt) {
    Json doc = validDocument();
    Json event = firstEvent(doc);
    // A draft is checked like an event except for its id. A number id or no id still passes as a
    // draft, but a missing start does not.
    EXPECT_TRUE(isValidCalendarEvent(event));
    event["id"] = 7;
    EXPECT_FALSE(isValidCalendarEvent(event));
    EXPECT_TRUE(isValidEventDraft(event));
    event.erase("id");
    EXPECT_TRUE(isValidEventDraft(event));
    event.erase("start");
    EXPECT_FALSE(isValidEventDraft(event));
}

TEST(Envelope, OptionalFieldsAreLeftOutNeverNull) {
    CalendarEvent e;
    e.id = "e";
    // toJson must leave out every unset optional member, and must not let the unknown members
    // supply one.
    e.extra["projectId"] = nullptr; // a stale member must not come back through the unknown ones
    const Json j = toJson(e);
    for (const char* key : {"projectId", "recurrence", "recurrenceSourceId", "recurrenceOriginalDate"})
        EXPECT_FALSE(j.contains(key)) << key;
    // A new AppData has no focus session, so the member is absent.
    AppData data = newAppData("Guest");
    EXPECT_FALSE(toJson(data).contains("focusSession"));
}

TEST(Envelope, BuildGivesFreshRevisionAndTimeAndKeepsContent) {
    int n = 0;
    // The generator counts up from rev-1, so the two builds get different revisions.
    UuidGenerator ids = [&] { return "rev-" + std::to_string(++n); };
    const CompleteData content = domain::newCompleteData("Guest");
    const Instant t{std::chrono::milliseconds{1767601812345}}; // 2026-01-05T08:30:12.345Z
    auto a = buildEnvelope(content, t, ids);
    // One second later gives 08:30:13.345Z, and the document type is Backup. The content and the
    // app version stay the same.
    auto b = buildEnvelope(content, t + std::chrono::seconds{1}, ids, DocumentType::Backup);
    EXPECT_NE(a.revision, b.revision);
    EXPECT_EQ(a.savedAt, "2026-01-05T08:30:12.345Z");
    EXPECT_EQ(b.savedAt, "2026-01-05T08:30:13.345Z");
    EXPECT_EQ(a.appVersion, "0.1.1-beta.2");
    EXPECT_EQ(a.formatVersion, 1);
    EXPECT_EQ(toString(b.documentType), "backup");
    EXPECT_EQ(a.data, content);
    // What is built always passes validation as it is.
    auto back = validateEnvelope(toJson(a));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, a);
}

TEST(Envelope, RandomUuidsAreLowerCaseVersion4) {
    const std::string a = randomUuid();
    const std::string b = randomUuid();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    // In UUID version 4, character 14 is the version digit and character 19 holds the variant, one
    // of 8, 9, a or b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
    for (char c : a)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-') << a;
    // All-zero input still gets the version digit 4 and variant digit 8.
    EXPECT_EQ(formatUuidV4({}), "00000000-0000-4000-8000-000000000000");
}

TEST(Envelope, BackupFileNameIsUtcToTheMinute) {
    using std::chrono::milliseconds;
    // The seconds and milliseconds are dropped: 08:30:12.345Z gives 0830.
    EXPECT_EQ(backupFileName(Instant{milliseconds{1767601812345}}), "calmora-backup-20260105-0830.json");
    // 2025-12-31T23:59:59.999Z stays on 31 December whatever the local zone says.
    EXPECT_EQ(backupFileName(Instant{milliseconds{1767225599999}}), "calmora-backup-20251231-2359.json");
}

TEST(Envelope, SummaryCountsStoredRecordsNotOccurrences) {
    auto envelope = validateEnvelope(validDocument());
    ASSERT_TRUE(envelope.has_value());
    // The weekly event is one stored record and is counted once, however many dates it repeats on.
    EXPECT_EQ(summarizeBackup(*envelope),
              (BackupSummary{"0.1.1-beta.2", "2026-01-05T08:30:12.345Z", 1, 1, 1}));
}

TEST(Envelope, NewDocumentContent) {
    const CompleteData data = domain::newCompleteData("Guest");
    EXPECT_TRUE(data.appData.events.empty());
    EXPECT_EQ(data.appData.profileName, "Guest");
    EXPECT_EQ(data.appData.calendarDisplay.start, "08:00");
    EXPECT_EQ(data.appData.calendarDisplay.end, "21:00");
    // A new document starts with no focus session and the System language preference.
    EXPECT_FALSE(data.appData.focusSession);
    EXPECT_EQ(data.languagePreference, LanguagePreference::System);
    const Json guide = toJson(data.guideState);
    // The new guide state has one run, getting-started, at version 2, with three tasks not_started
    // and no invites dismissed.
    EXPECT_EQ(guide, Json::parse(R"({"runs": {"getting-started": {"version": 2, "welcomed": false,
        "exited": false, "taskStatuses": {"life-commitment": "not_started", "focus-record": "not_started",
        "review-results": "not_started"}}}, "dismissedInvites": []})"));
}

} // namespace
} // namespace calmora::domain
