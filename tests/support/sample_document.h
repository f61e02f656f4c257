// A generated planner document of a chosen size, for benchmarks and stress tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace calmora::testing {

// An envelope with `events` stored events (every twentieth a weekly series) and the given revision.
nlohmann::json sample_document(int events, const std::string& revision);

// The same document with every kind of series in it: daily, weekly and monthly ones, monthly ones on the
// 29th to 31st with and without the month-end fallback, ended ones, ones with excluded dates and ones with
// a detached occurrence (moved, retitled, of another length), and titles and notes holding commas,
// semicolons, backslashes, line breaks, emoji and Chinese text.
nlohmann::json sample_series_document(int events, const std::string& revision);

} // namespace calmora::testing
