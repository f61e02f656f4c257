// Command dispatch across the GUI thread and the host worker.
#include "host/lib/command_bridge.h"

#include <QEventLoop>

#include "host/lib/permissions.h"

namespace calmora::host {

CommandBridge::CommandBridge(const CommandRegistry& registry, std::shared_ptr<Dialogs> dialogs,
                             QObject* parent)
    : QObject(parent), registry_(registry), dialogs_(std::move(dialogs)) {
    worker_.setObjectName("calmora-host-worker");
    // The context has no parent and lives on the worker, so every call queued to it runs there,
    // one at a time in queue order; deferred commands parent their watchers and timers to it.
    workerContext_ = new QObject;
    workerContext_->moveToThread(&worker_);
    // Once the worker's loop has stopped, deleteLater removes the context and, with it, any
    // children that deferred commands left on it.
    connect(&worker_, &QThread::finished, workerContext_, &QObject::deleteLater);
    worker_.start();
}

CommandBridge::~CommandBridge() {
    shutdown();
}

void CommandBridge::shutdown() {
    // The running check makes a second call, such as the destructor after an explicit shutdown, do
    // nothing.
    if (worker_.isRunning()) {
        worker_.quit();
        worker_.wait();
    }
}

void CommandBridge::deliver(Callback done, CommandResult result) {
    // Posting to the bridge itself with a queued connection makes `done` run on the bridge's
    // thread on a later loop turn, even when invoke refuses the call at once.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
        Qt::QueuedConnection);
}

void CommandBridge::invoke(const std::string& window, const std::string& command, Json args, Callback done) {
    // Checks run in a fixed order and only the first failure is answered: an unknown name, then
    // the window's permission, then the arguments, so "foo" gives "command foo not found" whatever
    // its arguments.
    const CommandSpec* spec = registry_.find(command);
    if (!spec) {
        deliver(std::move(done), std::unexpected("command " + command + " not found"));
        return;
    }
    if (!command_allowed(window, command)) {
        deliver(std::move(done), std::unexpected("command " + command + " not allowed for window " + window));
        return;
    }
    if (auto refusal = check_arguments(*spec, args)) {
        deliver(std::move(done), std::unexpected(*refusal));
        return;
    }
    // Commands without a dialog go straight to the worker with no chosen path.
    if (!spec->dialog) {
        runOnWorker(spec, std::move(args), std::nullopt, std::move(done));
        return;
    }
    // The dialog belongs to the GUI thread; it is shown from the event loop, never inside invoke().
    QMetaObject::invokeMethod(
        this,
        [this, spec, args = std::move(args), done = std::move(done)]() mutable {
            // A cancelled dialog leaves `chosen` empty; the command still runs and sees nullopt as
            // its chosen path.
            auto chosen = dialogs_->ask(spec->dialog(args));
            // Qt's pickers answer with "/" on Windows too. The host stores and compares paths in
            // their native form, so the location record, the folder texts the interface compares
            // and the "same folder" checks all see one spelling.
            if (chosen)
                chosen->make_preferred();
            runOnWorker(spec, std::move(args), std::move(chosen), std::move(done));
        },
        Qt::QueuedConnection);
}

// Args and the chosen path are moved into the posted call, so the command reads them through
// CommandCall on the worker only.
void CommandBridge::runOnWorker(const CommandSpec* spec, Json args,
                                std::optional<std::filesystem::path> chosen, Callback done) {
    QMetaObject::invokeMethod(
        workerContext_,
        [this, spec, args = std::move(args), chosen = std::move(chosen), done = std::move(done)]() mutable {
            CommandResult result;
            // A deferred command keeps `resolve`, which wraps `done` in deliver, so its answer
            // also reaches the bridge's thread; this call returns without delivering anything.
            if (spec->runDeferred) {
                try {
                    spec->runDeferred(CommandCall{args, std::move(chosen)},
                                      Deferred{[this, done](CommandResult r) { deliver(done, std::move(r)); },
                                               workerContext_});
                    return;
                } catch (...) {
                    result =
                        std::unexpected(failureHandler_ ? failureHandler_(spec->name)
                                                        : "command " + spec->name + " failed unexpectedly");
                }
                return deliver(std::move(done), std::move(result));
            }
            try {
                result = spec->run(CommandCall{args, std::move(chosen)});
            } catch (...) {
                result = std::unexpected(failureHandler_ ? failureHandler_(spec->name)
                                                         : "command " + spec->name + " failed unexpectedly");
            }
            // For such commands a success drops `done` unanswered; only a failure or an escaped
            // exception reaches the caller.
            if (result && spec->answersFailuresOnly)
                return;
            deliver(std::move(done), std::move(result));
        },
        Qt::QueuedConnection);
}

void CommandBridge::runOnHostWorker(std::function<void()> work) {
    QMetaObject::invokeMethod(workerContext_, std::move(work), Qt::QueuedConnection);
}

CommandResult CommandBridge::invokeAndWait(const std::string& window, const std::string& command, Json args) {
    // This loop also runs the queued dialog step and the delivery. Because invoke never calls
    // `done` synchronously, quit cannot come before exec, and the references captured by the
    // callback outlive it.
    QEventLoop loop;
    CommandResult out;
    invoke(window, command, std::move(args), [&](CommandResult r) {
        out = std::move(r);
        loop.quit();
    });
    loop.exec();
    return out;
}

} // namespace calmora::host
