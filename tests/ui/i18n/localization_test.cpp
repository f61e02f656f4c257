// Start-up and change of language: the language in force, the listeners, the window title and the default
// locale follow the preference.
#include <gtest/gtest.h>

#include <vector>

#include <QLocale>

#include "ui/i18n/Localization.h"

#include "ui/domain_names.h"

namespace calmora::ui {
namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    // The system language is read through this lambda, so a test changes it by assigning to system
    // before calling initLocalization. Every languageChanged emission is recorded in changes.
    void SetUp() override {
        localization.setSystemLanguageSource([this] { return system; });
        QObject::connect(&localization, &Localization::languageChanged,
                         [this](Language language) { changes.push_back(language); });
    }
    // English unless a test assigns another value; it stands in for the operating system's
    // language.
    Language system = Language::English;
    Localization localization;
    std::vector<Language> changes;
};

TEST_F(LocalizationTest, FollowsEachPreferenceAndTellsListeners) {
    // Starting from the "system" preference resolves through the source set in SetUp, giving
    // English here.
    const LocalizationStart start = initLocalization(localization, std::string("system"));
    EXPECT_EQ(start.preference, "system");
    EXPECT_EQ(start.language, Language::English);
    EXPECT_EQ(localization.windowTitle(), "Calmora");
    EXPECT_EQ(QLocale().language(), QLocale::English);

    // applyLanguage returns the resolved language and also switches the window title, the texts
    // and the default QLocale, as the next checks show.
    EXPECT_EQ(applyLanguage(localization, "zh-CN"), Language::SimplifiedChinese);
    EXPECT_EQ(localization.language(), Language::SimplifiedChinese);
    EXPECT_EQ(localization.windowTitle().toStdString(), "小留白");
    EXPECT_EQ(localization.text("save"), QStringLiteral("保存"));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);

    // "system" resolves through the source again, back to English, and the default locale follows.
    EXPECT_EQ(applyLanguage(localization, "system"), Language::English);
    EXPECT_EQ(localization.windowTitle(), "Calmora");
    EXPECT_EQ(QLocale().language(), QLocale::English);

    // Applying the language already in force is not a change.
    applyLanguage(localization, "en");
    // Only the two real switches were emitted: to Chinese, then back to English.
    EXPECT_EQ(changes, (std::vector{Language::SimplifiedChinese, Language::English}));
}

TEST_F(LocalizationTest, StartsFromTheLegacyPreferenceOrTheSystem) {
    // The system is set to Chinese so that falling back to "system" can be told apart from an
    // explicit "en".
    system = Language::SimplifiedChinese;
    struct Case {
        std::optional<std::string> legacy;
        std::string preference;
        Language language;
    };
    // A missing legacy value and an unrecognised one such as "klingon" both become the "system"
    // preference, so they resolve to the system language.
    const std::vector<Case> cases{
        {std::nullopt, "system", Language::SimplifiedChinese},
        {"system", "system", Language::SimplifiedChinese},
        {"en", "en", Language::English},
        {"zh-CN", "zh-CN", Language::SimplifiedChinese},
        {"klingon", "system", Language::SimplifiedChinese},
    };
    // The same Localization is reused across cases, so each init must set the language in force,
    // whatever the previous case left behind.
    for (const Case& c : cases) {
        const LocalizationStart start = initLocalization(localization, c.legacy);
        EXPECT_EQ(start.preference, c.preference) << c.legacy.value_or("(unreadable)");
        EXPECT_EQ(start.language, c.language) << c.legacy.value_or("(unreadable)");
        EXPECT_EQ(localization.language(), c.language);
    }
}

// The system locale is read with its script: Simplified Chinese for Hong Kong or Macao is Chinese, the
// territories' Traditional Chinese is not.
TEST(SystemLocaleCandidates, KeepTheScriptOfTheSystemLocale) {
    struct Case {
        QLocale locale;
        Language expected;
    };
    // Without an explicit script, Qt picks Traditional Han for Hong Kong, Macau and Taiwan, so
    // those map to English; China and Singapore default to Simplified Han and map to Chinese.
    const std::vector<Case> cases{
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::HongKong),
         Language::SimplifiedChinese},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::Macau),
         Language::SimplifiedChinese},
        {QLocale(QLocale::Chinese, QLocale::HongKong), Language::English},
        {QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Macau), Language::English},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), Language::English},
        {QLocale(QLocale::Chinese, QLocale::China), Language::SimplifiedChinese},
        {QLocale(QLocale::Chinese, QLocale::Singapore), Language::SimplifiedChinese},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), Language::English},
        {QLocale(QLocale::French, QLocale::France), Language::English},
    };
    for (const Case& c : cases) {
        const auto candidates = systemLocaleCandidates(c.locale);
        // Each locale yields exactly one candidate, which the next check passes to
        // detectSystemLanguage.
        ASSERT_EQ(candidates.size(), 1u) << c.locale.bcp47Name().toStdString();
        EXPECT_EQ(detectSystemLanguage(candidates), c.expected) << candidates[0];
    }
    // The candidate keeps the script subtag between language and territory.
    EXPECT_EQ(
        systemLocaleCandidates(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::HongKong)),
        std::vector<std::string>{"zh-Hans-HK"});
}

TEST_F(LocalizationTest, LegacyChineseThenDocumentEnglish) {
    // The loading view is drawn in the legacy language, the first page in the document's.
    initLocalization(localization, std::string("zh-CN"));
    // The legacy Chinese preference is in force at this point, so the loading text comes from the
    // Chinese calendar table.
    EXPECT_EQ(localization.text("loadingSchedule", "calendar").toStdString(), "正在打开你的小留白日程…");
    applyLanguage(localization, "en");
    // After the switch, the same Localization answers from the English table.
    EXPECT_EQ(localization.text("nav", "calendar"), "This week");
    // The share card keeps its own language whatever is in force.
    EXPECT_EQ(localization.textIn(Language::SimplifiedChinese, "save", "share").toStdString(), "保存图片");
}

} // namespace
} // namespace calmora::ui
