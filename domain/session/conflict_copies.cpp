// Recognising conflict copies of the primary document (see conflict_copies.h).
#include "domain/session/conflict_copies.h"

#include <algorithm>
#include <cctype>

namespace calmora::domain {

namespace {

// Compares each byte after std::tolower on its unsigned value, so letter case is ignored; an empty
// text never holds a non-empty word.
bool containsIgnoringCase(std::string_view text, std::string_view word) {
    // The classic algorithm: clang 14's ranges cannot take libstdc++ 12's subrange.
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

} // namespace

bool isConflictCopyName(std::string_view fileName) {
    constexpr std::string_view stem = "calmora-data";
    constexpr std::string_view extension = ".json";
    // At least one byte must sit between stem and extension, so the document's own name,
    // "calmora-data.json" (12 + 5 bytes), is refused here.
    if (!fileName.starts_with(stem) || !fileName.ends_with(extension) ||
        fileName.size() <= stem.size() + extension.size())
        return false;
    // A path separator means this is not a bare file name beside the document.
    if (fileName.find_first_of("/\\") != std::string_view::npos)
        return false;
    const std::string_view middle =
        fileName.substr(stem.size(), fileName.size() - stem.size() - extension.size());
    // For "calmora-data (conflicted copy).json" the middle is " (conflicted copy)": it opens with
    // a space and holds "conflict", so it is accepted; "calmora-dataconflict.json" is refused, its
    // middle opening with a letter.
    return std::string_view(" .-_(").find(middle.front()) != std::string_view::npos &&
           containsIgnoringCase(middle, "conflict");
}

} // namespace calmora::domain
