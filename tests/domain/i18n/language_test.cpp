// System locale mapping and preference resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/i18n/language.h"

namespace calmora::domain {
namespace {

// Candidates are tried in order, and the first that maps wins, with English as the default.
// Any-case zh with Hans, CN, SG or no subtag, separated by '-' or '_', maps to Chinese.
// Traditional tags (Hant, TW, HK) map to nothing, so the next candidate decides. en or en- and en_
// tags map to English. Other tags, including the empty one, are skipped.
TEST(DetectSystemLanguage, MapsTheFirstCandidateThatNamesALanguage) {
    struct Case {
        std::vector<std::string> candidates;
        Language expected;
    };
    const std::vector<Case> cases{
        {{"zh-Hans-CN"}, Language::SimplifiedChinese},
        {{"zh_CN"}, Language::SimplifiedChinese},
        {{"zh-SG"}, Language::SimplifiedChinese},
        {{"ZH"}, Language::SimplifiedChinese},
        {{"zh-hans"}, Language::SimplifiedChinese},
        {{"zh-TW"}, Language::English},
        {{"zh-HK"}, Language::English},
        {{"zh-Hant"}, Language::English},
        {{"zh-Hant-TW"}, Language::English},
        {{"zh-TW", "zh-CN"}, Language::SimplifiedChinese},
        {{"zh-TW", "en-US"}, Language::English},
        {{"fr-FR", "en-GB"}, Language::English},
        {{"fr-FR", "zh_SG"}, Language::SimplifiedChinese},
        {{"", "zh"}, Language::SimplifiedChinese},
        {{"en_US", "zh-CN"}, Language::English},
        {{"eng"}, Language::English},
        {{"fr-FR"}, Language::English},
        {{}, Language::English},
    };
    for (const Case& c : cases) {
        // Bracketing keeps empty tags visible in failure messages, so {"", "zh"} prints as
        // "[][zh]".
        std::string joined;
        for (const auto& tag : c.candidates)
            joined += "[" + tag + "]";
        EXPECT_EQ(detectSystemLanguage(c.candidates), c.expected) << joined;
    }
    // "eng" is not "en" nor "en-…": it maps to nothing and only the default makes it English.
    EXPECT_EQ(mapLocaleTag("eng"), std::nullopt);
}

// "system" takes the detected language, and only the exact tags "zh-CN" and "en" pick a language
// directly. Any other value, including "zh_CN" and the empty string, falls back to the detected
// language.
TEST(LanguagePreference, ResolvesSystemThroughTheDetectedLanguage) {
    EXPECT_EQ(resolveLanguagePreference("system", Language::SimplifiedChinese), Language::SimplifiedChinese);
    EXPECT_EQ(resolveLanguagePreference("system", Language::English), Language::English);
    EXPECT_EQ(resolveLanguagePreference("zh-CN", Language::English), Language::SimplifiedChinese);
    EXPECT_EQ(resolveLanguagePreference("en", Language::SimplifiedChinese), Language::English);
    EXPECT_EQ(resolveLanguagePreference("zh_CN", Language::English), Language::English);
    EXPECT_EQ(resolveLanguagePreference("", Language::SimplifiedChinese), Language::SimplifiedChinese);
    // languageTag returns exactly the two values that resolveLanguagePreference accepts as
    // explicit choices, so a stored tag resolves back to the same language.
    EXPECT_EQ(languageTag(Language::SimplifiedChinese), "zh-CN");
    EXPECT_EQ(languageTag(Language::English), "en");
}

} // namespace
} // namespace calmora::domain
