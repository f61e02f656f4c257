// The document session: debounced, serial, revision-carrying saves and the whole-document
// operations, over an in-memory adapter.
#include "ui/core/DocumentSession.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/ui/core/fake_storage_adapter.h"

using namespace calmora::core;
using calmora::testing::FakeStorageAdapter;
namespace action = calmora::ui::action;

namespace {

struct SessionFixture : ::testing::Test {
    std::shared_ptr<FakeStorageAdapter::State> disk = std::make_shared<FakeStorageAdapter::State>();
    std::vector<LanguagePreference> applied;
    int uuid = 0;
    std::unique_ptr<DocumentSession> session;

    DocumentSession& make() {
        DocumentSession::Services services;
        services.applyLanguage = [this](LanguagePreference p) {
            applied.push_back(p);
            return std::string(p == LanguagePreference::ZhCN ? "zh-CN" : "en");
        };
        services.defaultProfileName = [] { return std::string("Guest"); };
        services.readSystemLocale = [] { return std::string("en"); };
        services.now = [] { return Instant(std::chrono::milliseconds(1767600000000)); };
        services.newUuid = [this] { return "rev-" + std::to_string(++uuid); };
        session = std::make_unique<DocumentSession>(std::make_unique<FakeStorageAdapter>(disk), services);
        return *session;
    }

    DocumentSession& started() {
        auto& s = make();
        s.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return s.loaded(); }, 2000));
        return s;
    }

    static void rename(DocumentSession& s, const std::string& name) {
        s.dispatch(action::ProfileRename{name});
    }

    bool waitForSaves(std::size_t n, int ms = 2000) {
        return QTest::qWaitFor([&] { return disk->saves.size() >= n; }, ms);
    }
    bool settled(DocumentSession& s) {
        return QTest::qWaitFor([&] { return !s.hasPendingWrites(); }, 2000);
    }
};

DocumentEnvelope storedEnvelope(const std::string& revision) {
    DocumentEnvelope e;
    e.appVersion = "0.1.1-beta.2";
    e.savedAt = "2026-01-05T10:00:00.000Z";
    e.revision = revision;
    e.data = calmora::ui::newCompleteData("Ada");
    return e;
}

TEST_F(SessionFixture, FirstStartSavesOnceWithNoExpectedRevision) {
    QElapsedTimer clock;
    clock.start();
    auto& s = started();
    EXPECT_EQ(s.saveState(), SaveState::Loading) << "the first save is scheduled right after the load";
    ASSERT_TRUE(waitForSaves(1));
    EXPECT_GE(clock.elapsed(), DocumentSession::kSaveDelayMs);
    EXPECT_EQ(disk->saves[0].expectedRevision, std::nullopt);
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    QTest::qWait(400);
    EXPECT_EQ(disk->saves.size(), 1u);
}

TEST_F(SessionFixture, AStoredDocumentIsSavedOnceExpectingItsRevision) {
    disk->stored = storedEnvelope("on-disk");
    auto& s = started();
    EXPECT_EQ(s.data().profileName, "Ada");
    ASSERT_TRUE(waitForSaves(1));
    EXPECT_EQ(disk->saves[0].expectedRevision, "on-disk");
}

TEST_F(SessionFixture, BurstOfEditsGivesOneSave) {
    auto& s = started();
    ASSERT_TRUE(waitForSaves(1));
    ASSERT_TRUE(settled(s));
    for (int i = 0; i < 3; ++i) {
        rename(s, "name " + std::to_string(i));
        QTest::qWait(100);
    }
    EXPECT_EQ(disk->saves.size(), 1u) << "nothing is written while edits keep coming";
    ASSERT_TRUE(waitForSaves(2));
    ASSERT_TRUE(settled(s));
    QTest::qWait(300);
    ASSERT_EQ(disk->saves.size(), 2u);
    EXPECT_EQ(disk->saves[1].expectedRevision, disk->saves[0].revision);
    EXPECT_EQ(disk->stored->data.appData.profileName, "name 2");
}

