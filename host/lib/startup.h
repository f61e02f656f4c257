// The desktop program's start-up: app/main.cpp calls run_host() with the interface's entry point.
#pragma once

#include <exception>
#include <functional>

#include "host/lib/command_bridge.h"

class QWidget;

namespace calmora::host {

// Calls a command as the window `main`; the reply always comes later, on the GUI thread.
using WindowInvoke =
    std::function<void(const std::string& command, Json args, CommandBridge::Callback reply)>;
// Told of an exception that escaped an event handler, with the type of that event.
using ExceptionHook = std::function<void(int eventType, std::exception_ptr)>;
// Installs (or, with an empty hook, removes) the interface's exception hook.
using InstallExceptionHook = std::function<void(ExceptionHook)>;

// The interface's entry point: builds the interface into the window labelled `main` and shows the
// window when it has something to draw in it (at least the frame's bare surfaces). The host
// hands it only these two functions; it knows nothing else of the interface, and the interface
// nothing of the host. Without an entry the host shows the window itself.
using InterfaceEntry =
    std::function<void(QWidget& window, WindowInvoke invoke, InstallExceptionHook installExceptionHook)>;

// Work the interface can begin on other threads as soon as the application object exists, before the
// host's own set-up and the event loop (the entry comes after both).
using InterfacePrepare = std::function<void()>;

int run_host(int argc, char** argv, const InterfaceEntry& entry, const InterfacePrepare& prepare = {});

} // namespace calmora::host
