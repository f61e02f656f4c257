// Semantic Versioning 2.0.0 parsing and precedence.
#include <gtest/gtest.h>

#include "domain/about/semver.h"

namespace calmora::domain {
namespace {

// Parts are kept as digit strings, so a major beyond the 64-bit range parses. Leading zeros are
// refused in numbers and in numeric pre-release parts but allowed in build parts. Empty parts,
// non-ASCII and underscores are refused.
TEST(SemanticVersion, ParsesOnlyWholeStrictVersions) {
    for (const char* good : {"0.0.0", "1.4.0", "0.1.1-beta.2", "1.0.0-alpha-1.x.7", "1.0.0+build.007",
                             "1.0.0-rc.1+sha.5114f85", "18446744073709551616.0.0"})
        EXPECT_TRUE(parseSemanticVersion(good)) << good;
    for (const char* bad : {"", "1", "1.0", "1.0.0.0", "v1.0.0", " 1.0.0", "1.0.0 ", "01.0.0", "1.00.0",
                            "1.0.0-", "1.0.0-beta.01", "1.0.0-beta..1", "1.0.0+", "1.0.0+a..b", "1.0.0-é",
                            "1.0.0-a_b", "-1.0.0", "1.0.0-beta.2+"})
        EXPECT_FALSE(parseSemanticVersion(bad)) << bad;

    // Pre-release follows the first hyphen and build metadata follows the plus; each is split at
    // dots.
    const auto v = parseSemanticVersion("2.10.3-beta.4+exp.sha.5114f85");
    ASSERT_TRUE(v);
    // The parts compare as strings, which shows they are kept as text.
    EXPECT_EQ(v->major, "2");
    EXPECT_EQ(v->minor, "10");
    EXPECT_EQ(v->patch, "3");
    EXPECT_EQ(v->preRelease, (std::vector<std::string>{"beta", "4"}));
    EXPECT_EQ(v->build, (std::vector<std::string>{"exp", "sha", "5114f85"}));
}

TEST(SemanticVersion, PrecedenceFollowsTheStandardsOrder) {
    // Each is lower than the next (the standard's own example chain, then the update check's cases).
    const char* ascending[] = {
        "1.0.0-alpha",
        "1.0.0-alpha.1",
        "1.0.0-alpha.beta",
        "1.0.0-beta",
        "1.0.0-beta.2",
        "1.0.0-beta.11",
        "1.0.0-rc.1",
        "1.0.0",
        "1.0.1",
        "1.2.0",
        "1.10.0",
        "2.0.0",
        "10.0.0",
        "99999999999999999999.0.0",
    };
    // Each adjacent pair is checked both ways. 1.2.0 below 1.10.0 shows that numbers compare by
    // value, not as text, and the 20-digit major still ranks above 10.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto a = parseSemanticVersion(ascending[i]);
        const auto b = parseSemanticVersion(ascending[i + 1]);
        ASSERT_TRUE(a && b) << ascending[i];
        EXPECT_EQ(comparePrecedence(*a, *b), std::strong_ordering::less)
            << ascending[i] << " < " << ascending[i + 1];
        EXPECT_EQ(comparePrecedence(*b, *a), std::strong_ordering::greater) << ascending[i + 1];
    }

    // Numeric identifiers compare as numbers, so beta.2 is below beta.10. "beta-2" is one
    // identifier, set against "beta" then "2"; "beta" is its prefix, so the longer one ranks
    // higher.
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering expected;
    } const cases[] = {
        {"0.1.1-beta.2", "0.1.1-beta.10", std::strong_ordering::less},
        {"0.1.1-beta.2", "0.1.1", std::strong_ordering::less},
        {"0.1.1-beta.3", "0.1.0", std::strong_ordering::greater},
        // Build metadata never counts.
        {"1.0.0+a", "1.0.0+b", std::strong_ordering::equal},
        {"1.0.0-beta.1+20260101", "1.0.0-beta.1", std::strong_ordering::equal},
        // Numbers before words, words in ASCII order (upper case first).
        {"1.0.0-1", "1.0.0-a", std::strong_ordering::less},
        {"1.0.0-Z", "1.0.0-a", std::strong_ordering::less},
        {"1.0.0-beta-2", "1.0.0-beta.2", std::strong_ordering::greater},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comparePrecedence(*parseSemanticVersion(c.a), *parseSemanticVersion(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

} // namespace
} // namespace calmora::domain
