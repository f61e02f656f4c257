// Command table and the bridge's argument check.
#include "host/lib/command_registry.h"

#include <algorithm>

namespace calmora::host {

void CommandRegistry::add(CommandSpec spec) {
    // The name is copied first because the spec itself is moved into the map; adding a name twice
    // keeps only the later spec.
    auto name = spec.name;
    commands_.insert_or_assign(std::move(name), std::move(spec));
}

const CommandSpec* CommandRegistry::find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandRegistry::names() const {
    // The names come out in the map's sorted order, not the order the commands were added in.
    std::vector<std::string> out;
    for (const auto& [name, spec] : commands_)
        out.push_back(name);
    return out;
}

std::string result_text(const CommandSpec& spec, const Json& result) {
    // The replace handler turns bytes that are not valid UTF-8 into replacement characters instead
    // of throwing.
    const auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    // Non-object results and commands without a declared order are dumped as they are.
    if (!result.is_object() || spec.resultOrder.empty())
        return dump(result);
    std::string text = "{";
    auto member = [&](const std::string& name, const Json& value) {
        // A length above one means a member already follows the opening brace, so a comma goes
        // before every member except the first.
        if (text.size() > 1)
            text += ',';
        text += dump(Json(name)) + ':' + dump(value);
    };
    // Members listed first in resultOrder, then the rest in the object's key order: order
    // {"b","a"} and result {"a":1,"c":3,"b":2} give {"b":2,"a":1,"c":3}; listed names that are
    // absent are skipped.
    for (const auto& name : spec.resultOrder)
        if (auto it = result.find(name); it != result.end())
            member(name, *it);
    for (const auto& [name, value] : result.items())
        if (std::find(spec.resultOrder.begin(), spec.resultOrder.end(), name) == spec.resultOrder.end())
            member(name, value);
    return text + "}";
}

namespace {

const char* expected_text(ArgType type) {
    switch (type) {
    case ArgType::Any:
        return "a JSON value";
    case ArgType::String:
        return "a string";
    case ArgType::OptionalString:
        return "a string or null";
    case ArgType::Boolean:
    case ArgType::OptionalBoolean:
        return "a boolean";
    case ArgType::UInt64:
        return "an unsigned 64-bit integer";
    case ArgType::Bytes:
        return "an array of integers from 0 to 255";
    case ArgType::Name:
        return "one of the accepted names";
    }
    // Reached only for a value outside the enumerators.
    return "a value";
}

bool fits(const ArgSpec& arg, const Json& v) {
    switch (arg.type) {
    case ArgType::Any:
        return true;
    case ArgType::String:
        return v.is_string();
    case ArgType::OptionalString:
        return v.is_string() || v.is_null();
    case ArgType::Boolean:
    case ArgType::OptionalBoolean:
        return v.is_boolean();
    case ArgType::UInt64:
        // Whole numbers held as signed are accepted when not negative; floating-point numbers are
        // refused, since they are not integers.
        return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
    case ArgType::Bytes:
        if (!v.is_array())
            return false;
        for (const auto& e : v) {
            if (!e.is_number_integer())
                return false;
            // Each element is compared in the type it is stored as: -1 and 256 are both refused,
            // while 0 and 255 pass.
            if (e.is_number_unsigned() ? e.get<std::uint64_t>() > 255
                                       : (e.get<std::int64_t>() < 0 || e.get<std::int64_t>() > 255))
                return false;
        }
        return true;
    case ArgType::Name:
        // The text must match one of the accepted names exactly, case included.
        return v.is_string() && std::find(arg.names.begin(), arg.names.end(),
                                          v.get_ref<const std::string&>()) != arg.names.end();
    }
    return false;
}

} // namespace

std::optional<std::string> check_arguments(const CommandSpec& spec, const Json& args) {
    const std::string prefix = "invalid args for command " + spec.name + ": ";
    // With no declared arguments all_of is true, so such a command also accepts null for its
    // arguments.
    const bool allOptional = std::all_of(spec.args.begin(), spec.args.end(), [](const ArgSpec& arg) {
        return arg.type == ArgType::OptionalString || arg.type == ArgType::OptionalBoolean;
    });
    if (!args.is_object() && !(args.is_null() && allOptional))
        return prefix + "arguments must be a JSON object";
    for (const auto& arg : spec.args) {
        // With null arguments no member is looked up; only optional arguments can then pass, and
        // the rest report a missing key.
        auto it = args.is_object() ? args.find(arg.name) : args.end();
        if (!args.is_object() || it == args.end()) {
            if (arg.type == ArgType::OptionalString || arg.type == ArgType::OptionalBoolean)
                continue;
            // With unlessGiven set, a required argument may be absent when that other member is
            // present and not null; an explicit null there does not count.
            if (!arg.unlessGiven.empty() && args.is_object()) {
                auto other = args.find(arg.unlessGiven);
                if (other != args.end() && !other->is_null())
                    continue;
            }
            // The first failing argument, in declaration order, is the one reported.
            return prefix + "missing required key " + arg.name;
        }
        // A present null fits OptionalString but not OptionalBoolean, which then reports that a
        // boolean is required.
        if (!fits(arg, *it))
            return prefix + "key " + arg.name + " must be " + expected_text(arg.type);
    }
    return std::nullopt;
}

} // namespace calmora::host
