// The strict JSON reader of common/json_read.h at the speed of simdjson, for the large files the host
// reads on the way to the window (the primary document).
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace calmora::host {

// Gives exactly what parse_json_text gives for `text`: the same value (integers from zero up unsigned,
// as nlohmann reads them; the last of repeated member names), or the same error text. simdjson parses
// and validates; whatever it refuses, and what it cannot tell apart from a refusal, is read again by
// parse_json_text, so the verdict and its words stay the authority's. `text` may grow by the padding
// simdjson reads past the end; its content stays as it is.
std::expected<nlohmann::json, std::string> parse_json_text_fast(std::string& text);

} // namespace calmora::host
