// Strict reading of a whole JSON text: one value, then only whitespace.
#include "common/json_read.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Each text must parse exactly when its flag says so. The s-suffixed literals keep an embedded NUL
// and everything after it, where a plain literal would stop at the NUL and hand the parser a valid
// object.
TEST(ParseJsonText, AcceptsOneValueFollowedOnlyByWhitespace) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {R"({"a":1})", true},
        {"\"text\" \t\r\n", true},
        {"[1, 2]\n", true},
        {"null", true},
        {R"("\u0000 escaped inside a string")", true},
        {"{\"a\":1}\0garbage"s, false},
        {"{\"a\":1}\0"s, false},
        {"\0{\"a\":1}"s, false},
        {"\"a\0b\""s, false},
        {"\xEF\xBB\xBF{\"a\":1}", false},
        {"{\"a\":1} x", false},
        {"1 2", false},
        {"", false},
        {" ", false},
        {"{\"a\":1}\f", false}, // form feed is not JSON whitespace
    };
    for (const auto& c : cases) {
        const auto parsed = calmora::parse_json_text(c.text);
        // PrintToString shows NUL and control bytes escaped, so a failing case stays readable.
        EXPECT_EQ(parsed.has_value(), c.valid) << testing::PrintToString(c.text);
        if (!parsed) {
            // Every refusal names a parse error, whatever its cause.
            EXPECT_TRUE(parsed.error().contains("parse error")) << parsed.error();
        }
    }
    EXPECT_EQ(*calmora::parse_json_text(R"({"b":[1,"x"]} )"), (nlohmann::json{{"b", {1, "x"}}}));
}

// For example nested(2, "{\"a\":", "}", "0") gives {"a":{"a":0}}: depth opens, then the inner
// text, then depth closes.
std::string nested(std::size_t depth, std::string_view open = "[", std::string_view close = "]",
                   std::string_view inner = "") {
    std::string text;
    text.reserve(depth * (open.size() + close.size()));
    for (std::size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(ParseJsonText, RefusesValuesNestedDeeperThanTheLimitWithoutRecursing) {
    const std::size_t limit = calmora::kMaxJsonDepth;
    struct Case {
        std::string text;
        bool valid;
    };
    // At exactly the limit both arrays and objects pass, and one level more fails. The
    // 200'000-deep texts, one under a key and one never closed, must be refused by the depth rule
    // rather than overflow the stack.
    const Case cases[] = {
        {nested(limit), true},
        {nested(limit + 1), false},
        {nested(limit, "{\"a\":", "}", "0"), true},
        {nested(limit + 1, "{\"a\":", "}", "0"), false},
        {"{\"unknown\":" + nested(200'000) + "}", false},
        {nested(200'000, "[", ""),
         false}, // never closed: still refused for its depth, not by running out of stack
        // Brackets inside strings (escaped quotes too) are text, not nesting.
        {"[\"" + std::string(100'000, '[') + "\\\"" + std::string(100'000, '{') + "\"]", true},
    };
    for (const auto& c : cases) {
        const auto parsed = calmora::parse_json_text(c.text);
        EXPECT_EQ(parsed.has_value(), c.valid) << c.text.substr(0, 40);
        if (!parsed) {
            EXPECT_TRUE(parsed.error().starts_with("parse error at byte ")) << parsed.error();
        }
    }
    // The message is pinned whole, so this also fixes kMaxJsonDepth at 512.
    EXPECT_EQ(calmora::parse_json_text(nested(limit + 1)).error(),
              "parse error at byte 513: values nested deeper than 512 levels are not accepted");
}

} // namespace
