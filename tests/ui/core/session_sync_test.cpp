// The session beside another writer of its document (another machine on a synced folder), over the
// in-memory adapter: the watch's notice, adoption when nothing is pending, the three-way merge when
// both sides changed, the clash file, and the recovery choices when a merge cannot be made.
#include "ui/core/DocumentSession.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "domain/document/envelope.h"
#include "tests/domain/planner/event_builders.h"
#include "tests/ui/core/fake_storage_adapter.h"
#include "tests/ui/support/fake_clock.h"
#include "tests/ui/support/replies.h"

using namespace calmora::core;
using calmora::testing::FakeStorageAdapter;
using calmora::testing::Replies;
namespace action = calmora::domain::action;
namespace test = calmora::test;

namespace {

Project project(const std::string& id, const std::string& name) {
    return Project{id, name, "", "#6a9f80", false, "2026-01-02T08:00:00.000Z", Json::object()};
}

struct SyncFixture : ::testing::Test {
    std::shared_ptr<FakeStorageAdapter::State> disk = std::make_shared<FakeStorageAdapter::State>();
    int uuid = 0;
    calmora::testing::FakeClock clock;
    std::unique_ptr<DocumentSession> session;

    // A session that has loaded and written its first document, and waits on the watch (unless it was
    // told to hold the watch back).
    DocumentSession& started(bool deferWatching = false) {
        DocumentSession::Services services;
        services.applyLanguage = [](LanguagePreference) { return std::string("en"); };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        services.newUuid = [this] { return "rev-" + std::to_string(++uuid); };
        session =
            std::make_unique<DocumentSession>(std::make_unique<FakeStorageAdapter>(disk), services, clock);
        if (deferWatching)
            session->deferWatching();
        session->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->loaded(); }, 5000));
        EXPECT_TRUE(flushAfter(DocumentSession::kSaveDelay));
        return *session;
    }

    bool flushAfter(std::chrono::milliseconds time) {
        clock.advance(time);
        Replies<Done> flushed;
        session->flush(flushed.callback());
        return flushed.wait();
    }
    bool settled() {
        return QTest::qWaitFor([&] { return !session->hasPendingWrites(); }, 5000);
    }

    // Another writer stores its own version of the document, changed by `change`.
    void writeElsewhere(const std::function<void(CompleteData&)>& change) {
        DocumentEnvelope other = *disk->stored;
        change(other.data);
        other.revision = "elsewhere-" + std::to_string(++uuid);
        disk->stored = other;
    }
    std::size_t savesExpecting(const std::string& revision) const {
        return std::count_if(disk->saves.begin(), disk->saves.end(),
                             [&](const auto& s) { return s.expectedRevision == revision; });
    }
};

TEST_F(SyncFixture, WithNothingPendingTheStoredDocumentIsAdoptedWithoutASave) {
    auto& s = started();
    QSignalSpy updated(&s, &DocumentSession::updatedFromOutside);
    s.dispatch(action::ProfileRename{"Ada"});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(s.canUndo());
    const std::size_t saves = disk->saves.size();

    writeElsewhere([](CompleteData& d) { d.appData.projects.push_back(project("p9", "Garden")); });
    disk->notifyOutsideChange();
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_EQ(s.data().projects.size(), 1u);
    EXPECT_EQ(s.data().profileName, "Ada");
    EXPECT_EQ(s.expectedRevision(), disk->stored->revision);
    EXPECT_FALSE(s.canUndo()) << "an undo would take the other side's change away";
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    ASSERT_TRUE(flushAfter(std::chrono::seconds(10)));
    EXPECT_EQ(disk->saves.size(), saves) << "an adopted document is already stored";
    EXPECT_EQ(s.syncCounts().adopted, 1);
    EXPECT_EQ(disk->watchedRevision, disk->stored->revision) << "and the watch goes on from it";
}

// At start-up the first look at the stored file waits until the document is on screen: what another
// writer stored meanwhile is still adopted once the watch begins.
TEST_F(SyncFixture, AHeldBackWatchBeginsWhenAskedAndStillSeesWhatChangedMeanwhile) {
    auto& s = started(true);
    EXPECT_FALSE(disk->watch) << "no watch before it is asked for";
    const std::string known = s.expectedRevision().value_or("");
    QSignalSpy updated(&s, &DocumentSession::updatedFromOutside);
    writeElsewhere([](CompleteData& d) { d.appData.projects.push_back(project("p9", "Garden")); });

    s.startWatching();
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(disk->watch); }, 5000));
    EXPECT_EQ(disk->watchedRevision, known) << "it asks from the revision the session last stored";
    disk->notifyOutsideChange();
    ASSERT_TRUE(updated.wait(5000));
    EXPECT_EQ(s.data().projects.size(), 1u);
    EXPECT_EQ(s.expectedRevision(), disk->stored->revision);
}

