// The real host in the test process: a temporary profile root, the same start-up and setup step
// as the program, scripted pickers, and a HostInvoke over its bridge as the window `main`.
// Interface tests build on it.
#pragma once

#include <functional>
#include <gtest/gtest.h>

#include "domain/session/host_invoker.h"
#include "host/lib/HostApplication.h"
#include "host/lib/app_identity.h"
#include "host/lib/host_runtime.h"
#include "tests/host/temp_profile.h"

namespace calmora::testing {

struct InProcessHost {
    TempProfile profile;
    // Answers the folder and file pickers; an empty queue cancels them.
    std::shared_ptr<host::ScriptedDialogs> dialogs = std::make_shared<host::ScriptedDialogs>();
    std::unique_ptr<host::HostRuntime> runtime;

    // `prepare` lays out files in the profile before the host starts.
    explicit InProcessHost(const std::function<void(const TempProfile&)>& prepare = {}) {
        qputenv("CALMORA_PROFILE_DIR", QByteArray::fromStdString(profile.root().string()));
        if (prepare)
            prepare(profile);
        runtime = host::HostRuntime::start(dialogs);
        EXPECT_TRUE(runtime->runSetup());
    }
    ~InProcessHost() {
        runtime.reset();
        qunsetenv("CALMORA_PROFILE_DIR");
    }

    // `observe` sees every call before it goes to the bridge.
    domain::HostInvoke invoker(std::function<void(const std::string&, const nlohmann::json&)> observe = {}) {
        auto* bridge = &runtime->bridge();
        return [bridge, observe](const std::string& command, nlohmann::json args, domain::HostReply reply) {
            if (observe)
                observe(command, args);
            bridge->invoke(host::kMainWindowLabel, command, std::move(args), std::move(reply));
        };
    }

    // Returns once every command sent so far (other than a picker still waiting for its dialog)
    // has ended: they run one at a time, in order, on the one host worker.
    void drain() {
        (void)runtime->bridge().invokeAndWait(host::kMainWindowLabel, "app_version",
                                              nlohmann::json::object());
    }

    std::filesystem::path primary() const { return profile.data() / "calmora-data.json"; }

    // Installs a hook on the program's own application object, as app/main.cpp does.
    static void installExceptionHook(std::function<void(int, std::exception_ptr)> hook) {
        auto* app = host::HostApplication::instance();
        if (!app)
            return;
        if (!hook) {
            app->setExceptionHandler(nullptr);
            return;
        }
        app->setExceptionHandler([hook = std::move(hook)](QEvent::Type type, std::exception_ptr error) {
            hook(static_cast<int>(type), std::move(error));
        });
    }
};

} // namespace calmora::testing