TEST_F(SessionFixture, AnEditDuringARunningSaveIsSavedAfterItWithItsRevision) {
    auto& s = started();
    disk->holdSaves = true;
    ASSERT_TRUE(waitForSaves(1));
    rename(s, "during");
    QTest::qWait(DocumentSession::kSaveDelayMs + 100);
    EXPECT_EQ(disk->saves.size(), 1u) << "the second save waits for the first";
    disk->releaseOne();
    ASSERT_TRUE(waitForSaves(2));
    EXPECT_EQ(disk->saves[1].expectedRevision, disk->saves[0].revision);
    disk->releaseOne();
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    EXPECT_EQ(disk->stored->data.appData.profileName, "during");
}

TEST_F(SessionFixture, ConflictsAndFailuresAndForcedSave) {
    auto& s = started();
    ASSERT_TRUE(waitForSaves(1));
    ASSERT_TRUE(settled(s));

    disk->stored->revision = "changed-by-another-program";
    rename(s, "mine");
    ASSERT_TRUE(waitForSaves(2));
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.saveState(), SaveState::Error);
    EXPECT_TRUE(s.saveConflict());
    EXPECT_EQ(disk->stored->revision, "changed-by-another-program") << "the other file is not overwritten";

    std::optional<Result<Done>> forced;
    s.forceSave([&](Result<Done> r) { forced = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return forced.has_value(); }, 2000));
    EXPECT_TRUE(*forced);
    EXPECT_FALSE(s.saveConflict());
    EXPECT_EQ(s.saveState(), SaveState::Saved);
    EXPECT_EQ(disk->stored->data.appData.profileName, "mine");

    disk->saveError = "无法写入临时数据文件: No space left on device (os error 28)";
    rename(s, "again");
    ASSERT_TRUE(waitForSaves(4));
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.saveState(), SaveState::Error);
    EXPECT_FALSE(s.saveConflict());
}

TEST_F(SessionFixture, AFailedLoadNeverSaves) {
    disk->loadError = "数据文件不是有效的 JSON: syntax error";
    auto& s = started();
    EXPECT_EQ(s.storageError(), *disk->loadError);
    EXPECT_EQ(s.saveState(), SaveState::Error);
    rename(s, "edit");
    QTest::qWait(400);
    EXPECT_TRUE(disk->saves.empty());
    EXPECT_EQ(s.data().profileName, "edit") << "the content in memory still changes";
}

TEST_F(SessionFixture, AfterResetNothingIsSavedUntilTheNextEdit) {
    disk->stored = storedEnvelope("on-disk");
    auto& s = started();
    ASSERT_TRUE(waitForSaves(1));
    ASSERT_TRUE(settled(s));
    bool reset = false;
    s.reset([&](Result<Done> r) { reset = r.has_value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reset; }, 2000));
    EXPECT_FALSE(disk->stored.has_value());
    EXPECT_EQ(applied.back(), LanguagePreference::System);
    QTest::qWait(400);
    EXPECT_EQ(disk->saves.size(), 1u);
    rename(s, "new start");
    ASSERT_TRUE(waitForSaves(2));
    EXPECT_EQ(disk->saves[1].expectedRevision, std::nullopt);
}

TEST_F(SessionFixture, RestoreSettlesARunningFocusSession) {
    struct Case {
        const char* startedAt;
        const char* endedAt;
    };
    const Case cases[] = {{"2026-01-05T09:00:00.000Z", "2026-01-05T10:00:00.000Z"},
                          {"2026-01-05T10:30:00.000Z", "2026-01-05T10:30:00.000Z"}};
    for (const auto& c : cases) {
        disk = std::make_shared<FakeStorageAdapter::State>();
        auto& s = started();
        auto backup = storedEnvelope("backup-rev");
        backup.data.appData.focusSession =
            FocusSession{FocusStatus::Running, c.startedAt, {}, {}, {}, Json::object()};
        disk->restoreChoice = backup;
        std::optional<BackupSummary> asked;
        std::optional<Result<bool>> restored;
        s.restoreData(
            [&](const BackupSummary& summary) {
                asked = summary;
                return true;
            },
            [&](Result<bool> r) { restored = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return restored.has_value(); }, 2000));
        ASSERT_TRUE(*restored && **restored);
        EXPECT_EQ(asked->savedAt, "2026-01-05T10:00:00.000Z");
        ASSERT_TRUE(s.data().focusSession);
        EXPECT_EQ(s.data().focusSession->status, FocusStatus::Pending);
        EXPECT_EQ(s.data().focusSession->endedAt, c.endedAt);
        EXPECT_NE(disk->stored->revision, "backup-rev") << "a restored backup is stored under a new revision";
        EXPECT_EQ(s.expectedRevision(), disk->stored->revision);
    }
}

