// Records, by name only, that the host hit an internal fault: an exception escaping a host command,
// std::terminate, or a fatal signal. The fault's own text is never recorded or printed.
#pragma once

#include <string>

namespace calmora::host {

inline constexpr const char* kPanicMessage = "event=rust_panic";

// Replaces the terminate handler and the handlers of SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL.
void install_panic_hook();

// The command bridge's failure handler: records the fault and returns the text the call is
// rejected with. The process keeps running.
std::string record_command_failure(const std::string& command);

} // namespace calmora::host
