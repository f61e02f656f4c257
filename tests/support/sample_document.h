// A generated planner document of a chosen size, for benchmarks and stress tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace calmora::testing {

// An envelope with `events` stored events (every twentieth a weekly series) and the given revision.
nlohmann::json sample_document(int events, const std::string& revision);

} // namespace calmora::testing
