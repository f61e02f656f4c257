// The document session: debounced, serial, revision-carrying saves and the whole-document
// operations, over an in-memory adapter. Time moves only when a test moves the fake clock.
#include "ui/core/DocumentSession.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/ui/core/fake_storage_adapter.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/replies.h"

using namespace calmora::core;
using namespace std::chrono_literals;
using calmora::testing::FakeStorageAdapter;
using calmora::testing::Replies;
namespace action = calmora::domain::action;

namespace {

// `disk` is shared with every adapter the fixture builds, so a test can change it at any time to
// script the next save, load or folder choice. `applied` logs each language preference the session
// applies. `uuid` gives revisions rev-1, rev-2 and so on. The session's timers run only when
// `clock` is advanced.
struct SessionFixture : ::testing::Test {
    std::shared_ptr<FakeStorageAdapter::State> disk = std::make_shared<FakeStorageAdapter::State>();
    std::vector<LanguagePreference> applied;
    int uuid = 0;
    calmora::testing::FakeClock clock;
    std::unique_ptr<DocumentSession> session;

    // Assigning `session` destroys any session built before, and the new adapter uses whatever
    // `disk` points to at that moment. `applyLanguage` answers "zh-CN" only for `ZhCN` and "en"
    // for every other preference.
    DocumentSession& make() {
        DocumentSession::Services services;
        services.applyLanguage = [this](LanguagePreference p) {
            applied.push_back(p);
            return std::string(p == LanguagePreference::ZhCN ? "zh-CN" : "en");
        };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        services.newUuid = [this] { return "rev-" + std::to_string(++uuid); };
        session =
            std::make_unique<DocumentSession>(std::make_unique<FakeStorageAdapter>(disk), services, clock);
        return *session;
    }

    // This uses EXPECT and not ASSERT, so a load that never finishes still returns the session and
    // lets the test's own checks fail.
    DocumentSession& started() {
        auto& s = make();
        s.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.loaded(); }, 5000));
        return s;
    }

    static void rename(DocumentSession& s, const std::string& name) {
        s.dispatch(action::ProfileRename{name});
    }

    // Lets every timer that is due run, then waits for every save asked for to end: whatever was
    // going to be written has been by now, so a count taken afterwards proves what did not happen.
    bool flushAfter(DocumentSession& s, std::chrono::milliseconds time) {
        clock.advance(time);
        Replies<Done> flushed;
        s.flush(flushed.callback());
        return flushed.wait();
    }
    // Gives up after 5 s and returns false, so a write that never ends fails the test instead of
    // hanging it.
    bool settled(DocumentSession& s) {
        return QTest::qWaitFor([&] { return !s.hasPendingWrites(); }, 5000);
    }
};

using calmora::testing::storedEnvelope;

// With nothing stored, the first save carries no expected revision. It starts exactly at
// `kSaveDelay`, not 1 ms earlier, and no further save follows even 10 s later.
TEST_F(SessionFixture, FirstStartSavesOnceWithNoExpectedRevision) {
    auto& s = started();
    EXPECT_EQ(s.saveState(), SaveState::Loading) << "the first save is scheduled right after the load";
    clock.advance(DocumentSession::kSaveDelay - 1ms);
    EXPECT_TRUE(disk->saves.empty());
    clock.advance(1ms);
    ASSERT_EQ(disk->saves.size(), 1u);
    EXPECT_EQ(disk->saves[0].expectedRevision, std::nullopt);
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    ASSERT_TRUE(flushAfter(s, 10s));
    EXPECT_EQ(disk->saves.size(), 1u);
}

// `storedEnvelope("on-disk")` holds the profile name Ada, and the save after the load must name
// its revision so that the storage can refuse the write if the file changed.
TEST_F(SessionFixture, AStoredDocumentIsSavedOnceExpectingItsRevision) {
    disk->stored = storedEnvelope("on-disk");
    auto& s = started();
    EXPECT_EQ(s.data().profileName, "Ada");
    clock.advance(DocumentSession::kSaveDelay);
    ASSERT_EQ(disk->saves.size(), 1u);
    EXPECT_EQ(disk->saves[0].expectedRevision, "on-disk");
}

