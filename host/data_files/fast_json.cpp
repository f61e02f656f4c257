// simdjson's parse handed over as a nlohmann value (see fast_json.h).
#include "host/data_files/fast_json.h"

#include "common/json_read.h"
#include "common/simdjson_read.h"

namespace calmora::host {

std::expected<nlohmann::json, std::string> parse_json_text_fast(std::string& text) {
    // One parser per file: its buffers are several times the file's size, and the memory goes back as
    // soon as the value is handed over instead of staying with the host's thread for the whole run.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parse_json_fast(parser, text, root))
        return to_nlohmann(root);
    return parse_json_text(text);
}

} // namespace calmora::host
