// How the interface calls the host: a command name and JSON arguments in, a JSON result or one
// error text out, always delivered later on the interface's thread. Boot binds it to the bridge
// with the window label `main`; tests bind it to whatever they need.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/session/failure.h"

namespace calmora::domain {

using HostReply = std::function<void(std::expected<nlohmann::json, std::string>)>;
using HostInvoke = std::function<void(const std::string& command, nlohmann::json args, HostReply reply)>;

// Calls `command`; the reply reaches `reply` with a failure already parsed (hostFailure), unless
// `alive` has expired by then: the caller is gone and nothing may touch it.
inline void callHost(const HostInvoke& invoke, const std::string& command, nlohmann::json args,
                     std::weak_ptr<bool> alive, std::function<void(Result<nlohmann::json>)> reply) {
    invoke(
        command, std::move(args),
        [alive = std::move(alive), reply = std::move(reply)](std::expected<nlohmann::json, std::string> r) {
            auto a = alive.lock();
            if (!a || !*a)
                return;
            if (r)
                reply(std::move(*r));
            else
                reply(std::unexpected(hostFailure(std::move(r.error()))));
        });
}

} // namespace calmora::domain