TEST_F(SessionFixture, ChangeOfFolder) {
    auto& s = started();
    ASSERT_TRUE(settled(s));
    auto change = [&](bool adopt, bool replace) {
        std::optional<Result<DirectoryOutcome>> outcome;
        s.changeDirectory([&](const BackupSummary&) { return adopt; }, [&] { return replace; },
                          [&](Result<DirectoryOutcome> r) { outcome = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 2000));
        return outcome.value_or(std::unexpected(std::string("no answer")));
    };

    disk->selection = DirectorySelection{1, "/data", std::nullopt, std::nullopt};
    EXPECT_EQ(change(true, true).value(), DirectoryOutcome::Cancelled) << "the current folder again";
    EXPECT_EQ(disk->cancelled, std::vector<std::uint64_t>{1});

    disk->selection = DirectorySelection{2, "/empty", std::nullopt, std::nullopt};
    EXPECT_EQ(change(true, true).value(), DirectoryOutcome::Created);
    EXPECT_EQ(s.storageDirectory(), "/empty");
    EXPECT_EQ(s.expectedRevision(), disk->stored->revision);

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

    disk->selection = DirectorySelection{4, "/broken", std::nullopt, std::string("invalid-document")};
    EXPECT_EQ(change(true, true).error(), "invalid-document");
    EXPECT_EQ(disk->cancelled.back(), 4u);
}

TEST(StartupMerge, ChoosesContentAndGuideView) {
    using calmora::ui::GuidePresentation;
    const Json legacyApp = {{"events", Json::array()},
                            {"projects", Json::array()},
                            {"priorities", Json::array()},
                            {"profileName", "Old"}};
    LoadResult none{"/data", std::nullopt};

    auto fresh = mergeStartup(none, LegacyData{}, "Guest").value();
    EXPECT_EQ(fresh.presentation, GuidePresentation::Welcome);
    EXPECT_EQ(fresh.content.appData.profileName, "Guest");
    EXPECT_EQ(fresh.expectedRevision, std::nullopt);

    auto migrated =
        mergeStartup(none, LegacyData{legacyApp, std::nullopt, LanguagePreference::ZhCN}, "Guest").value();
    EXPECT_EQ(migrated.content.appData.profileName, "Old");
    EXPECT_EQ(migrated.content.appData.calendarDisplay.start, "08:00");
    EXPECT_EQ(migrated.content.appData.calendarDisplay.end, "21:00");
    EXPECT_EQ(migrated.content.languagePreference, LanguagePreference::ZhCN);
    EXPECT_EQ(migrated.presentation, GuidePresentation::Invite);
    const auto& run = migrated.content.guideState.runs.at("getting-started");
    EXPECT_TRUE(run.welcomed && run.exited);

    LoadResult stored{"/data", storedEnvelope("rev")};
    auto both =
        mergeStartup(stored, LegacyData{legacyApp, std::nullopt, LanguagePreference::ZhCN}, "Guest").value();
    EXPECT_EQ(both.content.appData.profileName, "Ada");
    EXPECT_EQ(both.expectedRevision, "rev");

    EXPECT_EQ(mergeStartup(none, LegacyData{Json{{"events", 5}}, std::nullopt, {}}, "Guest").error(),
              "invalid-document");

    EXPECT_EQ(legacyLanguageFromJson(Json("fr")), LanguagePreference::System);
    EXPECT_EQ(legacyLanguageFromJson(Json("zh-CN")), LanguagePreference::ZhCN);
    EXPECT_EQ(legacyLanguageFromJson(std::nullopt), LanguagePreference::System);
}

} // namespace