// Each edit restarts the delay, so one save follows the last edit of a burst and carries the
// revision of the save before it.
TEST_F(SessionFixture, BurstOfEditsGivesOneSave250msAfterTheLast) {
    auto& s = started();
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));
    ASSERT_EQ(disk->saves.size(), 1u);
    for (int i = 0; i < 3; ++i) {
        rename(s, "name " + std::to_string(i));
        clock.advance(100ms);
    }
    EXPECT_EQ(disk->saves.size(), 1u) << "nothing is written while edits keep coming";
    // The renames happen at 0, 100 and 200 ms and the clock stands at 300 ms, so the save is due
    // at 200 ms + `kSaveDelay`. Moving on by `kSaveDelay` − 101 ms stops 1 ms short of that point,
    // and the next 1 ms starts the save.
    clock.advance(DocumentSession::kSaveDelay - 100ms - 1ms);
    EXPECT_EQ(disk->saves.size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(disk->saves.size(), 2u);
    ASSERT_TRUE(flushAfter(s, 10s));
    ASSERT_EQ(disk->saves.size(), 2u);
    EXPECT_EQ(disk->saves[1].expectedRevision, disk->saves[0].revision);
    EXPECT_EQ(disk->stored->data.appData.profileName, "name 2");
}

// Changes that follow each other before a redraw each see the one before; a change that changes nothing
// is not written.
TEST_F(SessionFixture, GuideStateChangesChainAndAnUnchangedStateIsNotSaved) {
    // Setting the guide state to what it already is, by value or by a function, emits no
    // `contentChanged` and writes nothing. Two function updates in a row each see the result of
    // the one before, so both keys are kept, in order.
    auto& s = started();
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));
    ASSERT_EQ(disk->saves.size(), 1u);
    int contentChanges = 0;
    QObject::connect(&s, &DocumentSession::contentChanged, [&] { ++contentChanges; });

    s.setGuideState(s.guideState());
    s.setGuideState([](const GuideState& current) { return current; });
    EXPECT_EQ(contentChanges, 0);
    ASSERT_TRUE(flushAfter(s, 10s));
    EXPECT_EQ(disk->saves.size(), 1u);

    auto addKey = [](const std::string& key) {
        return [key](const GuideState& current) {
            GuideState next = current;
            next.dismissedInvites.push_back(key);
            return next;
        };
    };
    s.setGuideState(addKey("a:1"));
    s.setGuideState(addKey("b:1"));
    EXPECT_EQ(contentChanges, 2);
    ASSERT_TRUE(flushAfter(s, 10s));
    ASSERT_EQ(disk->saves.size(), 2u);
    EXPECT_EQ(disk->stored->data.guideState.dismissedInvites, (std::vector<std::string>{"a:1", "b:1"}));
}

// `holdSaves` keeps the first save open. The second save's delay runs out, but it does not start
// until `releaseOne` ends the first save; it then starts at once and expects the revision the
// first one wrote.
TEST_F(SessionFixture, AnEditDuringARunningSaveIsSavedAfterItWithItsRevision) {
    auto& s = started();
    disk->holdSaves = true;
    clock.advance(DocumentSession::kSaveDelay);
    ASSERT_EQ(disk->saves.size(), 1u);
    rename(s, "during");
    clock.advance(DocumentSession::kSaveDelay);
    EXPECT_EQ(disk->saves.size(), 1u) << "the second save waits for the first";
    EXPECT_TRUE(s.hasPendingWrites());
    disk->releaseOne();
    ASSERT_EQ(disk->saves.size(), 2u);
    EXPECT_EQ(disk->saves[1].expectedRevision, disk->saves[0].revision);
    disk->releaseOne();
    EXPECT_FALSE(s.hasPendingWrites());
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    EXPECT_EQ(disk->stored->data.appData.profileName, "during");
}

