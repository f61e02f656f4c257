// Strict reading of a whole JSON text (see json_read.h).
#include "common/json_read.h"

#include <cstring>

namespace calmora {

std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text) {
    // JSON text never holds a raw NUL (inside strings it must be escaped), and it never starts
    // with a byte-order mark (RFC 8259, section 8.1).
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::unexpected(std::string("parse error at byte 1: a byte-order mark is not JSON text"));
    if (const void* nul = std::memchr(text.data(), '\0', text.size()))
        return std::unexpected("parse error at byte " +
                               std::to_string(static_cast<const char*>(nul) - text.data() + 1) +
                               ": a NUL byte is not JSON text");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return std::unexpected(std::string(e.what()));
    }
}

} // namespace calmora
