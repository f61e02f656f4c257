// Semantic Versioning 2.0.0: parsing and precedence, for the update check.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calmora::domain {

struct SemanticVersion {
    // Numeric parts as their digits (no leading zeros), so that no size of number overflows.
    std::string major;
    std::string minor;
    std::string patch;
    std::vector<std::string> preRelease;
    std::vector<std::string> build;
};

// The whole text must be one version: no "v" in front, no spaces, no leading zeros in numbers.
std::optional<SemanticVersion> parseSemanticVersion(std::string_view text);

// Precedence: the numbers, then a version with a pre-release part before one without, then the
// pre-release identifiers one by one (numbers numerically and before words, words in ASCII order,
// the shorter list first when one is a prefix of the other). Build metadata does not count.
std::strong_ordering comparePrecedence(const SemanticVersion& a, const SemanticVersion& b);

// Digits only, no leading zero unless the number is 0.
bool isCanonicalNumber(std::string_view text);

} // namespace calmora::domain