TEST_F(SyncFixture, ANoticeOfTheSessionsOwnSaveChangesNothing) {
    auto& s = started();
    QSignalSpy content(&s, &DocumentSession::contentChanged);
    s.dispatch(action::ProfileRename{"Ada"});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    const std::size_t saves = disk->saves.size();
    disk->notifyOutsideChange(); // the host saw the session's own write
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(disk->watch); }, 5000));
    EXPECT_EQ(content.count(), 1);
    EXPECT_EQ(disk->saves.size(), saves);
    EXPECT_EQ(s.syncCounts().adopted + s.syncCounts().merged, 0);
}

// Ours renamed, theirs added a project: whichever way the session learns of theirs (the watch while a
// change waits for its save, or the save refused for the revision), both changes end up stored, by a
// save that expects their revision.
TEST_F(SyncFixture, BothSidesChangesAreMergedAndStored) {
    for (const bool byWatch : {true, false}) {
        SCOPED_TRACE(byWatch ? "notice with a change pending" : "save refused for the revision");
        disk = std::make_shared<FakeStorageAdapter::State>();
        auto& s = started();
        s.dispatch(action::ProfileRename{"Ada"});
        ASSERT_TRUE(s.canUndo());
        writeElsewhere([](CompleteData& d) { d.appData.projects.push_back(project("p9", "Garden")); });
        const std::string theirs = disk->stored->revision;
        if (byWatch) {
            disk->notifyOutsideChange();
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.syncCounts().merged == 1; }, 5000));
        }
        ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
        ASSERT_TRUE(settled());
        EXPECT_EQ(s.syncCounts().merged, 1);
        EXPECT_EQ(s.saveState(), SaveState::Saved);
        EXPECT_FALSE(s.saveConflict());
        EXPECT_EQ(savesExpecting(theirs), 1u);
        EXPECT_EQ(disk->stored->data.appData.profileName, "Ada");
        ASSERT_EQ(disk->stored->data.appData.projects.size(), 1u);
        EXPECT_EQ(disk->stored->data.appData.projects[0].id, "p9");
        EXPECT_EQ(s.data(), disk->stored->data.appData);
        EXPECT_EQ(s.expectedRevision(), disk->stored->revision);
        EXPECT_TRUE(disk->conflictFiles.empty());
        EXPECT_FALSE(s.canUndo());
    }
}

TEST_F(SyncFixture, AClashKeepsOursAndTheirsInAConflictFileToldOnce) {
    auto& s = started();
    QSignalSpy told(&s, &DocumentSession::conflictFileSaved);
    s.dispatch(action::ProfileRename{"Ours"});
    writeElsewhere([](CompleteData& d) {
        d.appData.profileName = "Theirs";
        d.appData.projects.push_back(project("p9", "Garden"));
    });
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(settled());
    EXPECT_EQ(disk->stored->data.appData.profileName, "Ours");
    EXPECT_EQ(disk->stored->data.appData.projects.size(), 1u) << "the rest of theirs merges";
    ASSERT_EQ(disk->conflictFiles.size(), 1u);
    const auto& [name, copy] = *disk->conflictFiles.begin();
    EXPECT_TRUE(name.starts_with("calmora-conflict-") && name.ends_with(".json")) << name;
    EXPECT_EQ(copy.documentType, DocumentType::Backup);
    EXPECT_EQ(copy.data.appData.profileName, "Theirs");
    EXPECT_TRUE(validateEnvelope(toJson(copy))) << "restore accepts it";
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told[0][0].toString().toStdString(), name);
    EXPECT_EQ(s.syncCounts().clashes, 1);
    EXPECT_EQ(s.saveState(), SaveState::Saved);
}

