// The document file format: the one way Calmora writes a JSON document to disk.
//
// Two-space indent, one member or element per line, ": " after names, members in ascending byte
// order of their names at every level, no trailing newline, UTF-8 unescaped, integers as integers
// and other numbers in the shortest text that reads back to the same double.
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace calmora {

// Fails (with a short reason) for values JSON cannot carry: NaN, infinities, strings that are not UTF-8.
std::expected<std::string, std::string> write_document_json(const nlohmann::json& value);

// Compact form of the same rules, for the small state records.
std::expected<std::string, std::string> write_compact_json(const nlohmann::json& value);

} // namespace calmora
