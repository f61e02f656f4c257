// Lookup rules of the translator on small hand-made tables: groups, fallback, plurals, placeholders.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "domain/i18n/Translator.h"

namespace calmora::domain {
namespace {

using nlohmann::json;

class TranslatorTest : public ::testing::Test {
  protected:
    // Every test starts from these tables. English has keys that Chinese lacks, so the fallback to
    // English can be tested. Calendar holds plural variants in the form key_one and key_other next
    // to the bare key.
    void SetUp() override {
        // setTable returns a value that tests as true on success and carries error() on failure.
        // An ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(
            translator.setTable(Language::English, "common", json{{"save", "Save"}, {"onlyEnglish", "Hi"}}));
        ASSERT_TRUE(translator.setTable(Language::SimplifiedChinese, "common", json{{"save", "保存"}}));
        // The guides table is nested, so the key "steps.openLife.title" reaches its text through
        // two groups, one step for each dot.
        ASSERT_TRUE(translator.setTable(Language::English, "guides",
                                        json{{"steps", {{"openLife", {{"title", "Schedule life first"}}}}}}));
        // The inner key "zh-CN" has a hyphen but no dot, so "languageNames.zh-CN" still splits
        // into exactly two steps.
        ASSERT_TRUE(translator.setTable(Language::English, "settings",
                                        json{{"languageNames", {{"zh-CN", "Simplified Chinese"}}}}));
        // "sessions" has the bare text and both variants. "events" has only the bare text.
        // "onlyOne" lacks _other. "englishPlural" has variants but no bare text.
        ASSERT_TRUE(translator.setTable(Language::English, "calendar",
                                        json{{"sessions", "{{count}} sessions"},
                                             {"sessions_one", "{{count}} session"},
                                             {"sessions_other", "{{count}} sessions"},
                                             {"events", "{{count}} events"},
                                             {"onlyOne", "bare {{count}}"},
                                             {"onlyOne_one", "one {{count}}"},
                                             {"englishPlural_one", "one"},
                                             {"englishPlural_other", "many"}}));
        // The _one text here must never show, because the Chinese rule always picks _other, even
        // for a count of 1.
        ASSERT_TRUE(translator.setTable(Language::SimplifiedChinese, "calendar",
                                        json{{"sessions", "{{count}} 次"},
                                             {"sessions_one", "一次（不应出现）"},
                                             {"sessions_other", "{{count}} 次"},
                                             {"englishPlural", "中文本体"}}));
    }
    // Each test gets a fresh fixture, so setLanguage calls in one test never reach another.
    Translator translator;
};

// A call with no namespace looks in "common". Lookup tries the language in force, then English,
// then gives back the key itself.
TEST_F(TranslatorTest, FindsNestedKeysAndFallsBackToEnglishThenToTheKey) {
    translator.setLanguage(Language::SimplifiedChinese);
    EXPECT_EQ(translator.translate("save"), "保存");
    EXPECT_EQ(translator.translate("onlyEnglish"), "Hi");
    EXPECT_EQ(translator.translate("steps.openLife.title", "guides"), "Schedule life first");
    EXPECT_EQ(translator.translate("languageNames.zh-CN", "settings"), "Simplified Chinese");
    EXPECT_EQ(translator.translate("missing.key", "guides"), "missing.key");
    // An unknown namespace has no table in either language, so the key comes back unchanged.
    EXPECT_EQ(translator.translate("save", "noSuchNamespace"), "save");
    // A group is not a text: asking for it shows the key.
    EXPECT_EQ(translator.translate("steps.openLife", "guides"), "steps.openLife");
    // The namespace matters: "save" exists only in common.
    EXPECT_EQ(translator.translate("save", "guides"), "save");
}

TEST_F(TranslatorTest, ChoosesPluralVariantsByTheRulesOfEachLanguage) {
    struct Case {
        Language language;
        std::string_view key;
        // TextValue holds integers, doubles and strings. Its text() is used below to name a
        // failing case.
        TextValue count;
        std::string expected;
    };
    // Only a numeric count equal to 1 (1 or 1.0) selects _one in English. 1.5 and -1 take _other.
    // The string "1" skips variant choice and falls to the bare text.
    const std::vector<Case> cases{
        {Language::English, "sessions", 1, "1 session"},
        {Language::English, "sessions", 0, "0 sessions"},
        {Language::English, "sessions", 2, "2 sessions"},
        {Language::English, "sessions", 1.0, "1 session"},
        {Language::English, "sessions", 1.5, "1.5 sessions"},
        {Language::English, "sessions", -1, "-1 sessions"},
        // Chinese always takes _other, also for 1.
        {Language::SimplifiedChinese, "sessions", 1, "1 次"},
        // No variants: one text for every number.
        {Language::English, "events", 1, "1 events"},
        // The chosen variant is missing: the bare key.
        {Language::English, "onlyOne", 2, "bare 2"},
        {Language::English, "onlyOne", 1, "one 1"},
        // Chinese has only the bare key: it wins over the English variants.
        {Language::SimplifiedChinese, "englishPlural", 1, "中文本体"},
        // Missing in Chinese altogether: English, by the English rule.
        {Language::SimplifiedChinese, "onlyOne", 1, "one 1"},
        // A count given as text chooses no variant.
        {Language::English, "sessions", "1", "1 sessions"},
    };
    for (const Case& c : cases) {
        // The language is set on every pass because the cases mix languages.
        translator.setLanguage(c.language);
        EXPECT_EQ(translator.translate(c.key, "calendar", {{"count", c.count}}), c.expected)
            << c.key << " " << c.count.text();
    }
    translator.setLanguage(Language::English);
    // With no values, no variant is chosen and the placeholder stays as written in the bare text.
    EXPECT_EQ(translator.translate("sessions", "calendar"), "{{count}} sessions");
}

TEST_F(TranslatorTest, TranslateInIgnoresTheLanguageInForce) {
    translator.setLanguage(Language::English);
    // The Chinese table and Chinese plural rule apply even though English is in force: count 1
    // gives "1 次", not the _one text.
    EXPECT_EQ(translator.translateIn(Language::SimplifiedChinese, "sessions", "calendar", {{"count", 1}}),
              "1 次");
    // translateIn left the language in force as it was: "save" still comes from the English table.
    EXPECT_EQ(translator.translate("save"), "Save");
}

TEST(Interpolate, FillsPlaceholdersOnceAndLeavesUnknownOnesVisible) {
    struct Case {
        std::string_view text;
        TextValues values;
        std::string expected;
    };
    // Spaces inside the braces are allowed. A repeated placeholder is filled each time. 3.0 prints
    // as "3" and 2.5 keeps its fraction. A missing closing "}}" or single braces leave the text as
    // written.
    const std::vector<Case> cases{
        {"{{hours}} hr {{minutes}} min", {{"hours", 1}, {"minutes", 15}}, "1 hr 15 min"},
        {"{{n}} and {{n}}", {{"n", "x"}}, "x and x"},
        {"{{ count }} spaced", {{"count", 3}}, "3 spaced"},
        {"{{a}}{{b}}", {{"a", "1"}, {"b", "2"}}, "12"},
        {"missing {{name}} here", {}, "missing {{name}} here"},
        // Values go in as they are, and are not expanded again.
        {"Hello {{name}}",
         {{"name", "{{name}} <b>x</b> & {{other}}"}, {"other", "no"}},
         "Hello {{name}} <b>x</b> & {{other}}"},
        {"numbers {{a}} {{b}} {{c}}",
         {{"a", 2.5}, {"b", 3.0}, {"c", std::int64_t{-40}}},
         "numbers 2.5 3 -40"},
        {"unterminated {{name", {{"name", "x"}}, "unterminated {{name"},
        {"single {brace}", {{"brace", "x"}}, "single {brace}"},
        {"", {}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(interpolate(c.text, c.values), c.expected) << c.text;
}

TEST(TranslatorTable, RejectsTablesThatAreNotTextsAndGroups) {
    Translator translator;
    ASSERT_TRUE(translator.setTable(Language::English, "common", json{{"save", "Save"}}));
    // A table whose top level is an array is refused.
    EXPECT_FALSE(translator.setTable(Language::English, "common", json::array({"a"})));
    // A number inside a group is neither text nor group, so the table is refused. The error names
    // the offending key by its dotted path.
    const auto nested = translator.setTable(Language::English, "common", json{{"group", {{"n", 3}}}});
    ASSERT_FALSE(nested);
    EXPECT_NE(nested.error().find("group.n"), std::string::npos);
    // A refused table leaves the previous one in place.
    EXPECT_EQ(translator.translate("save"), "Save");
    // keys lists the text keys of one table. Only "save" is there because both refusals kept the
    // first table.
    EXPECT_EQ(translator.keys(Language::English, "common"), std::vector<std::string>{"save"});
}

} // namespace
} // namespace calmora::domain
