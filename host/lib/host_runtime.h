// The host's start-up, shared by the desktop program and the command-line tool: the managed
// state, the command table, the bridge, the setup step and the exit handler. The window is not
// part of it; run_host() adds the window for the desktop program.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/diagnostics/diagnostic_logger.h"
#include "host/lib/command_bridge.h"
#include "host/lib/host_context.h"
#include "host/platform/url_opener.h"

namespace calmora::host {

// What the context thread builds: the fixed configuration and the resolved per-user folders.
struct ApplicationContext {
    HostFolders folders;
};

// What differs between the desktop program and the command-line tool.
struct HostServices {
    // Null: open_url checks its scope, then reports that nothing can be opened.
    std::shared_ptr<UrlOpener> opener;
    // Starts the program again and ends this one; called on the host worker. Unset: the restart
    // is refused after the run has been acknowledged and marked clean.
    std::function<std::expected<void, std::string>()> restart;
};

struct DocumentWatch;

class HostRuntime {
  public:
    // Start-up up to and including the application context. Needs a QCoreApplication.
    // Ends the process with the documented messages when the context cannot be built.
    static std::unique_ptr<HostRuntime> start(std::shared_ptr<Dialogs> dialogs, HostServices services = {});

    ~HostRuntime();

    // The setup step: run once when the event loop starts; an error stops the process.
    std::expected<void, std::string> runSetup();

    // The exit handler: runs once, on the final exit event.
    void onExit();

    // Looks at the primary document again now, for a watch the interface is waiting on (the window
    // became active: file watchers miss changes on some network and synced file systems).
    void checkPrimaryDocument();

    CommandBridge& bridge() { return *bridge_; }
    HostContext& context() { return context_; }
    const CommandRegistry& registry() const { return registry_; }

  private:
    HostRuntime() = default;

    HostContext context_;
    HostServices services_;
    std::unique_ptr<DiagnosticLogger> logger_;
    CommandRegistry registry_;
    std::shared_ptr<DocumentWatch> watch_;
    std::unique_ptr<CommandBridge> bridge_;
    std::vector<std::function<std::expected<void, std::string>()>> setupSteps_;
    std::vector<std::function<void()>> exitHandlers_;
    bool exited_ = false;
};

// Builds the application context on a thread of its own with an 8 MiB stack.
// Exits the process (status 101) when building it throws.
ApplicationContext build_application_context();

} // namespace calmora::host