// A missing file counts as a conflict: the state is Error and nothing is written until
// `forceSave`, which writes the content in memory and clears the conflict.
TEST_F(SessionFixture, ConflictsAndFailuresAndForcedSave) {
    auto& s = started();
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));

    // Another program deleted the document: there is nothing to merge with, and nothing is written
    // until the user chooses.
    disk->stored.reset();
    rename(s, "mine");
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));
    EXPECT_EQ(s.saveState(), SaveState::Error);
    EXPECT_TRUE(s.saveConflict());
    EXPECT_FALSE(disk->stored) << "no document is created behind the user's back";

    Replies<Done> forced;
    s.forceSave(forced.callback());
    ASSERT_TRUE(forced.wait());
    EXPECT_TRUE(forced.last());
    EXPECT_FALSE(s.saveConflict());
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    EXPECT_EQ(disk->stored->data.appData.profileName, "mine");

    // Only the bare code counts as a conflict, not a message that happens to contain it.
    for (const char* failure :
         {"无法写入临时数据文件: No space left on device (os error 28)", "保存失败: REVISION_CONFLICT"}) {
        // Each round renames to the failure text, so there is new content to save and the scripted
        // error is met afresh.
        disk->saveError = failure;
        rename(s, failure);
        clock.advance(DocumentSession::kSaveDelay);
        ASSERT_TRUE(settled(s));
        EXPECT_EQ(s.saveState(), SaveState::Error);
        EXPECT_FALSE(s.saveConflict()) << failure;
    }
}

// A failed load keeps its message in `storageError`. Later edits change the content in memory but
// arm no save timer, so nothing is ever written over the file that could not be read.
TEST_F(SessionFixture, AFailedLoadNeverSaves) {
    disk->loadError = "数据文件不是有效的 JSON: syntax error";
    auto& s = started();
    EXPECT_EQ(s.storageError(), *disk->loadError);
    EXPECT_EQ(s.saveState(), SaveState::Error);
    rename(s, "edit");
    EXPECT_EQ(clock.pendingTimers(), 0u);
    ASSERT_TRUE(flushAfter(s, 10s));
    EXPECT_TRUE(disk->saves.empty());
    EXPECT_EQ(s.data().profileName, "edit") << "the content in memory still changes";
}

// The rename's save timer is still waiting when the reset runs, and it writes nothing. The reset
// deletes the stored document, applies the System language, brings back the name Guest and leaves
// the state Saved. The next edit then saves with no expected revision, because no document exists
// any more.
TEST_F(SessionFixture, AfterResetNothingIsSavedUntilTheNextEdit) {
    disk->stored = storedEnvelope("on-disk");
    auto& s = started();
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));
    rename(s, "waiting for the timer");
    Replies<Done> reset;
    s.reset(reset.callback());
    ASSERT_TRUE(reset.wait());
    ASSERT_TRUE(reset.last());
    EXPECT_FALSE(disk->stored.has_value());
    EXPECT_EQ(applied.back(), LanguagePreference::System);
    EXPECT_EQ(s.data().profileName, "Guest");
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    ASSERT_TRUE(flushAfter(s, 10s));
    EXPECT_EQ(disk->saves.size(), 1u) << "neither the edit before the reset nor the new start is written";
    rename(s, "new start");
    clock.advance(DocumentSession::kSaveDelay);
    ASSERT_EQ(disk->saves.size(), 2u);
    EXPECT_EQ(disk->saves[1].expectedRevision, std::nullopt);
}

