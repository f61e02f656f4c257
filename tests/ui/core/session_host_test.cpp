// The document session against the real host, in process: the same start-up, bridge and files as
// the program, under a temporary profile root, with the host's pickers answered by a script.
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "domain/session/DesktopStorageAdapter.h"
#include "host/data_files/document_store.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/in_process_host.h"
#include "tests/ui/support/replies.h"
#include "ui/core/DocumentSession.h"
#include "ui/core/Offload.h"

using namespace calmora::core;
using calmora::testing::read_file;
using calmora::testing::Replies;
using calmora::testing::TempFolder;
using calmora::testing::TempProfile;
using calmora::testing::write_file;
using nlohmann::json;
namespace fs = std::filesystem;
namespace action = calmora::domain::action;

namespace {

// Runs one DocumentSession against the in-process host. It sets up a DesktopStorageAdapter whose
// commands go through the host's invoker, times everything from the fake clock, and does the
// document reading through runOffThread. The constructor starts the session and waits for its
// first load, so each test begins from a loaded session.
struct HostSession {
    calmora::testing::InProcessHost host;
    // Binds to the host's own profile, so `host` must stay declared before this reference and be
    // built first.
    TempProfile& profile = host.profile;
    calmora::testing::FakeClock clock;
    std::vector<std::string> sent;
    // The owner for off-thread answers: runOffThread drops an answer whose context is already
    // gone.
    QObject context;
    std::unique_ptr<DocumentSession> session;

    // The callback goes to the host's constructor, and the session is only started further down,
    // so files the tests write there are in place before the first load.
    explicit HostSession(std::function<void(const TempProfile&)> prepare = {}) : host(prepare) {
        // Each command the adapter sends is recorded by name; saves() counts the save commands
        // among them.
        const HostInvoke invoke =
            host.invoker([this](const std::string& command, const json&) { sent.push_back(command); });
        // The second callable answers "Guest", which is the profile name a fresh document is
        // expected to get in the first test.
        DocumentSession::Services services{[](LanguagePreference) { return std::string("en"); },
                                           [] { return std::string("Guest"); },
                                           [] { return std::string("en"); }, randomUuid};
        // The document's text is read off the test's thread, as the program reads it.
        auto adapter = std::make_unique<DesktopStorageAdapter>(invoke, [this] { return clock.now(); });
        // The work runs on a pool thread and `then` comes back on this thread through `context`,
        // so answers arrive only while the test processes events.
        adapter->setOffload([this](std::function<void()> work, std::function<void()> then) {
            runOffThread(&context, std::move(work), std::move(then));
        });
        session = std::make_unique<DocumentSession>(std::move(adapter), services, clock);
        session->start();
        // EXPECT rather than ASSERT, because an ASSERT cannot return from a constructor; the wait
        // gives up after 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }, 5000));
    }
    // The session goes first, while the host, clock and context it uses still exist.
    ~HostSession() { session.reset(); }

    fs::path primary() const { return host.primary(); }
    json stored(const fs::path& file) const { return json::parse(read_file(file)); }
    // Only the primary-document save command counts, so loads, moves and restores do not raise
    // this number.
    std::size_t saves() const { return std::count(sent.begin(), sent.end(), "save_primary_document"); }
    // Runs the timers that are due and waits until every save has ended on the host.
    bool settleAfter(std::chrono::milliseconds time) {
        // Moves the fake clock so that timers measured against it come due. The flush then waits
        // for the save those timers start, and drain lets the host finish its side. The result is
        // false when flush gave no answer in time.
        clock.advance(time);
        Replies<Done> flushed;
        session->flush(flushed.callback());
        const bool done = flushed.wait();
        host.drain();
        return done;
    }
};

// A primary document as another run of the program left it.
std::string documentText(const std::string& profileName, const std::string& revision) {
    // The one project added here is what a backup summary later counts as projects == 1.
    auto data = calmora::domain::newCompleteData(profileName);
    data.appData.projects.push_back(
        Project{"p1", "Garden", "", "#6a9f80", false, "2026-01-02T08:00:00.000Z", Json::object()});
    // The fixed time and revision generator make the envelope's revision exactly `revision`, so
    // tests can compare it by name.
    auto envelope = buildEnvelope(data, *parseDateTime("2026-01-05T10:00:00Z"), [&] { return revision; });
    return toJson(envelope).dump(2);
}

// A fresh profile has no file until the save delay passes, and the file then written carries the
// revision the session will expect next time.
TEST(SessionWithHost, AnEmptyProfileGetsItsFirstDocument) {
    HostSession h;
    EXPECT_TRUE(h.session->storageError().empty());
    EXPECT_FALSE(fs::exists(h.primary()));
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(fs::exists(h.primary()));
    const auto stored = h.stored(h.primary());
    EXPECT_TRUE(validateEnvelope(stored).has_value());
    EXPECT_EQ(stored["revision"], *h.session->expectedRevision());
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "Guest");
}