// Another writer that gets in before every merged save: the session merges again a bounded number of
// times, then leaves the choice to the user, having overwritten nothing.
TEST_F(SyncFixture, AWriterThatAlwaysGetsInFirstEndsInTheRecoveryChoices) {
    auto& s = started();
    s.dispatch(action::ProfileRename{"Ours"});
    int otherWrites = 0;
    disk->holdSaves = true;
    clock.advance(DocumentSession::kSaveDelay);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!disk->held.empty()) {
                writeElsewhere([&](CompleteData& d) {
                    d.appData.projects.push_back(project("p" + std::to_string(++otherWrites), "x"));
                });
                disk->releaseOne();
            }
            return !s.hasPendingWrites();
        },
        5000));
    EXPECT_EQ(otherWrites, 1 + DocumentSession::kMergeAttempts);
    EXPECT_EQ(s.saveState(), SaveState::Error);
    EXPECT_TRUE(s.saveConflict());
    EXPECT_EQ(disk->stored->data.appData.profileName, "Guest");
}

TEST_F(SyncFixture, AMergeThatWouldNotValidateMergesNothing) {
    auto& s = started();
    s.dispatch(action::ProfileRename{"Ours"});
    const AppData before = s.data();
    writeElsewhere(
        [](CompleteData& d) { d.appData.events.push_back(test::event("z", "2025-03-06", "09:00", -5)); });
    const std::string theirs = disk->stored->revision;
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(settled());
    EXPECT_EQ(s.saveState(), SaveState::Error);
    EXPECT_TRUE(s.saveConflict());
    EXPECT_EQ(s.data(), before);
    EXPECT_EQ(disk->stored->revision, theirs);
    EXPECT_TRUE(s.canUndo());
}

constexpr const char* kCopy = "calmora-data.sync-conflict-20260105-083012-ABCDEFG.json";

// The sync program kept this session's own write as a conflict copy and gave the document the other
// machine's version: the copy merges three-way from what that write was made from, so the other side's
// change stays and this side's comes back; the copy is then moved aside.
TEST_F(SyncFixture, AConflictCopyOfAnOwnWriteMergesThreeWayAndIsSetAside) {
    auto& s = started();
    const DocumentEnvelope before = *disk->stored;
    s.dispatch(action::ProfileRename{"Ada"});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    disk->copies[kCopy] = *disk->stored; // this side's write, kept aside by the sync program
    DocumentEnvelope theirs = before;    // theirs, made from the same document
    theirs.data.appData.projects.push_back(project("p9", "Garden"));
    theirs.data.appData.events.push_back(test::event("gone-later", "2026-01-07"));
    theirs.revision = "laptop";
    disk->stored = theirs;
    disk->notifyOutsideChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disk->setAside.empty(); }, 5000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(disk->setAside, std::vector<std::string>{kCopy});
    EXPECT_EQ(disk->stored->data.appData.profileName, "Ada");
    EXPECT_EQ(disk->stored->data.appData.projects.size(), 1u);
    EXPECT_TRUE(disk->stored->data.appData.events.indexOf("gone-later"));
    EXPECT_EQ(s.syncCounts().copiesMerged, 1);
    EXPECT_EQ(s.syncCounts().clashes, 0);
    EXPECT_EQ(s.data(), disk->stored->data.appData);
}

// The sync program kept only this session's last write aside, and the other machine's version was made
// from the document before this session's two writes: merged against the last write (or adopted,
// with nothing pending), the first write's record would be taken for one the other machine deleted.
TEST_F(SyncFixture, AVersionMadeFromAnOlderDocumentKeepsEveryWriteSinceThen) {
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "a change waits for its save" : "nothing pending");
        disk = std::make_shared<FakeStorageAdapter::State>();
        auto& s = started();
        const DocumentEnvelope before = *disk->stored;
        s.dispatch(action::CalendarCreate{test::event("first", "2026-01-06")});
        ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
        s.dispatch(action::CalendarCreate{test::event("second", "2026-01-07")});
        ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
        disk->copies[kCopy] = *disk->stored;
        DocumentEnvelope theirs = before;
        theirs.data.appData.projects.push_back(project("p9", "Garden"));
        theirs.revision = "laptop";
        disk->stored = theirs;
        if (pending)
            s.dispatch(action::ProfileRename{"Ada"});
        disk->notifyOutsideChange();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !disk->setAside.empty(); }, 5000));
        ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
        ASSERT_TRUE(settled());
        const auto& stored = disk->stored->data.appData;
        EXPECT_TRUE(stored.events.indexOf("first"));
        EXPECT_TRUE(stored.events.indexOf("second"));
        EXPECT_EQ(stored.projects.size(), 1u);
        EXPECT_EQ(stored.profileName, pending ? "Ada" : "Guest");
        EXPECT_EQ(s.syncCounts().clashes, 0);
        EXPECT_EQ(s.data(), stored);
    }
}

