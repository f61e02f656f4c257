// The shipped string tables, read from the resources compiled into calmora_i18n: both languages complete,
// alike in keys and placeholders, with the key counts the product defines.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QResource>

#include "domain/guide/guide_controller.h"
#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

class StringTablesTest : public ::testing::Test {
  protected:
    // The tables are loaded once and shared by every test in the suite through the static pointer.
    // A load failure stops setup with the error text.
    static void SetUpTestSuite() {
        localization = new Localization;
        const auto loaded = localization->loadBundledTables();
        ASSERT_TRUE(loaded) << loaded.error().toStdString();
    }
    static void TearDownTestSuite() {
        delete localization;
        localization = nullptr;
    }
    // The Translator is owned by the shared Localization and stays valid until TearDownTestSuite
    // deletes it.
    static const Translator& tables() { return localization->translator(); }

    // A missing key gives an empty string, so the emptiness checks below catch missing entries as
    // well as empty ones.
    static std::string text(Language language, std::string_view ns, const std::string& key) {
        const std::string* found = tables().find(language, ns, key);
        return found ? *found : std::string();
    }

    static inline Localization* localization = nullptr;
};

// Collects the names inside {{ }}, allowing spaces around them, and sorts them. For example, "{{
// count }} of {{total}}" gives [count, total], so two languages may place the same placeholders in
// a different order but must use each one the same number of times.
std::vector<std::string> placeholders(const std::string& text) {
    static const std::regex pattern(R"(\{\{\s*(\w+)\s*\}\})");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        names.push_back((*it)[1]);
    std::ranges::sort(names);
    return names;
}

TEST_F(StringTablesTest, EveryNamespaceHasItsKeyCountInBothLanguages) {
    const std::map<std::string_view, std::size_t> expected{
        {"common", 47}, {"calendar", 133}, {"projects", 23}, {"insights", 69},
        {"guides", 38}, {"settings", 121}, {"share", 54},
    };
    // Guards against a namespace being added without an expected count; at() below would throw for
    // such a namespace.
    ASSERT_EQ(expected.size(), kNamespaces.size());
    for (std::string_view ns : kNamespaces) {
        EXPECT_EQ(tables().keys(Language::English, ns).size(), expected.at(ns)) << ns;
        // The Chinese key set must equal the English one exactly, so counts are checked only for
        // English.
        EXPECT_EQ(tables().keys(Language::SimplifiedChinese, ns), tables().keys(Language::English, ns)) << ns;
    }
}

TEST_F(StringTablesTest, BothLanguagesUseTheSamePlaceholdersAndNoTextIsEmpty) {
    for (std::string_view ns : kNamespaces) {
        for (const std::string& key : tables().keys(Language::English, ns)) {
            // English keys drive the loop; the equal key sets checked above make this cover
            // Chinese too.
            const std::string english = text(Language::English, ns, key);
            const std::string chinese = text(Language::SimplifiedChinese, ns, key);
            EXPECT_FALSE(english.empty()) << ns << "." << key;
            EXPECT_FALSE(chinese.empty()) << ns << "." << key;
            EXPECT_EQ(placeholders(chinese), placeholders(english)) << ns << "." << key;
        }
    }
}

// Keys are scanned in each language separately, since plural keys could differ between the tables.
TEST_F(StringTablesTest, PluralVariantsStandBesideTheirBareKeyWithItsOtherText) {
    for (Language language : kLanguages) {
        for (std::string_view ns : kNamespaces) {
            for (const std::string& key : tables().keys(language, ns)) {
                for (std::string_view suffix : {"_one", "_other"}) {
                    if (!key.ends_with(suffix))
                        continue;
                    // For example, prioritySegments_other gives prioritySegments. That bare key
                    // must exist, must have an _one sibling, and must read the same as its _other
                    // form.
                    const std::string bare = key.substr(0, key.size() - suffix.size());
                    ASSERT_NE(tables().find(language, ns, bare), nullptr) << ns << "." << key;
                    EXPECT_NE(tables().find(language, ns, bare + "_one"), nullptr) << ns << "." << bare;
                    EXPECT_EQ(text(language, ns, bare), text(language, ns, bare + "_other"))
                        << ns << "." << bare;
                }
            }
        }
    }
}

TEST_F(StringTablesTest, ChineseNamesTheApplicationInChinese) {
    // The Chinese application name is read from the table rather than written here, and is then
    // required in place of the English name throughout.
    const std::string chineseName = text(Language::SimplifiedChinese, "common", "appName");
    EXPECT_EQ(text(Language::English, "common", "appName"), "Calmora");
    EXPECT_NE(chineseName, "Calmora");
    // The fallback initial of an empty profile name is the first character of the application name.
    EXPECT_EQ(text(Language::SimplifiedChinese, "common", "profileInitial"), "小");
    EXPECT_TRUE(chineseName.starts_with("小"));
    // The English fallback initial is the first letter of the English application name.
    EXPECT_EQ(text(Language::English, "common", "profileInitial"), "C");
    for (std::string_view ns : kNamespaces) {
        for (const std::string& key : tables().keys(Language::English, ns)) {
            // Any English text that names the application must use the Chinese name in its Chinese
            // form, and a Chinese text may use it only then.
            const bool namesApp = text(Language::English, ns, key).contains("Calmora");
            const std::string chinese = text(Language::SimplifiedChinese, ns, key);
            EXPECT_FALSE(chinese.contains("Calmora")) << ns << "." << key;
            EXPECT_EQ(chinese.contains(chineseName), namesApp) << ns << "." << key;
        }
    }
}