// The legacy store has no calendarDisplay, yet the migrated document has one starting at 08:00,
// and "zh-CN" becomes LanguagePreference::ZhCN.
TEST(SessionWithHost, LegacyDataMigratesIntoANewPrimaryDocument) {
    HostSession h([](const TempProfile& p) {
        write_file(
            p.config() / "calmora.json",
            R"({"app-data": {"events": [], "projects": [], "priorities": [], "profileName": "Old friend"},
                       "language-preference": "zh-CN"})");
    });
    EXPECT_EQ(h.session->data().profileName, "Old friend");
    EXPECT_EQ(h.session->languagePreference(), LanguagePreference::ZhCN);
    EXPECT_EQ(h.session->initialGuidePresentation(), calmora::domain::GuidePresentation::Invite);
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    const auto stored = h.stored(h.primary());
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "Old friend");
    EXPECT_EQ(stored["data"]["appData"]["calendarDisplay"]["start"], "08:00");
}

// Whatever an earlier version left in the legacy store, the program's own document opens.
TEST(SessionWithHost, OnceAPrimaryDocumentExistsLegacyDataIsNotConsulted) {
    // Each case damages the legacy store in a different way, while a valid primary document sits
    // beside it.
    struct Case {
        const char* name;
        const char* store;
    } cases[] = {
        {"app data of the wrong shape", R"({"app-data": {"events": 5}})"},
        {"a display range of null", R"({"app-data": {"events": [], "projects": [], "priorities": [],
                                                     "profileName": "Old", "calendarDisplay": null}})"},
        {"a store that is not JSON", "{ damaged"},
    };
    for (const auto& c : cases) {
        // Each case builds a fresh session; `c` is captured by reference and read only while the
        // constructor runs.
        HostSession h([&](const TempProfile& p) {
            write_file(p.data() / "calmora-data.json", documentText("Mine", "mine-rev"));
            write_file(p.config() / "calmora.json", c.store);
        });
        EXPECT_EQ(h.session->storageError(), "") << c.name;
        EXPECT_EQ(h.session->data().profileName, "Mine") << c.name;
        EXPECT_EQ(h.session->expectedRevision(), "mine-rev") << c.name;
    }
}

// Ten seconds lies well past the save delay, yet no save command may be sent and the bytes must
// stay as written. The error check uses only the message prefix because the parser's detail
// follows it.
TEST(SessionWithHost, APrimaryFileThatIsNotJsonIsNeverOverwritten) {
    HostSession h([](const TempProfile& p) { write_file(p.data() / "calmora-data.json", "{ not json"); });
    EXPECT_TRUE(h.session->storageError().starts_with("数据文件不是有效的 JSON: "))
        << h.session->storageError();
    h.session->dispatch(action::ProfileRename{"edit"});
    ASSERT_TRUE(h.settleAfter(std::chrono::seconds(10)));
    EXPECT_EQ(h.saves(), 0u);
    EXPECT_EQ(read_file(h.primary()), "{ not json");
}

