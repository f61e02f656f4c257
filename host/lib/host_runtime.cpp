// Start-up order of the host (see host_runtime.h).
#include "host/lib/host_runtime.h"

#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "host/data_files/document_commands.h"
#include "host/lib/app_identity.h"
#include "host/lib/permissions.h"

namespace calmora::host {

ApplicationContext build_application_context() {
    std::optional<ApplicationContext> built;
    bool started = false;
    bool threw = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        started = true;
        try {
            host_permissions(); // the permission table is part of the fixed configuration
            built = ApplicationContext{HostFolders::detect()};
        } catch (...) {
            threw = true;
        }
    }));
    thread->setObjectName("calmora-context-creation");
    thread->setStackSize(kContextThreadStackBytes);
    thread->start();
    thread->wait();
    if (!started) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        std::exit(1);
    }
    if (threw || !built) {
        std::fputs("the generated application context panicked during creation\n", stderr);
        std::exit(101);
    }
    return std::move(*built);
}

std::unique_ptr<HostRuntime> HostRuntime::start(std::shared_ptr<Dialogs> dialogs) {
    std::unique_ptr<HostRuntime> runtime(new HostRuntime);
    // 1. Managed state, registered empty (HostContext).
    // 2.-3. Logging facility and shell facilities are registered here as they are built.
    // 4. The host commands.
    register_document_commands(runtime->registry_, runtime->context_);
    // 5. Setup steps (diagnostics start-up) are added to setupSteps_ here.
    // 6. The application context, on its own thread.
    runtime->context_.folders = build_application_context().folders;
    // 7. The bridge that carries the commands.
    runtime->bridge_ = std::make_unique<CommandBridge>(runtime->registry_, std::move(dialogs));
    return runtime;
}

HostRuntime::~HostRuntime() {
    if (bridge_)
        bridge_->shutdown();
}

std::expected<void, std::string> HostRuntime::runSetup() {
    for (auto& step : setupSteps_)
        if (auto r = step(); !r)
            return r;
    return {};
}

void HostRuntime::onExit() {
    if (exited_)
        return;
    exited_ = true;
    for (auto& handler : exitHandlers_)
        handler();
}

} // namespace calmora::host
