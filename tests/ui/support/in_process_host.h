// The real host in the test process: a temporary profile root, the same start-up and setup step
// as the program, and a HostInvoke over its bridge as the window `main`. Interface tests build on it.
#pragma once

#include <functional>
#include <gtest/gtest.h>

#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "tests/host/temp_profile.h"
#include "ui/core/host_invoker.h"
#include "ui/core/local_time.h"

namespace calmora::testing {

struct InProcessHost {
    TempProfile profile;
    std::unique_ptr<host::HostRuntime> runtime;

    // `prepare` lays out files in the profile before the host starts.
    explicit InProcessHost(const std::function<void(const TempProfile&)>& prepare = {}) {
        qputenv("CALMORA_PROFILE_DIR", QByteArray::fromStdString(profile.root().string()));
        if (prepare)
            prepare(profile);
        runtime = host::HostRuntime::start(std::make_shared<host::ScriptedDialogs>());
        EXPECT_TRUE(runtime->runSetup());
    }
    ~InProcessHost() {
        runtime.reset();
        qunsetenv("CALMORA_PROFILE_DIR");
    }

    // `observe` sees every call before it goes to the bridge.
    core::HostInvoke invoker(std::function<void(const std::string&, const nlohmann::json&)> observe = {}) {
        auto* bridge = &runtime->bridge();
        return [bridge, observe](const std::string& command, nlohmann::json args, core::HostReply reply) {
            if (observe)
                observe(command, args);
            bridge->invoke(host::kMainWindowLabel, command, std::move(args), std::move(reply));
        };
    }

    static core::Instant now() {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    }
};

} // namespace calmora::testing
