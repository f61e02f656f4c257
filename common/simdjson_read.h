// simdjson's validating parse under the strict reader's rules (common/json_read.h), for the large files
// read on the way to the window. Built only where simdjson is found (not in the Windows test build).
#pragma once

#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

namespace calmora {

// Parses `text` into `root` when simdjson accepts it and its verdict is certainly the strict reader's:
// false leaves the verdict, and the error text, to parse_json_text. A NUL byte and a byte-order mark
// never get here (simdjson reads past both), and neither does nesting deeper than kMaxJsonDepth. `text`
// may grow by the padding simdjson reads past the end; its content stays as it is. `root` lives as long
// as `parser` and `text`.
bool parse_json_fast(simdjson::dom::parser& parser, std::string& text, simdjson::dom::element& root);

// The nlohmann value of a parsed element, as parse_json_text gives it: integers from zero up unsigned,
// the last of repeated member names.
nlohmann::json to_nlohmann(simdjson::dom::element element);

} // namespace calmora
