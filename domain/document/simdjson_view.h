// A view (json_view.h) of simdjson's parse of a document, for the rules and readers to read the model
// straight from it. Only where simdjson is found (CALMORA_HAVE_SIMDJSON).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "common/simdjson_read.h"

namespace calmora::domain {

// nlohmann keeps the last of repeated member names, simdjson keeps them all. Rather than search each
// object for repeats, the view relies on what every writer of the format does, names in ascending
// order (in which no name can repeat), and marks `unsure` at any object it meets out of order: its
// reading is then thrown away and the text read again through nlohmann, whose answer counts.
class SimdjsonView {
  public:
    SimdjsonView(simdjson::dom::element e, bool* unsure) : e_(e), unsure_(unsure) {}

    bool isObject() const { return e_.type() == simdjson::dom::element_type::OBJECT; }
    bool isArray() const { return e_.type() == simdjson::dom::element_type::ARRAY; }
    bool isString() const { return e_.type() == simdjson::dom::element_type::STRING; }
    bool isNumber() const {
        const auto type = e_.type();
        return type == simdjson::dom::element_type::INT64 || type == simdjson::dom::element_type::UINT64 ||
               type == simdjson::dom::element_type::DOUBLE;
    }
    bool isBool() const { return e_.type() == simdjson::dom::element_type::BOOL; }

    // Looks at every member, so that one out of order after the match still counts.
    std::optional<SimdjsonView> find(std::string_view name) const {
        std::optional<SimdjsonView> found;
        members([&](std::string_view key, SimdjsonView value) {
            if (key == name)
                found = value;
            return true;
        });
        return found;
    }
    template <class F> bool members(F&& f) const {
        simdjson::dom::object object;
        if (e_.get_object().get(object) != simdjson::SUCCESS)
            return true;
        std::string_view previous;
        bool first = true;
        bool going = true;
        for (auto field : object) {
            const std::string_view name = field.key;
            if (!first && !ascending(previous, name))
                *unsure_ = true;
            first = false;
            previous = name;
            // Once `f` has stopped, the rest is only looked at for its order: a repeat of a name `f` has
            // seen would make nlohmann's reading of it another.
            if (going && !f(name, SimdjsonView(field.value, unsure_)))
                going = false;
        }
        return going;
    }
    template <class F> bool items(F&& f) const {
        simdjson::dom::array array;
        if (e_.get_array().get(array) != simdjson::SUCCESS)
            return true;
        for (simdjson::dom::element item : array)
            if (!f(SimdjsonView(item, unsure_)))
                return false;
        return true;
    }
    std::size_t size() const {
        simdjson::dom::array array;
        return e_.get_array().get(array) == simdjson::SUCCESS ? array.size() : 0;
    }

    std::string_view string() const { return e_.get_string().value_unsafe(); }
    double number() const {
        switch (e_.type()) {
        case simdjson::dom::element_type::INT64:
            return static_cast<double>(e_.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return static_cast<double>(e_.get_uint64().value_unsafe());
        default:
            return e_.get_double().value_unsafe();
        }
    }
    bool boolean() const { return e_.get_bool().value_unsafe(); }
    std::string takeString() const { return std::string(string()); }
    void takeString(std::string& into) const { into.assign(string()); }
    nlohmann::json takeJson() const { return to_nlohmann(e_); }

  private:
    // `a < b` as std::string_view orders them (bytes unsigned), without a call to memcmp for each pair
    // of the short names a document holds: on a document of ten thousand events the calls were a
    // twentieth of the load.
    static bool ascending(std::string_view a, std::string_view b) {
        const std::size_t n = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
        return a.size() < b.size();
    }

    simdjson::dom::element e_;
    bool* unsure_;
};

} // namespace calmora::domain
