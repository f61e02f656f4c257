// The fast reader of the primary document against the strict reader it stands in for: for every text,
// the same value down to the kind of each number, or the same refusal in the same words.
#include "host/data_files/fast_json.h"

#include <gtest/gtest.h>

#include "common/json_format.h"
#include "common/json_read.h"
#include "tests/support/sample_document.h"

using calmora::host::parse_json_text_fast;
using nlohmann::json;

namespace {

// Equal values of the same kind all the way down (nlohmann's == takes 1 and 1u and 1.0 for equal).
bool same(const json& a, const json& b) {
    // The kind is checked first so that 1, 1u and 1.0 count as different. Once nlohmann's ==
    // holds, arrays have the same size and objects the same keys, so indexing b[i] and calling
    // b.at below cannot run past b.
    if (a.type() != b.type() || a != b)
        return false;
    // == does not look at kinds inside containers, so each element is compared again. For example,
    // [1] against [1.0] passes == but fails here on the element.
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i]))
                return false;
    } else if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!same(it.value(), b.at(it.key())))
                return false;
    }
    return true;
}

void expectSameAsAuthority(const std::string& text, const std::string& name) {
    const auto authority = calmora::parse_json_text(text);
    // The fast reader gets a mutable copy, and the copy must come back unchanged, so any edits it
    // makes to its input must be undone.
    std::string bytes = text;
    const auto fast = parse_json_text_fast(bytes);
    EXPECT_EQ(bytes, text) << name;
    // An ASSERT in a void helper returns from the helper only, so the dereferences below are
    // skipped when one reader accepts and the other refuses.
    ASSERT_EQ(fast.has_value(), authority.has_value())
        << name << ": " << (authority ? std::string("accepted") : authority.error());
    // On acceptance the values must match kind by kind; on refusal the error texts must be
    // identical.
    if (authority)
        EXPECT_TRUE(same(*fast, *authority)) << name << ": " << fast->dump() << " vs " << authority->dump();
    else
        EXPECT_EQ(fast.error(), authority.error()) << name;
}

// Gives depth opening brackets then as many closing ones; for example, nested(2) is "[[]]".
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The numbers straddle the integer limits: 18446744073709551615 is the largest uint64 and the next
// one exceeds it, while -9223372036854775809 lies one below the int64 minimum. The NUL cases pass
// explicit lengths so the zero byte stays in the text. The depth cases sit at kMaxJsonDepth and
// one past it.
TEST(FastJson, GivesTheStrictReadersValueOrRefusal) {
    const std::pair<const char*, std::string> cases[] = {
        {"numbers of every kind",
         R"({"u":7,"zero":0,"minusZero":-0,"neg":-3,"big":18446744073709551615,"huge":18446744073709551616,
             "low":-9223372036854775809,"float":1.0,"exp":1E2,"tiny":1e-400,"negZeroFloat":-0.0,"pi":3.14159})"},
        {"repeated names keep the last", R"({"a":1,"b":{"c":true},"a":{"x":[1,2]},"b":null})"},
        {"a repeated name right after itself", R"({"a":{"x":1},"b":[],"b":{"y":2}})"},
        {"escapes and text", R"(["\u00e9\ud83d\ude00", "tab\tnew\nline", "\u0000", "\/", "休息"])"},
        {"top-level scalar", "\"just text\""},
        {"whitespace around", " \r\n\t{} \n"},
        {"empty", ""},
        {"only whitespace", "  \n"},
        {"trailing comma", "[1,]"},
        {"text after the value", "{} x"},
        {"two values", "{}{}"},
        {"leading zero", "[01]"},
        {"bare decimal point", "[1.]"},
        {"overflowing number", "[1e400]"},
        {"NaN", "[NaN]"},
        {"single quotes", "['a']"},
        {"comment", "[1 /* no */]"},
        {"unescaped control character", std::string("[\"a\x01b\"]")},
        {"raw tab in a string", "[\"a\tb\"]"},
        {"lone high surrogate", R"(["\ud800"])"},
        {"lone low surrogate", R"(["\udc00"])"},
        {"invalid UTF-8", std::string("[\"\xC3\x28\"]")},
        {"overlong UTF-8", std::string("[\"\xC0\xAF\"]")},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
        {"NUL after the value", std::string("{}\0{", 4)},
        {"NUL inside a string", std::string("[\"a\0b\"]", 7)},
        {"nested as deep as allowed", nested(calmora::kMaxJsonDepth)},
        {"nested one level deeper", nested(calmora::kMaxJsonDepth + 1)},
        {"deep objects", std::string(600, '{') + std::string(600, '}')},
        {"unclosed", "{\"a\":[1,2"},
    };
    for (const auto& [name, text] : cases)
        expectSameAsAuthority(text, name);
}

TEST(FastJson, ReadsAWholeDocumentAsTheStrictReaderDoes) {
    // .value() takes for granted that writing the sample document succeeds.
    const auto text = calmora::write_document_json(calmora::testing::sample_document(300, "rev")).value();
    expectSameAsAuthority(text, "the written document");
    // Half of the text is an unterminated document, so both readers must refuse it with the same
    // message.
    expectSameAsAuthority(text.substr(0, text.size() / 2), "the document cut in half");
}

} // namespace
