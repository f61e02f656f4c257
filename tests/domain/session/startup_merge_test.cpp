// The start-up merge: the stored document, else the data of earlier versions, else a new document,
// and the guide view presented first.
#include "domain/session/startup_merge.h"

#include <gtest/gtest.h>

#include "domain/session/DesktopStorageAdapter.h"

namespace calmora::domain {
namespace {

using domain::GuidePresentation;

// A stored document with revision as given; its content is the new data named Ada, so the tests
// can tell it from legacy content.
DocumentEnvelope storedEnvelope(const std::string& revision) {
    DocumentEnvelope e;
    e.appVersion = "0.1.1-beta.2";
    e.savedAt = "2026-01-05T10:00:00.000Z";
    e.revision = revision;
    e.data = domain::newCompleteData("Ada");
    return e;
}

// Legacy app data with empty lists and the name Old, and no calendarDisplay, so migration must
// fill the display range.
const Json kLegacyApp = {{"events", Json::array()},
                         {"projects", Json::array()},
                         {"priorities", Json::array()},
                         {"profileName", "Old"}};

TEST(StartupMerge, ChoosesContentAndGuideView) {
    LoadResult none{"/data", std::nullopt};

    // With neither a stored document nor legacy data, the result is new content named after the
    // fallback name. The guide starts at Welcome, and there is no revision to expect.
    auto fresh = mergeStartup(none, LegacyData{}, "Guest").value();
    EXPECT_EQ(fresh.presentation, GuidePresentation::Welcome);
    EXPECT_EQ(fresh.content.appData.profileName, "Guest");
    EXPECT_EQ(fresh.expectedRevision, std::nullopt);

    // Legacy data only: its app data and language are taken over, and the missing display range
    // becomes 08:00 to 21:00. The getting-started run counts as welcomed and exited, so the guide
    // only invites.
    auto migrated =
        mergeStartup(none, LegacyData{kLegacyApp, std::nullopt, LanguagePreference::ZhCN}, "Guest").value();
    EXPECT_EQ(migrated.content.appData.profileName, "Old");
    EXPECT_EQ(migrated.content.appData.calendarDisplay.start, "08:00");
    EXPECT_EQ(migrated.content.appData.calendarDisplay.end, "21:00");
    EXPECT_EQ(migrated.content.languagePreference, LanguagePreference::ZhCN);
    EXPECT_EQ(migrated.presentation, GuidePresentation::Invite);
    const auto& run = migrated.content.guideState.runs.at("getting-started");
    EXPECT_TRUE(run.welcomed && run.exited);

    LoadResult stored{"/data", storedEnvelope("rev")};
    // The stored document wins over legacy data, and its revision becomes the one the next save
    // must expect.
    auto both =
        mergeStartup(stored, LegacyData{kLegacyApp, std::nullopt, LanguagePreference::ZhCN}, "Guest").value();
    EXPECT_EQ(both.content.appData.profileName, "Ada");
    EXPECT_EQ(both.expectedRevision, "rev");

    // Legacy app data whose events is a number fails the merge with invalid-document.
    EXPECT_EQ(mergeStartup(none, LegacyData{Json{{"events", 5}}, std::nullopt, {}}, "Guest").error().code,
              "invalid-document");

    // An unknown or absent legacy language falls back to System.
    EXPECT_EQ(legacyLanguageFromJson(Json("fr")), LanguagePreference::System);
    EXPECT_EQ(legacyLanguageFromJson(Json("zh-CN")), LanguagePreference::ZhCN);
    EXPECT_EQ(legacyLanguageFromJson(std::nullopt), LanguagePreference::System);
}

// Once the program has written its own document, nothing in the legacy store may keep that
// document from loading (it used to send every start into the storage-recovery view).
TEST(StartupMerge, WithAPrimaryDocumentTheLegacyStoreIsNotConsulted) {
    const LoadResult stored{"/data", storedEnvelope("mine")};
    Json nullRange = kLegacyApp;
    nullRange["calendarDisplay"] = nullptr;
    struct Case {
        const char* name;
        Result<LegacyData> legacy;
    };
    // Every kind of broken legacy store, including one that could not be read. With a stored
    // document, each must still merge to the stored content, revision and System language, even
    // when the legacy language is ZhCN.
    const Case cases[] = {
        {"app data of the wrong shape", LegacyData{Json{{"events", 5}}, std::nullopt, {}}},
        {"app data that is not an object", LegacyData{Json("old"), Json(7), LanguagePreference::ZhCN}},
        {"a display range of null", LegacyData{nullRange, std::nullopt, {}}},
        {"a store that cannot be read",
         std::unexpected(hostFailure("store file is damaged: not a JSON object"))},
    };
    for (const auto& c : cases) {
        auto merged = mergeStartup(stored, c.legacy, "Guest");
        ASSERT_TRUE(merged) << c.name << ": " << merged.error().text;
        EXPECT_EQ(merged->content.appData.profileName, "Ada") << c.name;
        EXPECT_EQ(merged->expectedRevision, "mine") << c.name;
        EXPECT_EQ(merged->content.languagePreference, LanguagePreference::System) << c.name;
    }
}

TEST(StartupMerge, WithoutAPrimaryDocumentLegacyDataDecides) {
    const LoadResult none{"/data", std::nullopt};
    Json nullRange = kLegacyApp;
    nullRange["calendarDisplay"] = nullptr;
    // Without a stored document, a null display range is migrated as if it were absent.
    auto migrated = mergeStartup(none, LegacyData{nullRange, std::nullopt, {}}, "Guest");
    ASSERT_TRUE(migrated) << migrated.error().text;
    EXPECT_EQ(migrated->content.appData.calendarDisplay.start, "08:00") << "null counts as no display range";
    EXPECT_EQ(migrated->content.appData.calendarDisplay.end, "21:00");

    // Without a stored document, a legacy store that could not be read fails the merge with the
    // store's own text.
    EXPECT_EQ(
        mergeStartup(none, std::unexpected(hostFailure("store file is damaged: x")), "Guest").error().text,
        "store file is damaged: x");
}

} // namespace
} // namespace calmora::domain