// A backup holding a running focus session is restored with that session pending. With a start at
// 09:00 the end is 10:00. With a start at 10:30 the end equals the start, not an earlier time.
TEST_F(SessionFixture, RestoreSettlesARunningFocusSession) {
    struct Case {
        const char* startedAt;
        const char* endedAt;
    };
    const Case cases[] = {{"2026-01-05T09:00:00.000Z", "2026-01-05T10:00:00.000Z"},
                          {"2026-01-05T10:30:00.000Z", "2026-01-05T10:30:00.000Z"}};
    for (const auto& c : cases) {
        // A fresh disk for each case. `started()` then replaces the session from the case before.
        disk = std::make_shared<FakeStorageAdapter::State>();
        auto& s = started();
        // The spy is made after the start, so the first load is not counted; only the restore may
        // add to it.
        QSignalSpy loads(&s, &DocumentSession::documentLoaded);
        s.dispatch(action::ProfileRename{"Ada"});
        EXPECT_EQ(loads.count(), 0) << "a change is no load";
        auto backup = storedEnvelope("backup-rev");
        backup.data.appData.focusSession =
            FocusSession{FocusStatus::Running, c.startedAt, {}, {}, {}, Json::object()};
        disk->restoreChoice = backup;
        std::optional<BackupSummary> asked;
        Replies<bool> restored;
        s.restoreData(
            [&](const BackupSummary& summary) {
                asked = summary;
                return true;
            },
            restored.callback());
        ASSERT_TRUE(restored.wait());
        ASSERT_TRUE(restored.last() && *restored.last());
        EXPECT_EQ(asked->savedAt, "2026-01-05T10:00:00.000Z");
        ASSERT_TRUE(s.data().focusSession);
        EXPECT_EQ(s.data().focusSession->status, FocusStatus::Pending);
        EXPECT_EQ(s.data().focusSession->endedAt, c.endedAt);
        EXPECT_EQ(loads.count(), 1) << "the focus timer opens the confirmation of a restored pending session";
        // After the restore the session expects the new stored revision, and no save timer is left
        // to write the document a second time.
        EXPECT_NE(disk->stored->revision, "backup-rev") << "a restored backup is stored under a new revision";
        EXPECT_EQ(s.expectedRevision(), disk->stored->revision);
        EXPECT_EQ(clock.pendingTimers(), 0u) << "the restored document is not written again";
    }
}

TEST_F(SessionFixture, ChangeOfFolder) {
    auto& s = started();
    ASSERT_TRUE(flushAfter(s, DocumentSession::kSaveDelay));
    // `adopt` answers the question about a document found in the chosen folder and `replace` the
    // second question. No reply in time becomes a `hostFailure`.
    auto change = [&](bool adopt, bool replace) -> Result<DirectoryOutcome> {
        Replies<DirectoryOutcome> outcome;
        s.changeDirectory([&](const BackupSummary&) { return adopt; }, [&] { return replace; },
                          outcome.callback());
        if (!outcome.wait())
            return std::unexpected(hostFailure("no answer"));
        return outcome.last();
    };

    // Choosing the current folder is cancelled, and its selection id is reported back to the
    // adapter.
    disk->selection = DirectorySelection{1, "/data", std::nullopt, std::nullopt};
    EXPECT_EQ(change(true, true).value(), DirectoryOutcome::Cancelled) << "the current folder again";
    EXPECT_EQ(disk->cancelled, std::vector<std::uint64_t>{1});

    disk->selection = DirectorySelection{2, "/empty", std::nullopt, std::nullopt};
    EXPECT_EQ(change(true, true).value(), DirectoryOutcome::Created);
    EXPECT_EQ(s.storageDirectory(), "/empty");
    EXPECT_EQ(s.expectedRevision(), disk->stored->revision);

    // A folder that holds a document: refusing both answers cancels selection 3. The next call
    // meets the same selection, because `disk->selection` is unchanged, and replacing its document
    // succeeds.
    disk->selection = DirectorySelection{3, "/other", storedEnvelope("found"), std::nullopt};
    EXPECT_EQ(change(false, false).value(), DirectoryOutcome::Cancelled);
    EXPECT_EQ(disk->cancelled.back(), 3u);
    EXPECT_EQ(change(false, true).value(), DirectoryOutcome::Replaced);
    EXPECT_EQ(s.storageDirectory(), "/other");
    disk->selection = DirectorySelection{5, "/third", storedEnvelope("found"), std::nullopt};
    EXPECT_EQ(change(true, false).value(), DirectoryOutcome::Adopted);
    EXPECT_EQ(disk->calls.back(), "activate");
    EXPECT_EQ(s.data().profileName, "Ada");
    EXPECT_EQ(s.expectedRevision(), "found");

    // A selection that carries an error code fails with that code and is cancelled. That makes
    // three cancelled ids in all: 1, 3 and 4.
    disk->selection = DirectorySelection{4, "/broken", std::nullopt, std::string("invalid-document")};
    EXPECT_EQ(change(true, true).error().code, "invalid-document");
    EXPECT_EQ(disk->cancelled.back(), 4u);
    EXPECT_EQ(disk->cancelled.size(), 3u) << "a move or an activation is never cancelled afterwards";
}

// ---- history ----

