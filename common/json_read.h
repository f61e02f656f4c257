// The one way Calmora reads a JSON file: the whole text must be one JSON value with nothing but
// whitespace after it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/read_limits.h"

namespace calmora {

// Parses `text` as exactly one JSON value of any kind; only space, tab, line feed and carriage
// return may follow it. A bare nlohmann parse is more lenient in two ways that this refuses: it
// takes a NUL byte for the end of the input (so "{}\0anything" passes) and it skips a leading
// UTF-8 byte-order mark. It also refuses values nested deeper than kMaxJsonDepth, before parsing,
// so that no value it returns makes a copy or a walk over it recurse without bound. The error is
// the parser's own text, or one in its form ("parse error at byte N: ...").
std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text);

// How a data file that is no JSON is reported, with the reader's words; the host's reads and the
// interface's reading of a loaded document's text say it alike.
std::string invalid_data_file_json(std::string_view error);

} // namespace calmora
