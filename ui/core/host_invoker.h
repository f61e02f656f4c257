// How the interface calls the host: a command name and JSON arguments in, a JSON result or one
// error text out, always delivered later on the interface's thread. Boot binds it to the bridge
// with the window label `main`; tests bind it to whatever they need.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace calmora::core {

using HostReply = std::function<void(std::expected<nlohmann::json, std::string>)>;
using HostInvoke = std::function<void(const std::string& command, nlohmann::json args, HostReply reply)>;

} // namespace calmora::core
