// The desktop storage adapter over a scripted host: host failures parsed once into a code and a
// text, and replies of the wrong shape ending the operation with a failure instead of an exception.
#include "domain/session/DesktopStorageAdapter.h"

#include <deque>
#include <limits>
#include <map>

#include <gtest/gtest.h>

#include "common/json_format.h"
#include "domain/document/envelope.h"
#include "domain/guide/guide_rules.h"
#include "domain/session/join.h"

namespace calmora::domain {
namespace {

using Reply = std::expected<Json, std::string>;

// Answers each command with its scripted reply (null when none), later: when the test delivers.
struct ScriptedHost {
    // The reply for each command name; a command missing from the map is answered with a null
    // Json.
    std::map<std::string, Reply> replies;
    // Every command in the order it was sent, so a test can count how often the adapter asked for
    // one (store_get three times for legacy data).
    std::vector<std::string> sent;
    // Replies wait here until deliver runs them, so the adapter's callback runs after the call
    // that began the operation has returned, never inside it.
    std::deque<std::function<void()>> queued;

    // The invoke ignores the arguments and captures this, so the ScriptedHost must outlive every
    // call the adapter makes through it.
    HostInvoke invoker() {
        return [this](const std::string& command, Json, HostReply reply) {
            sent.push_back(command);
            auto it = replies.find(command);
            // The answer is copied when the command is sent, so changing replies afterwards only
            // affects commands sent later.
            Reply answer = it == replies.end() ? Reply(nullptr) : it->second;
            queued.push_back([reply, answer] { reply(answer); });
        };
    }
    // Drains until empty, so a reply whose callback sends a follow-up command is also answered
    // within the same deliver call.
    void deliver() {
        while (!queued.empty()) {
            // The reply is taken off the queue before it runs, so a callback that queues another
            // reply finds the queue already consistent.
            auto next = std::move(queued.front());
            queued.pop_front();
            next();
        }
    }
};

// A fixed content, instant and revision ("rev") make every call give an equal envelope, which the
// tests compare loaded documents against.
DocumentEnvelope envelope() {
    return buildEnvelope(domain::newCompleteData("Ada"), Instant(std::chrono::milliseconds(1767600000000)),
                         [] { return std::string("rev"); });
}

// Only a text that is exactly a code such as REVISION_CONFLICT gets that code. A code inside a
// message or followed by a space gets an empty code, as do an unknown message and the empty text.
// The text is always kept as given.
TEST(HostFailure, OnlyABareCodeCarriesACode) {
    struct Case {
        const char* text;
        const char* code;
    } cases[] = {
        {"REVISION_CONFLICT", "REVISION_CONFLICT"},
        {"TARGET_EXISTS", "TARGET_EXISTS"},
        {"数据文件不是有效的 JSON: syntax error", ""},
        {"无法写入临时数据文件: REVISION_CONFLICT", ""},
        {"REVISION_CONFLICT ", ""},
        {"command nope not found", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const Failure f = hostFailure(c.text);
        EXPECT_EQ(f.code, c.code) << c.text;
        EXPECT_EQ(f.text, c.text) << "the text is passed on unchanged";
    }
    EXPECT_TRUE(hostFailure("REVISION_CONFLICT").is(REVISION_CONFLICT));
    // The empty code never matches, not even the empty string, so a failure without a code is
    // never taken for one.
    EXPECT_FALSE(hostFailure("").is(""));
}

// Every operation ends in exactly one callback, whatever the host answers.
TEST(DesktopStorageAdapter, RepliesOfTheWrongShapeBecomeFailures) {
    // One row per operation and host reply, with the code the single callback must end with.
    struct Case {
        const char* name;
        const char* command;
        Reply reply;
        // Runs the operation; `end` gets the failure code, or "" for success.
        std::function<void(DesktopStorageAdapter&, std::function<void(std::string)> end)> run;
        std::string code;
    };
    // Success becomes the empty string, a failure its code, so adapter-made and host-made failures
    // compare the same way.
    auto codeOf = [](const auto& r) { return r ? std::string() : r.error().code; };
    auto load = [&](DesktopStorageAdapter& a, std::function<void(std::string)> end) {
        a.load([=](Result<LoadResult> r) { end(codeOf(r)); });
    };
    auto select = [&](DesktopStorageAdapter& a, std::function<void(std::string)> end) {
        a.selectDirectory([=](Result<std::optional<DirectorySelection>> r) {
            // A selection that succeeded but carries an invalidDocument is reported as "open but "
            // plus that value. This keeps it apart from a selection that failed outright.
            end(r && *r && (*r)->invalidDocument ? "open but " + *(*r)->invalidDocument : codeOf(r));
        });
    };
    auto exportIt = [&](DesktopStorageAdapter& a, std::function<void(std::string)> end) {
        a.exportDocument(envelope(), [=](Result<bool> r) { end(codeOf(r)); });
    };
    auto restore = [&](DesktopStorageAdapter& a, std::function<void(std::string)> end) {
        a.chooseRestore([=](Result<std::optional<DocumentEnvelope>> r) { end(codeOf(r)); });
    };
    // The code the adapter gives a reply whose shape it does not accept.
    const std::string unexpected(UNEXPECTED_REPLY);
    // What a chosen file may hold once the host has read it: a value nested as deep as the reader allows,
    // and a valid document at the edges of the format (the largest duration, the calendar's last day).
    Json nested = Json::array();
    // Wraps an empty array in 500 more arrays, one level per pass.
    for (int i = 0; i < 500; ++i)
        nested = Json::array({std::move(nested)});
    // The same deep value placed under an unknown member of a valid document; the case below
    // expects that document to restore without failure.
    Json deepMember = toJson(envelope());
    deepMember["unknown"] = nested;
    Json edges = toJson(envelope());
    // A single event on the last calendar day at 24:00 with the largest finite double as its
    // duration; the case expects it to be accepted.
    edges["data"]["appData"]["events"] = Json::array({{{"id", "e"},
                                                       {"date", "9999-12-31"},
                                                       {"start", "24:00"},
                                                       {"duration", std::numeric_limits<double>::max()},
                                                       {"title", "t"},
                                                       {"type", "focus"},
                                                       {"note", ""}}});
    // For load, a missing document is success, but a document of the wrong shape is
    // invalid-document. Folder or text members of the wrong type are unexpected replies. Text that
    // parses to the wrong shape is invalid-document, and a host failure passes its code through.
    // For restore, a plain number is invalid-document rather than an unexpected reply.
    const Case cases[] = {
        {"load: a list", "load_primary_document", Json::array(), load, unexpected},
        {"load: no folder", "load_primary_document", Json{{"document", nullptr}}, load, unexpected},
        {"load: folder not text", "load_primary_document", Json{{"directory", 5}}, load, unexpected},
        {"load: no document", "load_primary_document", Json{{"directory", "/d"}, {"document", nullptr}}, load,
         ""},
        {"load: document of the wrong shape", "load_primary_document",
         Json{{"directory", "/d"}, {"document", 7}}, load, "invalid-document"},
        {"load: text of a document", "load_primary_document",
         Json{{"directory", "/d"}, {"documentText", toJson(envelope()).dump()}}, load, ""},
        {"load: text not a string", "load_primary_document", Json{{"directory", "/d"}, {"documentText", 7}},
         load, unexpected},
        {"load: text of the wrong shape", "load_primary_document",
         Json{{"directory", "/d"}, {"documentText", "[7]"}}, load, "invalid-document"},
        {"load: the host's failure", "load_primary_document",
         std::unexpected(std::string("REVISION_CONFLICT")), load, "REVISION_CONFLICT"},
        {"select: text", "select_data_directory", Json("yes"), select, unexpected},
        {"select: id as text", "select_data_directory", Json{{"selectionId", "1"}, {"directory", "/x"}},
         select, unexpected},
        {"select: negative id", "select_data_directory", Json{{"selectionId", -1}, {"directory", "/x"}},
         select, unexpected},
        {"select: no folder", "select_data_directory", Json{{"selectionId", 1}}, select, unexpected},
        {"select: cancelled", "select_data_directory", Json(nullptr), select, ""},
        {"select: a broken document keeps the selection open", "select_data_directory",
         Json{{"selectionId", 1}, {"directory", "/x"}, {"document", Json::array()}}, select,
         "open but invalid-document"},
        {"export: text", "export_json_document", Json("true"), exportIt, unexpected},
        {"export: written", "export_json_document", Json(true), exportIt, ""},
        {"restore: a number", "choose_json_document", Json(5), restore, "invalid-document"},
        {"restore: cancelled", "choose_json_document", Json(nullptr), restore, ""},
        {"restore: a value nested to the reader's limit", "choose_json_document", nested, restore,
         "invalid-document"},
        {"restore: a document with a member nested to the limit", "choose_json_document", deepMember, restore,
         ""},
        {"restore: a document at the edges of the format", "choose_json_document", edges, restore, ""},
    };
    // Each case gets its own host and adapter, so no reply or callback leaks from one case into
    // the next.
    for (const auto& c : cases) {
        ScriptedHost host;
        host.replies[c.command] = c.reply;
        // The clock always returns the default Instant; these cases do not depend on time.
        DesktopStorageAdapter adapter(host.invoker(), [] { return Instant{}; });
        std::vector<std::string> ends;
        c.run(adapter, [&](std::string code) { ends.push_back(std::move(code)); });
        // The callback runs inside deliver, so any exception from reading the reply would surface
        // here.
        EXPECT_NO_THROW(host.deliver()) << c.name;
        // ASSERT stops the case before ends[0] is read when no callback or several came.
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0], c.code) << c.name;
    }
}

// The document comes as its text, read here as the host's own read of it would have been.
TEST(DesktopStorageAdapter, LoadAsksForTheTextAndReadsIt) {
    Json asked;
    std::vector<Result<LoadResult>> ends;
    // Each call makes a new adapter whose host answers synchronously, inside the invoke call, and
    // records the arguments the adapter sent.
    auto loadReplying = [&](Json reply) {
        DesktopStorageAdapter adapter(
            [&](const std::string&, Json args, HostReply r) {
                asked = std::move(args);
                r(reply);
            },
            [] { return Instant{}; });
        adapter.load([&](Result<LoadResult> r) { ends.push_back(std::move(r)); });
    };
    loadReplying(Json{{"directory", "/d"}, {"documentText", toJson(envelope()).dump(2)}});
    // The load asks for the document as text, so the adapter itself parses it.
    EXPECT_EQ(asked, (Json{{"asText", true}}));
    // Truncated JSON, so the second load must fail while parsing.
    loadReplying(Json{{"directory", "/d"}, {"documentText", "{\"formatVersion\": 1,"}});
    ASSERT_EQ(ends.size(), 2u);
    ASSERT_TRUE(ends[0]);
    EXPECT_EQ(ends[0]->directory, "/d");
    EXPECT_EQ(ends[0]->document, envelope());
    ASSERT_FALSE(ends[1]);
    // The parse failure carries the same message prefix the host uses for invalid JSON, followed
    // by the parser's detail.
    EXPECT_TRUE(ends[1].error().text.starts_with("数据文件不是有效的 JSON: ")) << ends[1].error().text;
    // A parse failure has no code, like any host message that is not exactly a code.
    EXPECT_EQ(ends[1].error().code, "");
}

// Given somewhere else to read the text, the adapter reads it there and answers only afterwards; an
// adapter gone by then answers nothing, as it would for a late reply.
TEST(DesktopStorageAdapter, ALoadReadOffThreadAnswersAfterTheReadAndNotAfterTheAdapter) {
    // Each offload records the reading work and the continuation that answers, so the test runs
    // them separately and in order.
    std::vector<std::pair<std::function<void()>, std::function<void()>>> offloaded;
    auto offload = [&](std::function<void()> work, std::function<void()> then) {
        offloaded.emplace_back(std::move(work), std::move(then));
    };
    const std::string good = toJson(envelope()).dump();
    for (const std::string& text : {good, std::string("{\"formatVersion\": 1,")}) {
        offloaded.clear();
        std::vector<Result<LoadResult>> ends;
        auto adapter = std::make_unique<DesktopStorageAdapter>(
            [&](const std::string&, Json, HostReply r) {
                r(Json{{"directory", "/d"}, {"documentText", text}});
            },
            [] { return Instant{}; });
        // With an offload set, parsing goes into the work part and the callback into the
        // continuation.
        adapter->setOffload(offload);
        adapter->load([&](Result<LoadResult> r) { ends.push_back(std::move(r)); });
        ASSERT_EQ(offloaded.size(), 1u);
        EXPECT_TRUE(ends.empty());
        // Running only the reading part must not answer, because the answer belongs to the
        // continuation's thread.
        offloaded[0].first();
        EXPECT_TRUE(ends.empty()) << "answered from the reading thread";
        offloaded[0].second();
        ASSERT_EQ(ends.size(), 1u);
        // The good text succeeds and the truncated one fails; both answer only after the
        // continuation runs.
        EXPECT_EQ(ends[0].has_value(), text == good);
        if (ends[0])
            EXPECT_EQ(ends[0]->document, envelope());
        else
            EXPECT_TRUE(ends[0].error().text.starts_with("数据文件不是有效的 JSON: "))
                << ends[0].error().text;

        // Second round: the adapter is destroyed after the read but before the continuation, and
        // the continuation must then call nothing.
        ends.clear();
        offloaded.clear();
        adapter->load([&](Result<LoadResult> r) { ends.push_back(std::move(r)); });
        ASSERT_EQ(offloaded.size(), 1u);
        offloaded[0].first();
        adapter.reset();
        offloaded[0].second();
        EXPECT_TRUE(ends.empty());
    }
}

// A load begun early is the next load's answer, whether it arrives before that load is asked for or after;
// the host is asked once, and the load after that asks it again.
TEST(DesktopStorageAdapter, APreloadAnswersTheNextLoadOnce) {
    // Both orders are tried: the preload's reply arriving before load is called, and arriving
    // after it.
    const std::string text = toJson(envelope()).dump();
    for (const bool answeredFirst : {true, false}) {
        std::vector<HostReply> pending;
        int asked = 0;
        DesktopStorageAdapter adapter(
            [&](const std::string& command, Json, HostReply r) {
                // Counts only load commands, so the final check shows whether the second load went
                // to the host again.
                asked += command == "load_primary_document";
                pending.push_back(std::move(r));
            },
            [] { return Instant{}; });
        auto answer = [&] {
            // Replies are held until the test answers; the most recent pending one is answered.
            auto reply = std::move(pending.back());
            pending.pop_back();
            reply(Json{{"directory", "/d"}, {"documentText", text}});
        };
        std::vector<Result<LoadResult>> ends;
        // The preload sends the load command now and keeps the answer for the next load.
        adapter.preload();
        if (answeredFirst)
            answer();
        adapter.load([&](Result<LoadResult> r) { ends.push_back(std::move(r)); });
        if (!answeredFirst) {
            EXPECT_TRUE(ends.empty());
            answer();
        }
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_TRUE(ends[0].has_value());
        EXPECT_EQ(ends[0]->document, envelope());
        // A count of one means the load reused the preload's request instead of sending its own.
        EXPECT_EQ(asked, 1);

        adapter.load([&](Result<LoadResult> r) { ends.push_back(std::move(r)); });
        // The preload is spent after one load, so the next load must send the command again.
        EXPECT_EQ(asked, 2) << "a later load reads the file again";
    }
}

// A document goes to the host as its text, already in the file format; one that JSON cannot carry goes as
// its value, for the host to refuse in its own words.
TEST(DesktopStorageAdapter, DocumentsGoAsTheirTextInTheFileFormat) {
    std::vector<std::pair<std::string, Json>> sent;
    DesktopStorageAdapter adapter(
        [&](const std::string& command, Json args, HostReply r) {
            sent.emplace_back(command, std::move(args));
            // Every command is answered with null, and the five successes counted below show that
            // null counts as done for save, replace and saveConflictFile.
            r(Json(nullptr));
        },
        [] { return Instant{}; });
    auto withProject = envelope();
    withProject.data.appData.projects.push_back(Project{"p1", "Garden \"east\"", "", "#6a9f80", false,
                                                        "2026-01-02T08:00:00.000Z", Json{{"later", 1}}});
    int done = 0;
    auto count = [&](Result<Done> r) { done += r.has_value(); };
    // Arguments are the document, the expected revision (or nullopt), and the force flag.
    adapter.save(withProject, std::string("before"), false, count);
    adapter.save(withProject, std::nullopt, true, count);
    adapter.replace(withProject, count);
    adapter.saveConflictFile("calmora-conflict-20260105-1000.json", withProject, count);
    auto unwritable = withProject;
    // The cut name makes a document whose text cannot be written. The adapter still sends it, but
    // as the JSON value under document.
    unwritable.data.appData.profileName = "cut \xE6\x97";
    adapter.save(unwritable, std::nullopt, false, count);
    EXPECT_EQ(done, 5);

    // The expected text is exactly what write_document_json produces for the envelope, so the
    // adapter must use the same writer.
    const std::string text = write_document_json(toJson(withProject)).value();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].first, "save_primary_document");
    EXPECT_EQ(sent[0].second,
              (Json{{"documentText", text}, {"expectedRevision", "before"}, {"force", false}}));
    EXPECT_EQ(sent[1].second, (Json{{"documentText", text}, {"expectedRevision", nullptr}, {"force", true}}));
    EXPECT_EQ(sent[2].first, "replace_primary_document");
    EXPECT_EQ(sent[2].second, (Json{{"documentText", text}}));
    EXPECT_EQ(sent[3].first, "save_conflict_file");
    EXPECT_EQ(sent[3].second,
              (Json{{"documentText", text}, {"fileName", "calmora-conflict-20260105-1000.json"}}));
    // The fallback sends the value under document in place of documentText, with the same revision
    // and force members.
    EXPECT_EQ(sent[4].second,
              (Json{{"document", toJson(unwritable)}, {"expectedRevision", nullptr}, {"force", false}}));
}