// Another program's change and the session's own both end in the file: the refused save merges.
TEST(SessionWithHost, AFileChangedByAnotherProgramIsMergedNotOverwritten) {
    HostSession h;
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    // The file is rewritten with a revision the session never saw, so its next save, which expects
    // the old revision, is refused and the two changes are merged.
    auto other = h.stored(h.primary());
    other["revision"] = "written-elsewhere";
    other["data"]["appData"]["calendarDisplay"] = {{"start", "07:00"}, {"end", "22:00"}};
    write_file(h.primary(), other.dump(2));

    h.session->dispatch(action::ProfileRename{"mine"});
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    EXPECT_EQ(h.session->saveState(), SaveState::Saved);
    const auto stored = h.stored(h.primary());
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "mine");
    // 07:00 survives from the other writer while the name comes from this session, which shows the
    // merge kept both sides.
    EXPECT_EQ(stored["data"]["appData"]["calendarDisplay"]["start"], "07:00");
    EXPECT_EQ(stored["revision"], *h.session->expectedRevision());
}

// A document deleted by another program leaves the choice to the user; nothing is created meanwhile.
TEST(SessionWithHost, AFileDeletedByAnotherProgramIsNotRecreatedUnasked) {
    // After the primary file is removed, the save is refused: the state becomes Error with a
    // conflict shown, and the file is not written again.
    HostSession h;
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    fs::remove(h.primary());
    h.session->dispatch(action::ProfileRename{"mine"});
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    EXPECT_EQ(h.session->saveState(), SaveState::Error);
    EXPECT_TRUE(h.session->saveConflict());
    EXPECT_FALSE(fs::exists(h.primary()));
}

TEST(SessionWithHost, MovingToAnEmptyFolderTakesTheContentAlong) {
    HostSession h;
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    h.session->dispatch(action::ProfileRename{"moving"});
    TempFolder target;
    // The queued path answers the host's folder picker, so no real dialog opens.
    h.host.dialogs->push(target.path());
    Replies<DirectoryOutcome> outcome;
    h.session->changeDirectory([](const BackupSummary&) { return true; }, [] { return true; },
                               outcome.callback());
    ASSERT_TRUE(outcome.wait());
    // An empty target folder yields Created: the content in memory goes into the new folder's
    // file.
    ASSERT_EQ(outcome.last().value(), DirectoryOutcome::Created);
    EXPECT_FALSE(fs::exists(h.primary())) << "the old file goes";
    const fs::path moved = target.path() / "calmora-data.json";
    EXPECT_EQ(h.stored(moved)["data"]["appData"]["profileName"], "moving");
    // The moved file's revision becomes the expected one, which is why the later save in the new
    // folder is accepted.
    EXPECT_EQ(h.stored(moved)["revision"], *h.session->expectedRevision());

    // Later saves go to the new folder and expect what the move wrote.
    h.session->dispatch(action::ProfileRename{"after the move"});
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    EXPECT_EQ(h.session->saveState(), SaveState::Saved);
    EXPECT_EQ(h.stored(moved)["data"]["appData"]["profileName"], "after the move");
}