TEST_F(StringTablesTest, WelcomeTitleHasOneLineBreakInBothLanguages) {
    for (Language language : kLanguages) {
        const std::string title = text(language, "guides", "welcomeTitle");
        // Exactly one line break, placed between the two lines and at neither end.
        EXPECT_EQ(std::ranges::count(title, '\n'), 1) << title;
        EXPECT_FALSE(title.starts_with('\n') || title.ends_with('\n')) << title;
    }
    EXPECT_EQ(text(Language::English, "guides", "welcomeTitle"),
              "Make room for life first\nRecord work after it happens");
}

TEST_F(StringTablesTest, TextsReadAsTheProductDefinesThem) {
    const Translator& t = tables();
    // English picks the singular only for a count of 1; both 0 and 2 take the plural.
    EXPECT_EQ(t.translateIn(Language::English, "prioritySegments", "calendar", {{"count", 1}}), "1 session");
    EXPECT_EQ(t.translateIn(Language::English, "prioritySegments", "calendar", {{"count", 0}}), "0 sessions");
    EXPECT_EQ(t.translateIn(Language::English, "prioritySegments", "calendar", {{"count", 2}}), "2 sessions");
    // A Chinese count of 1 still uses the _other text, interpolated with the count.
    EXPECT_EQ(
        t.translateIn(Language::SimplifiedChinese, "prioritySegments", "calendar", {{"count", 1}}),
        interpolate(text(Language::SimplifiedChinese, "calendar", "prioritySegments_other"), {{"count", 1}}));
    EXPECT_EQ(t.translateIn(Language::English, "priorityHours", "calendar", {{"count", 1}}), "1 hour");
    EXPECT_EQ(t.translateIn(Language::English, "priorityMinutes", "calendar", {{"count", 0}}), "0 minutes");
    // eventsCount has no plural variants, so a count of 1 still reads in the plural.
    EXPECT_EQ(t.translateIn(Language::English, "eventsCount", "calendar", {{"count", 1}}), "1 events");
    EXPECT_EQ(
        t.translateIn(Language::English, "priorityHoursMinutes", "calendar", {{"hours", 1}, {"minutes", 15}}),
        "1 hr 15 min");
    EXPECT_EQ(t.translateIn(Language::English, "steps.openLife.title", "guides"), "Schedule life first");
    EXPECT_EQ(t.translateIn(Language::English, "languageNames.zh-CN", "settings"), "Simplified Chinese");
    EXPECT_EQ(t.translateIn(Language::SimplifiedChinese, "languageNames.zh-CN", "settings"), "简体中文");
    EXPECT_EQ(t.translateIn(Language::SimplifiedChinese, "languageNames.en", "settings"), "English");
    EXPECT_EQ(t.translateIn(Language::SimplifiedChinese, "chinese", "share"), "中文");
    // The settings option that follows the system names the system language in the interface language.
    const std::string systemName = t.translateIn(Language::English, "languageNames.zh-CN", "settings");
    // The system language's name, already in the interface language, is passed in as the language
    // placeholder.
    EXPECT_EQ(t.translateIn(Language::English, "followSystem", "settings", {{"language", systemName}}),
              "Follow system (Simplified Chinese)");
    EXPECT_EQ(t.translateIn(Language::English, "priorityStatsLabel", "calendar"),
              "Weekly priority investment");
}

// The guide names its texts by key; a key missing from a table would show the key itself on screen.
TEST_F(StringTablesTest, EveryTextTheGuidesNameExistsInBothLanguages) {
    // Every key the guide definitions reference, each paired with the namespace it is looked up
    // in; an action label is added only when a step has one.
    std::vector<std::pair<std::string_view, std::string>> keys;
    for (const GuideDefinition& guide : guideDefinitions()) {
        keys.push_back({"guides", guide.titleKey});
        for (const GuideTask& task : guide.tasks) {
            keys.push_back({"guides", task.titleKey});
            for (const GuideStep& step : task.steps) {
                keys.push_back({"guides", step.titleKey});
                keys.push_back({"guides", step.descriptionKey});
                if (step.actionLabelKey)
                    keys.push_back({"guides", *step.actionLabelKey});
            }
        }
    }
    // The common namespace holds a label for each of the four task statuses.
    for (TaskStatus status :
         {TaskStatus::NotStarted, TaskStatus::InProgress, TaskStatus::Completed, TaskStatus::Skipped})
        keys.push_back({"common", std::string(statusKey(status))});
    // The settings page's guide actions are looked up by these fixed keys.
    for (const char* action : {"viewAgain", "continue", "start", "guideProgress"})
        keys.push_back({"settings", action});
    for (Language language : {Language::English, Language::SimplifiedChinese})
        for (const auto& [ns, key] : keys)
            EXPECT_FALSE(text(language, ns, key).empty()) << ns << ":" << key;
}

TEST(StringTableResources, AreCompiledInCompressed) {
    Localization localization;
    // The tables are loaded first, so the resource paths below are in place before they are
    // opened.
    ASSERT_TRUE(localization.loadBundledTables());
    for (const char* path : {":/i18n/en/calendar.json", ":/i18n/zh-CN/settings.json"}) {
        QResource resource(QString::fromLatin1(path));
        ASSERT_TRUE(resource.isValid()) << path;
        // Any compression algorithm passes; only an uncompressed entry fails.
        EXPECT_NE(resource.compressionAlgorithm(), QResource::NoCompression) << path;
    }
}

} // namespace
} // namespace calmora::ui
