// Semantic Versioning 2.0.0 parsing and precedence.
#include "domain/about/semver.h"

#include <algorithm>

namespace calmora::domain {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// ASCII letters, digits and '-' only.
bool isIdentifierChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// Splits at '.'; every piece must be a non-empty run of [0-9A-Za-z-].
std::optional<std::vector<std::string>> identifiers(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // An empty text, an empty piece as in "1..2", or a trailing dot gives nullopt.
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (piece.empty() || !std::all_of(piece.begin(), piece.end(), isIdentifierChar))
            return std::nullopt;
        out.emplace_back(piece);
        if (dot == std::string_view::npos)
            return out;
        start = dot + 1;
    }
}

// Both canonical numbers: the longer is larger, equal lengths compare as text.
std::strong_ordering compareNumbers(std::string_view a, std::string_view b) {
    // Relies on both being canonical: "10" against "9" is longer, so greater, and equal lengths
    // compare digit by digit. Numbers stay text, so values too large for any integer type still
    // compare.
    if (a.size() != b.size())
        return a.size() <=> b.size();
    return a.compare(b) <=> 0;
}

std::strong_ordering compareIdentifiers(const std::string& a, const std::string& b) {
    const bool numA = allDigits(a);
    const bool numB = allDigits(b);
    if (numA && numB)
        return compareNumbers(a, b);
    // A numeric identifier ranks below an alphanumeric one; two alphanumeric ones compare as ASCII
    // text.
    if (numA != numB)
        return numA ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

} // namespace

bool isCanonicalNumber(std::string_view text) {
    // "0" and "42" are canonical; "", "07" and "4a" are not.
    return allDigits(text) && (text.size() == 1 || text[0] != '0');
}

std::optional<SemanticVersion> parseSemanticVersion(std::string_view text) {
    SemanticVersion v;
    std::string_view rest = text;
    // Build metadata is cut off first, so a '-' inside it is not taken as the start of a
    // pre-release.
    if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
        auto build = identifiers(rest.substr(plus + 1));
        if (!build)
            return std::nullopt;
        v.build = std::move(*build);
        rest = rest.substr(0, plus);
    }
    // The first '-' ends the core and later ones belong to the pre-release, so "1.0.0-alpha-1" has
    // the pre-release ["alpha-1"].
    if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
        auto pre = identifiers(rest.substr(dash + 1));
        if (!pre)
            return std::nullopt;
        // Numeric pre-release identifiers must not have leading zeros (build identifiers may).
        for (const auto& id : *pre)
            if (allDigits(id) && !isCanonicalNumber(id))
                return std::nullopt;
        v.preRelease = std::move(*pre);
        rest = rest.substr(0, dash);
    }
    auto core = identifiers(rest);
    if (!core || core->size() != 3)
        return std::nullopt;
    for (const auto& n : *core)
        if (!isCanonicalNumber(n))
            return std::nullopt;
    v.major = (*core)[0];
    v.minor = (*core)[1];
    v.patch = (*core)[2];
    return v;
}

std::strong_ordering comparePrecedence(const SemanticVersion& a, const SemanticVersion& b) {
    // Build metadata takes no part in precedence; the three core numbers compare in turn.
    for (auto part : {&SemanticVersion::major, &SemanticVersion::minor, &SemanticVersion::patch})
        if (auto c = compareNumbers(a.*part, b.*part); c != 0)
            return c;
    // A version without a pre-release outranks one with it, so 1.0.0 is above 1.0.0-beta.1; two
    // without are equal.
    if (a.preRelease.empty() || b.preRelease.empty())
        return a.preRelease.empty() <=> b.preRelease.empty();
    const std::size_t n = std::min(a.preRelease.size(), b.preRelease.size());
    for (std::size_t i = 0; i < n; ++i)
        if (auto c = compareIdentifiers(a.preRelease[i], b.preRelease[i]); c != 0)
            return c;
    // When the shared identifiers are equal, the longer list is greater, so beta < beta.1; beta.2
    // < beta.10 was already settled numerically above.
    return a.preRelease.size() <=> b.preRelease.size();
}

} // namespace calmora::domain