TEST(DesktopStorageAdapter, LegacyDataIsReadSideBySideAndFailsOnce) {
    ScriptedHost host;
    // An empty store plus three store_get reads that all answer "zh-CN"; the language preference
    // must be taken from them.
    host.replies["store_load"] = Json(nullptr);
    host.replies["store_get"] = Json("zh-CN");
    DesktopStorageAdapter adapter(host.invoker(), [] { return Instant{}; });
    std::vector<Result<LegacyData>> ends;
    adapter.loadLegacy([&](Result<LegacyData> r) { ends.push_back(std::move(r)); });
    host.deliver();
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(ends[0]);
    EXPECT_EQ(ends[0]->languagePreference, LanguagePreference::ZhCN);
    EXPECT_EQ(std::count(host.sent.begin(), host.sent.end(), "store_get"), 3);

    // All three reads now fail; the adapter must still answer once, with the host's text.
    host.replies["store_get"] = std::unexpected(std::string("store file is damaged: not a JSON object"));
    ends.clear();
    adapter.loadLegacy([&](Result<LegacyData> r) { ends.push_back(std::move(r)); });
    host.deliver();
    ASSERT_EQ(ends.size(), 1u) << "three failed reads give one answer";
    EXPECT_EQ(ends[0].error().text, "store file is damaged: not a JSON object");
}

TEST(DesktopStorageAdapter, AReplyAfterTheAdapterIsGoneIsDropped) {
    ScriptedHost host;
    bool called = false;
    {
        DesktopStorageAdapter adapter(host.invoker(), [] { return Instant{}; });
        // The load's reply is still queued when the adapter is destroyed; it only runs during
        // deliver below.
        adapter.load([&](Result<LoadResult>) { called = true; });
    }
    host.deliver();
    EXPECT_FALSE(called);
}

TEST(JoinDone, ReportsOnceAfterTheLastWithTheFirstFailure) {
    std::vector<Result<Done>> ends;
    // The joined callback waits for three parts, then reports once. A failure in any part makes
    // the result a failure carrying the first failure seen.
    auto part = joinDone(3, [&](Result<Done> r) { ends.push_back(std::move(r)); });
    part(Done{});
    part(std::unexpected(hostFailure("first")));
    EXPECT_TRUE(ends.empty());
    part(std::unexpected(hostFailure("second")));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].error().text, "first");
}

} // namespace
} // namespace calmora::domain
