// White space and the trim (see white_space.h).
#include "domain/i18n/white_space.h"

#include <optional>

namespace calmora::domain {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The code point that starts at `at`, when the bytes there are one well-formed UTF-8 sequence.
std::optional<Decoded> decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if (lead < 0x80)
        return Decoded{lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms (a space spelled in two bytes) are not that character.
    if (cp < smallest)
        return std::nullopt;
    return Decoded{cp, length};
}

// Length of the white space character that starts at `at`, or 0.
std::size_t spaceStartingAt(std::string_view text, std::size_t at) {
    const auto d = decodeAt(text, at);
    return d && isWhiteSpace(d->codePoint) ? d->length : 0;
}

// Length of the white space character that ends just before `end`, or 0.
std::size_t spaceEndingAt(std::string_view text, std::size_t begin, std::size_t end) {
    std::size_t start = end - 1;
    // A character is at most four bytes: its lead byte and up to three continuation bytes.
    while (start > begin && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    const auto d = decodeAt(text, start);
    return d && start + d->length == end && isWhiteSpace(d->codePoint) ? d->length : 0;
}

} // namespace

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = spaceStartingAt(text, begin);
        if (n == 0)
            break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        const std::size_t n = spaceEndingAt(text, begin, end);
        if (n == 0)
            break;
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

} // namespace calmora::domain