TEST(SessionWithHost, AFolderWithAProgramDocumentIsAdoptedOrReplaced) {
    // The same scenario runs twice, once taking the document found in the target folder and once
    // replacing it with this session's content.
    for (const bool adopt : {true, false}) {
        HostSession h;
        ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
        h.session->dispatch(action::ProfileRename{"mine"});
        TempFolder target;
        const fs::path found = target.path() / "calmora-data.json";
        write_file(found, documentText("From the other folder", "theirs"));
        h.host.dialogs->push(target.path());
        std::optional<BackupSummary> summary;
        Replies<DirectoryOutcome> outcome;
        h.session->changeDirectory(
            [&](const BackupSummary& s) {
                summary = s;
                return adopt;
            },
            [] { return true; }, outcome.callback());
        ASSERT_TRUE(outcome.wait());
        ASSERT_TRUE(outcome.last()) << outcome.last().error().text;
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->projects, 1);
        EXPECT_EQ(h.session->storageDirectory(), target.path().string());
        EXPECT_FALSE(fs::exists(h.primary())) << "the old file goes";
        if (adopt) {
            EXPECT_EQ(*outcome.last(), DirectoryOutcome::Adopted);
            EXPECT_EQ(h.session->data().profileName, "From the other folder");
            EXPECT_EQ(h.session->expectedRevision(), "theirs");
            EXPECT_EQ(h.stored(found)["revision"], "theirs") << "an adopted document is not written again";
        } else {
            EXPECT_EQ(*outcome.last(), DirectoryOutcome::Replaced);
            EXPECT_EQ(h.session->data().profileName, "mine");
            EXPECT_EQ(h.stored(found)["data"]["appData"]["profileName"], "mine");
            // Replacing keeps one safety backup of the overwritten document in the target folder.
            EXPECT_EQ(calmora::host::list_safety_backups(target.path())->size(), 1u)
                << "what was replaced is kept as a safety backup";
        }
        h.session->dispatch(action::ProfileRename{"next"});
        ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
        // In both branches the expected revision matches the file now in the folder, so the next
        // save goes through without a conflict.
        EXPECT_EQ(h.session->saveState(), SaveState::Saved) << "the next save expects what is there";
    }
}

// After a failed start the content in memory is not what the data folder holds: a change of folder
// from the storage-recovery view must leave the old primary file where it was, whatever it holds
// (data of a newer version, or a damaged file).
TEST(SessionWithHost, AFolderChangeAfterAFailedLoadKeepsTheOldPrimaryFile) {
    // A format version of 99 makes an otherwise valid document count as written by a newer
    // version.
    auto newer = json::parse(documentText("Written by a newer version", "newer"));
    newer["formatVersion"] = 99;
    struct Case {
        const char* name;
        std::string primary;
    } cases[] = {
        {"newer version", newer.dump(2)},
        {"not JSON", "{ not json"},
    };
    for (const auto& c : cases) {
        // Each damaged primary is tried with an empty target folder and with one that already
        // holds a document.
        for (const bool adoptTarget : {false, true}) {
            HostSession h(
                [&](const TempProfile& p) { write_file(p.data() / "calmora-data.json", c.primary); });
            ASSERT_FALSE(h.session->storageError().empty()) << c.name;
            TempFolder target;
            if (adoptTarget)
                write_file(target.path() / "calmora-data.json", documentText("Elsewhere", "elsewhere"));
            h.host.dialogs->push(target.path());
            Replies<DirectoryOutcome> outcome;
            // The second callback answers false here, unlike in the other folder-change tests.
            h.session->changeDirectory([](const BackupSummary&) { return true; }, [] { return false; },
                                       outcome.callback());
            ASSERT_TRUE(outcome.wait());
            ASSERT_TRUE(outcome.last()) << c.name << ": " << outcome.last().error().text;
            EXPECT_EQ(*outcome.last(), adoptTarget ? DirectoryOutcome::Adopted : DirectoryOutcome::Created);
            EXPECT_EQ(h.session->storageDirectory(), target.path().string());
            ASSERT_TRUE(fs::exists(h.primary())) << c.name << (adoptTarget ? ", adopted" : ", created");
            // The old file must keep its exact bytes, since the content in memory never came from
            // it.
            EXPECT_EQ(read_file(h.primary()), c.primary) << c.name;
        }
    }
}