// Only planner content makes a step: the timer's own moves, a guide step and an action that changes
// nothing leave the history as it was, and a new change leaves nothing to redo.
TEST_F(SessionFixture, OnlyChangesOfPlannerContentAreSteps) {
    // After the undo, "Ada" can be redone. The focus start, end and discard, a delete of a project
    // that does not exist and a guide step neither add a step nor clear the redo. The rename to
    // Grace then clears it, and undoing Grace returns to Guest, because Ada was already undone.
    auto& s = started();
    rename(s, "Ada");
    ASSERT_TRUE(s.undo());
    ASSERT_TRUE(s.canRedo());
    s.dispatch(action::FocusStart{"2026-01-05T08:00:00.000Z", std::nullopt});
    s.dispatch(action::FocusEnd{"2026-01-05T08:30:00.000Z", "Reading"});
    s.dispatch(action::FocusDiscard{});
    s.dispatch(action::ProjectDelete{"no such project"});
    s.setGuideState([](GuideState g) {
        g.dismissedInvites.push_back("focus-insight");
        return g;
    });
    EXPECT_FALSE(s.canUndo());
    EXPECT_TRUE(s.canRedo()) << "none of these was a change to redo over";
    rename(s, "Grace");
    EXPECT_FALSE(s.canRedo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(s.data().profileName, "Guest");
}

// A timed record undone gives its pending session back, so the user confirms it again; a timer that
// moved on after a change (discarded, started) stays as it is.
TEST_F(SessionFixture, TheTimerComesBackOnlyWhereTheUndoneChangeLeftIt) {
    // `FocusSave` both adds the event and clears the pending session, so undoing it brings back
    // the pending session captured before the save, and redoing it clears the session again.
    auto& s = started();
    s.dispatch(action::FocusStart{"2026-01-05T08:00:00.000Z", std::nullopt});
    s.dispatch(action::FocusEnd{"2026-01-05T08:30:00.000Z", "Reading"});
    const auto pending = s.data().focusSession;
    s.dispatch(action::FocusSave{"rec", "2026-01-05T08:00:00.000Z", "2026-01-05T08:30:00.000Z", "Reading", "",
                                 std::nullopt});
    ASSERT_EQ(s.data().events.size(), 1u);
    ASSERT_TRUE(s.undo());
    EXPECT_TRUE(s.data().events.empty());
    EXPECT_EQ(s.data().focusSession, pending);
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.data().events.size(), 1u);
    EXPECT_FALSE(s.data().focusSession);

    // After this undo the session is pending again. The discard is not a step, so the redo brings
    // the event back without bringing back the discarded session.
    ASSERT_TRUE(s.undo());
    s.dispatch(action::FocusDiscard{});
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.data().events.size(), 1u);
    EXPECT_FALSE(s.data().focusSession) << "still discarded";
    s.dispatch(action::FocusStart{"2026-01-05T09:00:00.000Z", std::nullopt});
    const auto running = s.data().focusSession;
    ASSERT_TRUE(s.undo());
    EXPECT_TRUE(s.data().events.empty());
    EXPECT_EQ(s.data().focusSession, running) << "a running session is never stopped by an undo";
}

// Replacing the whole document (an adoption, which restore and a change of folder end with, or a reset)
// leaves nothing to undo or redo.
TEST_F(SessionFixture, ReplacingTheWholeDocumentClearsTheHistory) {
    // Round 0 adopts a document from outside and round 1 resets. Each round first leaves one step
    // to undo and one to redo, so the checks after the replacement show that both were cleared.
    auto& s = started();
    for (int replace = 0; replace < 2; ++replace) {
        rename(s, "one");
        rename(s, "two");
        ASSERT_TRUE(s.undo());
        ASSERT_TRUE(s.canUndo() && s.canRedo());
        Replies<Done> done;
        if (replace == 0)
            s.adoptDocument(storedEnvelope("from-outside"), done.callback());
        else
            s.reset(done.callback());
        ASSERT_TRUE(done.wait());
        ASSERT_TRUE(done.last());
        EXPECT_FALSE(s.canUndo()) << replace;
        EXPECT_FALSE(s.canRedo()) << replace;
        EXPECT_FALSE(s.undo());
    }
}

} // namespace
