// The command bridge: the interface's only way into the host.
//
// invoke(window, command, arguments) checks the caller and the arguments, shows the command's
// native dialog on the GUI thread when it has one, runs the command on the one host worker
// thread, and delivers the result back on the thread the bridge lives on (the GUI thread).
#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

#include "host/lib/command_registry.h"

namespace calmora::host {

class CommandBridge : public QObject {
    Q_OBJECT
  public:
    using Callback = std::function<void(CommandResult)>;
    // Turns an exception that escaped a command into the text the call is rejected with
    // (and records it). Runs on the host worker.
    using FailureHandler = std::function<std::string(const std::string& command)>;

    CommandBridge(const CommandRegistry& registry, std::shared_ptr<Dialogs> dialogs,
                  QObject* parent = nullptr);
    ~CommandBridge() override;

    // Never calls `done` synchronously; `done` always runs on the bridge's thread.
    void invoke(const std::string& window, const std::string& command, Json args, Callback done);

    // Runs one call to completion in a local event loop (command-line tool and tests).
    CommandResult invokeAndWait(const std::string& window, const std::string& command, Json args);

    // Runs `work` on the host worker, after the commands queued before it.
    void runOnHostWorker(std::function<void()> work);

    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    Dialogs& dialogs() { return *dialogs_; }

    // Finishes queued work and stops the worker thread.
    void shutdown();

  private:
    void runOnWorker(const CommandSpec* spec, Json args, std::optional<std::filesystem::path> chosen,
                     Callback done);
    void deliver(Callback done, CommandResult result);

    const CommandRegistry& registry_;
    std::shared_ptr<Dialogs> dialogs_;
    FailureHandler failureHandler_;
    QThread worker_;
    QObject* workerContext_ = nullptr;
};

} // namespace calmora::host