TEST(SessionWithHost, RestoringABackupReplacesTheDocument) {
    HostSession h;
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    TempFolder downloads;
    const fs::path backup = downloads.path() / "calmora-backup-20260105-1000.json";
    write_file(backup, documentText("Restored", "backup-revision"));
    // The queued backup path answers the file picker that restoreData opens.
    h.host.dialogs->push(backup);
    Replies<bool> restored;
    h.session->restoreData([](const BackupSummary&) { return true; }, restored.callback());
    ASSERT_TRUE(restored.wait());
    ASSERT_TRUE(restored.last() && *restored.last()) << restored.last().error().text;
    EXPECT_EQ(h.session->data().profileName, "Restored");
    const auto stored = h.stored(h.primary());
    EXPECT_EQ(stored["data"]["appData"]["profileName"], "Restored");
    // The restored content is saved under a new revision rather than the backup's, and the session
    // expects that new one.
    EXPECT_NE(stored["revision"], "backup-revision");
    EXPECT_EQ(stored["revision"], *h.session->expectedRevision());
    EXPECT_EQ(calmora::host::list_safety_backups(h.profile.data())->size(), 1u)
        << "the document it replaced is kept";

    // Cancelling the picker changes nothing.
    Replies<bool> cancelled;
    // Nothing is queued for the picker this time, so it returns no file and the answer is false.
    h.session->restoreData([](const BackupSummary&) { return true; }, cancelled.callback());
    ASSERT_TRUE(cancelled.wait());
    EXPECT_EQ(cancelled.last(), false);
}

TEST(SessionWithHost, DeletingAllDataLeavesNothingAndWritesNothing) {
    // The legacy store holds app data, guide state and a language, so the reset has three legacy
    // keys to clear.
    HostSession h([](const TempProfile& p) {
        write_file(p.config() / "calmora.json",
                   R"({"app-data": {"events": [], "projects": [], "priorities": [], "profileName": "Old"},
                       "guide-state": {"runs": {}, "dismissedInvites": []}, "language-preference": "en"})");
    });
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(fs::exists(h.primary()));
    const std::size_t savesBefore = h.saves();
    Replies<Done> reset;
    h.session->reset(reset.callback());
    ASSERT_TRUE(reset.wait());
    ASSERT_TRUE(reset.last()) << reset.last().error().text;
    EXPECT_FALSE(fs::exists(h.primary()));
    // Only the keys are removed; the config file stays, holding an empty JSON object.
    EXPECT_EQ(h.stored(h.profile.config() / "calmora.json"), json::object()) << "the legacy keys are gone";
    EXPECT_EQ(h.session->data().profileName, "Guest");

    // The save command count stays as it was before the reset, because a reset must not bring back
    // the document by itself.
    ASSERT_TRUE(h.settleAfter(std::chrono::seconds(10)));
    EXPECT_EQ(h.saves(), savesBefore);
    EXPECT_FALSE(fs::exists(h.primary()));

    // The next edit after a reset is allowed to create a new primary file.
    h.session->dispatch(action::ProfileRename{"again"});
    ASSERT_TRUE(h.settleAfter(DocumentSession::kSaveDelay));
    EXPECT_EQ(h.session->saveState(), SaveState::Saved) << "the next edit creates a new document";
    EXPECT_EQ(h.stored(h.primary())["data"]["appData"]["profileName"], "again");
}

} // namespace

// Work handed off runs on another thread and its answer comes back on the caller's; with its context
// gone by then, the answer is dropped.
TEST(RunOffThread, WorksElsewhereAnswersHereAndNotAfterItsContext) {
    const auto here = std::this_thread::get_id();
    for (const bool keepContext : {true, false}) {
        // One context per round; in the second round it is deleted before the answer can be
        // delivered.
        auto context = std::make_unique<QObject>();
        std::atomic<bool> worked = false;
        std::thread::id workedOn;
        std::optional<std::thread::id> answeredOn;
        runOffThread(
            context.get(),
            [&] {
                workedOn = std::this_thread::get_id();
                worked = true;
            },
            [&] { answeredOn = std::this_thread::get_id(); });
        // The context may be gone while the work is still running; only the answer depends on it.
        if (!keepContext)
            context.reset();
        // Once the pool is idle the answer is queued; the posted events then include it.
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
        EXPECT_TRUE(worked);
        // Nothing is answered before this thread processes its posted events.
        EXPECT_FALSE(answeredOn.has_value());
        // Delivers the queued answer on this thread, or drops it when its context was deleted.
        QCoreApplication::sendPostedEvents();
        EXPECT_NE(workedOn, here);
        EXPECT_EQ(answeredOn, keepContext ? std::optional(here) : std::nullopt);
    }
}
