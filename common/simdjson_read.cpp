// simdjson's parse under the strict reader's rules (see simdjson_read.h).
#include "common/simdjson_read.h"

#include <cstring>

#include "common/read_limits.h"

namespace calmora {
namespace {

using nlohmann::json;
using simdjson::dom::element;
using simdjson::dom::element_type;

// Recursion is bounded: the parser refuses values nested deeper than kMaxJsonDepth.
void convert(element from, json& to) {
    switch (from.type()) {
    case element_type::ARRAY: {
        to = json::array();
        auto& items = to.get_ref<json::array_t&>();
        simdjson::dom::array array;
        if (from.get_array().get(array) != simdjson::SUCCESS)
            return; // never: the type says it is one
        items.reserve(array.size());
        for (element item : array)
            convert(item, items.emplace_back());
        return;
    }
    case element_type::OBJECT: {
        to = json::object();
        auto& members = to.get_ref<json::object_t&>();
        // Assigned in order, so a repeated name keeps its last value, as in nlohmann's own parse. Names
        // in a file Calmora wrote come in ascending order: each goes in at the end without a search.
        simdjson::dom::object object;
        if (from.get_object().get(object) != simdjson::SUCCESS)
            return; // never: the type says it is one
        for (auto field : object) {
            const std::string_view name = field.key;
            if (members.empty() || std::string_view(members.rbegin()->first) < name)
                convert(field.value, members.emplace_hint(members.end(), name, nullptr)->second);
            else
                convert(field.value, members[std::string(name)]);
        }
        return;
    }
    case element_type::STRING:
        to = std::string(from.get_string().value_unsafe());
        return;
    case element_type::INT64: {
        // nlohmann reads every integer from zero up as unsigned.
        const std::int64_t value = from.get_int64().value_unsafe();
        if (value >= 0)
            to = static_cast<std::uint64_t>(value);
        else
            to = value;
        return;
    }
    case element_type::UINT64:
        to = from.get_uint64().value_unsafe();
        return;
    case element_type::DOUBLE:
        to = from.get_double().value_unsafe();
        return;
    case element_type::BOOL:
        to = from.get_bool().value_unsafe();
        return;
    case element_type::NULL_VALUE:
        to = nullptr;
        return;
    }
}

} // namespace

bool parse_json_fast(simdjson::dom::parser& parser, std::string& text, simdjson::dom::element& root) {
    // simdjson would read past a NUL and a byte-order mark; both are the strict reader's to refuse.
    if (text.starts_with("\xEF\xBB\xBF") || std::memchr(text.data(), '\0', text.size()))
        return false;
    // Nesting as deep as the strict reader's limit parses; one level more does not.
    if (parser.allocate(text.size(), kMaxJsonDepth) != simdjson::SUCCESS)
        return false;
    const std::size_t length = text.size();
    text.reserve(length + simdjson::SIMDJSON_PADDING);
    return parser.parse(text.data(), length, false).get(root) == simdjson::SUCCESS;
}

json to_nlohmann(simdjson::dom::element element) {
    json value;
    convert(element, value);
    return value;
}

} // namespace calmora
