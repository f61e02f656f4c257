// Start-up order of the host (see host_runtime.h).
#include "host/lib/host_runtime.h"

#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "host/data_files/directory_selection.h"
#include "host/data_files/document_commands.h"
#include "host/data_files/document_watch.h"
#include "host/data_files/file_exchange.h"
#include "host/diagnostics/diagnostic_commands.h"
#include "host/diagnostics/diagnostics.h"
#include "host/diagnostics/panic_hook.h"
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

namespace {

// restart_application: acknowledge and mark the run clean, then hand over to the program's restart.
// The marker's last write happens before the next process starts, and nothing of this process
// writes it after that (the exit handler included), so the next run's "running" mark stays.
// A successful restart is never answered; the process is on its way out.
CommandSpec restart_command(HostContext& context, const HostServices& services) {
    return {"restart_application",
            {},
            [&context, &services](const CommandCall&) -> CommandResult {
                acknowledge_and_mark_clean(context.diagnostics);
                auto restarted = services.restart
                                     ? services.restart()
                                     : std::unexpected(std::string("this program cannot restart itself"));
                if (!restarted) {
                    take_back_marker(context.diagnostics); // this process runs on
                    return std::unexpected(restarted.error());
                }
                return Json(nullptr);
            },
            {},
            /*answersFailuresOnly=*/true};
}

} // namespace

std::unique_ptr<HostRuntime> HostRuntime::start(std::shared_ptr<Dialogs> dialogs, HostServices services) {
    std::unique_ptr<HostRuntime> runtime(new HostRuntime);
    runtime->services_ = std::move(services);
    HostContext& context = runtime->context_;
    // 1. Managed state, registered empty (HostContext).
    // 2. The logging facility: one file output, Info and above, only the diagnostic target. Its
    //    folder is known once the application context is built (step 6).
    runtime->logger_ = std::make_unique<DiagnosticLogger>(DiagnosticLogger::Config{});
    install_logger(runtime->logger_.get());
    // 3. Shell facilities (dialogs are the bridge's; then store, OS information, URL opener).
    register_shell_facilities(runtime->registry_, context, runtime->services_.opener);
    // 4. The host commands.
    register_document_commands(runtime->registry_, context);
    runtime->watch_ = std::make_shared<DocumentWatch>();
    runtime->registry_.add(watch_command(context.folders, runtime->watch_));
    register_directory_commands(runtime->registry_, context);
    register_exchange_commands(runtime->registry_, context);
    register_diagnostic_commands(runtime->registry_, context);
    runtime->registry_.add(restart_command(context, runtime->services_));
    // 5. The setup step: the diagnostics start-up, which installs the panic hook last.
    runtime->setupSteps_.push_back(
        [&context] { return start_diagnostics(context.folders, context.diagnostics); });
    runtime->exitHandlers_.push_back([&context] { mark_clean_exit(context.diagnostics); });
    // 6. The application context, on its own thread.
    context.folders = build_application_context().folders;
    if (context.folders.logs)
        runtime->logger_->setFolder(*context.folders.logs);
    // 7. The bridge that carries the commands; an exception escaping a command is a panic.
    runtime->bridge_ = std::make_unique<CommandBridge>(runtime->registry_, std::move(dialogs));
    runtime->bridge_->setFailureHandler(&record_command_failure);
    return runtime;
}

HostRuntime::~HostRuntime() {
    if (bridge_)
        bridge_->shutdown();
    uninstall_logger(logger_.get());
}

void HostRuntime::checkPrimaryDocument() {
    bridge_->runOnHostWorker([watch = watch_] {
        if (watch->watcher)
            watch->watcher->check();
    });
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
