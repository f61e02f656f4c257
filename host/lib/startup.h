// The desktop program's start-up: app/main.cpp calls run_host() and nothing else.
#pragma once

#include <functional>

class QWidget;

namespace calmora::host {

class CommandBridge;

// The interface's entry point: builds the interface into the window labelled `main`.
using InterfaceEntry = std::function<void(QWidget& window, CommandBridge& bridge)>;

int run_host(int argc, char** argv, const InterfaceEntry& entry);

} // namespace calmora::host
