// The host's watch of the primary document, through the bridge of a started host: it answers only
// when the stored revision is another than the one asked about, sees a file replaced by a rename (as
// sync programs write), and a newer watch takes the place of an older one.
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "host/data_files/document_watch.h"
#include "host/lib/host_runtime.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

struct WatchTest : ::testing::Test {
    calmora::testing::TempFolder tmp;
    std::unique_ptr<HostRuntime> runtime;
    std::vector<CommandResult> answers;

    void SetUp() override {
        qputenv("CALMORA_PROFILE_DIR", QByteArray::fromStdString(tmp.path().string()));
        runtime = HostRuntime::start(std::make_shared<ScriptedDialogs>());
        ASSERT_TRUE(runtime->runSetup());
    }
    void TearDown() override {
        runtime.reset();
        qunsetenv("CALMORA_PROFILE_DIR");
    }
    fs::path data() const { return tmp.path() / "data"; }
    fs::path primary() const { return data() / "calmora-data.json"; }

    void watch(std::optional<std::string> revision, json files = json::array()) {
        runtime->bridge().invoke("main", "watch_primary_document",
                                 {{"revision", revision ? json(*revision) : json(nullptr)}, {"files", files}},
                                 [this](CommandResult r) { answers.push_back(std::move(r)); });
    }
    // Writes beside the document, then renames over it.
    void replace(const std::string& revision) {
        fs::create_directories(data());
        calmora::testing::write_file(data() / ".incoming.tmp", json{{"revision", revision}}.dump());
        fs::rename(data() / ".incoming.tmp", primary());
    }
    // Every command sent so far has run on the worker (the watch's own first look included).
    void drain() { (void)runtime->bridge().invokeAndWait("main", "app_version", json::object()); }
};

TEST_F(WatchTest, AnswersOnlyForAnotherRevision) {
    // Asked before the data folder exists (a new profile): the folder's creation is seen too.
    watch(std::nullopt);
    drain();
    fs::create_directories(data());
    replace("A");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
    EXPECT_EQ(*answers[0], (json{{"revision", "A"}, {"files", json::array()}}));
    answers.clear();
    watch("A");
    drain();
    // A write of the same revision (a save this side made itself) is no news.
    replace("A");
    replace("B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 5000));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(*answers[0], (json{{"revision", "B"}, {"files", json::array()}}));

    // Watched again after the rename replaced the file: a plain rewrite in place is seen too.
    watch("B");
    drain();
    calmora::testing::write_file(primary(), json{{"revision", "C"}}.dump());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 5000));
    EXPECT_EQ(*answers[1], (json{{"revision", "C"}, {"files", json::array()}}));
}

TEST_F(WatchTest, AChangeBeforeTheWatchIsAnsweredAtOnceAndANewerWatchReplacesAnOlder) {
    replace("B");
    watch("A"); // the interface read A; B came before it asked
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 5000));
    EXPECT_EQ(*answers[0], (json{{"revision", "B"}, {"files", json::array()}}));

    watch("B");
    watch("B");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 5000));
    EXPECT_EQ(*answers[1], json(nullptr)) << "the older watch is told there is nothing more for it";
    // Missing or unreadable files are no news either: a writer busy with the file sends another event.
    fs::remove(primary());
    calmora::testing::write_file(primary(), "{ half");
    replace("D");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 3; }, 5000));
    EXPECT_EQ(*answers[2], (json{{"revision", "D"}, {"files", json::array()}}));
}

// A sync program's conflict copy appearing beside the document is news even when the document stays
// as it was; a write in progress and the document itself are not "beside" it. Reading and setting aside
// a copy go by its plain name only.
TEST_F(WatchTest, FilesBesideTheDocumentAndSettingACopyAside) {
    replace("A");
    watch("A");
    drain();
    const std::string copy = "calmora-data.sync-conflict-20260105-083012-ABCDEFG.json";
    calmora::testing::write_file(data() / "calmora-data.json.123-1.tmp", "{}");
    calmora::testing::write_file(data() / copy, json{{"revision", "X"}}.dump());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 1; }, 5000));
    EXPECT_EQ(*answers[0], (json{{"revision", "A"}, {"files", {copy}}}));

    auto read = runtime->bridge().invokeAndWait("main", "read_conflict_copy", {{"fileName", copy}});
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["revision"], "X");
    for (const char* refused : {"calmora-data.json", "../calmora-data (copy).json", "other.json"})
        EXPECT_FALSE(runtime->bridge().invokeAndWait("main", "read_conflict_copy", {{"fileName", refused}}))
            << refused;

    watch("A", {copy});
    drain();
    ASSERT_TRUE(runtime->bridge().invokeAndWait("main", "set_aside_conflict_copy", {{"fileName", copy}}));
    EXPECT_TRUE(fs::exists(data() / ("calmora-merged-" + copy))) << "moved aside, never deleted";
    EXPECT_FALSE(fs::exists(data() / copy));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 5000));
    EXPECT_EQ(*answers[1], (json{{"revision", "A"}, {"files", json::array()}}));
    // Gone already (the other machine moved it first): nothing to do, no failure.
    EXPECT_TRUE(runtime->bridge().invokeAndWait("main", "set_aside_conflict_copy", {{"fileName", copy}}));
}

// The window became active: the check reads the file then and there, without waiting for the file
// system's events (which some network and synced file systems never send).
TEST_F(WatchTest, TheActivationCheckLooksAtOnce) {
    replace("A");
    watch("A");
    drain();
    replace("B");
    runtime->checkPrimaryDocument();
    drain();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(*answers[0], (json{{"revision", "B"}, {"files", json::array()}}));
}

} // namespace
} // namespace calmora::host
