// Strict reading of a whole JSON text (see json_read.h).
#include "common/json_read.h"

#include <cstring>

namespace calmora {
namespace {

// The byte (counted from 1) at which the text opens its (kMaxJsonDepth + 1)th nested container, or
// 0 when it never goes that deep. Only the nesting is followed: strings are skipped (with their
// escapes), everything else is left to the parser, so a text that is not JSON may pass here and
// fail there.
std::size_t too_deep_at(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth)
                return i + 1;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return 0;
}

} // namespace

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text) {
    // JSON text never holds a raw NUL (inside strings it must be escaped), and it never starts
    // with a byte-order mark (RFC 8259, section 8.1).
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::unexpected(std::string("parse error at byte 1: a byte-order mark is not JSON text"));
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return std::unexpected("parse error at byte " +
                               std::to_string(static_cast<const char*>(nul) - text.data() + 1) +
                               ": a NUL byte is not JSON text");
    // Copying, comparing and writing a value recurse once per level, so a file must not choose
    // how deep the stack goes.
    if (const std::size_t at = too_deep_at(text))
        return std::unexpected("parse error at byte " + std::to_string(at) + ": values nested deeper than " +
                               std::to_string(kMaxJsonDepth) + " levels are not accepted");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

std::string invalid_data_file_json(std::string_view error) {
    return "数据文件不是有效的 JSON: " + std::string(error);
}

} // namespace calmora