// A copy of this session's merge of the other machine's version, once the session has deleted a record
// of its own since: merged against what it was made from (the other machine's version, which never had
// the record), the copy would bring the record back.
TEST_F(SyncFixture, ACopyOfAnOwnMergeBringsNothingDeletedSinceBack) {
    auto& s = started();
    DocumentEnvelope theirs = *disk->stored;
    s.dispatch(action::CalendarCreate{test::event("mine", "2026-01-06")});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    theirs.data.appData.projects.push_back(project("p9", "Garden"));
    theirs.revision = "laptop";
    disk->stored = theirs;
    s.dispatch(action::ProfileRename{"Ada"});
    disk->notifyOutsideChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.syncCounts().merged == 1; }, 5000));
    ASSERT_TRUE(settled());
    const DocumentEnvelope merge = *disk->stored;
    ASSERT_TRUE(merge.data.appData.events.indexOf("mine"));

    s.dispatch(action::CalendarDelete{"mine"});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    disk->copies[kCopy] = merge;
    disk->notifyOutsideChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disk->setAside.empty(); }, 5000));
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    ASSERT_TRUE(settled());
    const auto& stored = disk->stored->data.appData;
    EXPECT_FALSE(stored.events.indexOf("mine"));
    EXPECT_EQ(stored.projects.size(), 1u);
    EXPECT_EQ(stored.profileName, "Ada");
    EXPECT_EQ(s.data(), stored);
}

// A save whose write went through but whose check failed (the sync program replaced the file at once and
// kept the write as a copy) is still this session's own: its copy is set aside, and what the session
// deleted since stays deleted.
TEST_F(SyncFixture, ACopyOfAWriteWhoseCheckFailedIsTheSessionsOwn) {
    auto& s = started();
    s.dispatch(action::CalendarCreate{test::event("mine", "2026-01-06")});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));
    DocumentEnvelope copy = *disk->stored;
    disk->saveError = "写入后的数据校验失败";
    s.dispatch(action::ProfileRename{"Ada"});
    flushAfter(DocumentSession::kSaveDelay); // the save fails
    copy.data.appData.profileName = "Ada";
    copy.revision = disk->saves.back().revision;
    disk->saveError.reset();
    s.dispatch(action::CalendarDelete{"mine"});
    ASSERT_TRUE(flushAfter(DocumentSession::kSaveDelay));

    disk->copies[kCopy] = copy;
    disk->notifyOutsideChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disk->setAside.empty(); }, 5000));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(disk->stored->data.appData.events.indexOf("mine"));
    EXPECT_EQ(disk->stored->data.appData.profileName, "Ada");
    EXPECT_EQ(s.data(), disk->stored->data.appData);
}

// A copy nobody here wrote is left for the session that wrote it while running, and one that does not
// validate is left alone; at the next start both sides' records of a valid one are kept.
TEST_F(SyncFixture, CopiesOfUnknownBaseWaitForTheStartAndInvalidOnesStay) {
    DocumentEnvelope other = calmora::testing::storedEnvelope("other-machine", "Guest");
    other.data.appData.projects.push_back(project("p9", "Garden"));
    disk->copies[kCopy] = other;
    disk->copies["calmora-data (conflicted copy 2026-01-05).json"] = std::nullopt;
    disk->copies["calmora-data.json.123-1.tmp"] = other; // not a conflict copy by its name

    auto& s = started();
    disk->notifyOutsideChange(); // the first look
    ASSERT_TRUE(QTest::qWaitFor([&] { return !disk->setAside.empty(); }, 5000));
    ASSERT_TRUE(settled());
    EXPECT_EQ(disk->setAside, std::vector<std::string>{kCopy});
    EXPECT_EQ(disk->copies.size(), 2u) << "the invalid copy and the other file stay";
    EXPECT_EQ(disk->stored->data.appData.projects.size(), 1u);

    // Running, a copy of a document this session never wrote is not merged.
    other.revision = "still-other";
    disk->copies["calmora-data (Laptop's conflicted copy 2026-01-06).json"] = other;
    disk->notifyOutsideChange();
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(disk->watch); }, 5000));
    EXPECT_EQ(disk->setAside.size(), 1u);
    EXPECT_EQ(s.syncCounts().copiesMerged, 1);
}

} // namespace
