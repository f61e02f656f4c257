// The one trim of typed text: which characters count as white space and what a damaged text keeps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "domain/i18n/white_space.h"

namespace calmora::domain {
namespace {

// Encodes a code point as UTF-8 in one to three bytes, enough for the set below, which lies
// entirely under 0x10000. For example, 0x3000 gives 0xE3, then 0x80 | 0 and 0x80 | 0, that is E3
// 80 80.
std::string utf8(char32_t c) {
    std::string s;
    // Below 0x80 the code point is its own single byte.
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits. For 0xA0, 0xA0 >> 6 = 2 gives C2, and 0xA0 & 0x3F = 0x20
        // gives A0.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // The lead byte carries the top 4 bits, and each continuation byte carries the next 6.
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

TEST(Trim, RemovesUnicodeWhiteSpaceAtTheEndsOnly) {
    struct Case {
        std::string text;
        std::string expected;
        const char* what;
    };
    // Not const, because the loop below appends two cases for each member of the set.
    std::vector<Case> cases{
        {"", "", "empty"},
        {"   ", "", "only spaces"},
        {"  Mira  ", "Mira", "ASCII spaces"},
        {"\t\n\v\f\rMira Chen \r\n", "Mira Chen", "ASCII controls; the inner space stays"},
        {"\u3000\u5c0f\u660e\u00a0", "\u5c0f\u660e", "ideographic and no-break space"},
        {"\u00e9\u3000", "\u00e9", "a two-byte letter before a space keeps its bytes"},
        {"\u3000\u3000", "", "a text of ideographic spaces is blank"},
        {"a\u3000 \u2003b", "a\u3000 \u2003b", "spaces inside stay"},
        {"\u200bTea\u200b", "\u200bTea\u200b", "zero width space is not white space"},
        {"\ufeffTea\u2060", "\ufeffTea\u2060", "byte order mark and word joiner are not either"},
        {"\u180eTea", "\u180eTea", "the Mongolian vowel separator left the set"},
        {"\u2080 ", "\u2080", "subscript zero shares a lead byte with the typographic spaces"},
        {"Tea\xE3\x80", "Tea\xE3\x80", "a cut ideographic space is not a space"},
        {"\x80 Tea \x80", "\x80 Tea \x80", "stray continuation bytes stop the trim"},
        {"\xC0\xA0Tea", "\xC0\xA0Tea", "an overlong space is not a space"},
        {" \xFF ", "\xFF", "an invalid byte between spaces stays"},
        {" \xF0\x9F\x8C\xBF ", "\xF0\x9F\x8C\xBF", "a four-byte character at the end"},
    };
    // Every member of the set, alone at each end and between two letters.
    for (char32_t c : {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                       0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                       0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
        // std::hex prints the failing code point in hexadecimal.
        EXPECT_TRUE(isWhiteSpace(c)) << std::hex << static_cast<unsigned>(c);
        // Each member wraps a letter on both sides and must go from both ends. Each also sits
        // between two letters, where it must stay.
        cases.push_back({utf8(c) + "x" + utf8(c), "x", "a member of the set"});
        cases.push_back({"x" + utf8(c) + "y", "x" + utf8(c) + "y", "a member of the set inside"});
    }
    for (const auto& c : cases)
        EXPECT_EQ(trimmed(c.text), c.expected) << c.what << ": \"" << c.text << "\"";
}

} // namespace
} // namespace calmora::domain
