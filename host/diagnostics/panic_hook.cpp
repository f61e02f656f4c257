// The panic hook. Fatal paths write through DiagnosticLogger::logFatalAsyncSafe, which takes no
// lock and allocates nothing, then let the fault end the process as it would have anyway.
#include "host/diagnostics/panic_hook.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "host/diagnostics/diagnostic_logger.h"
#include "host/diagnostics/diagnostics.h"

namespace calmora::host {
namespace {

// One record per fatal end: std::terminate aborts, and the SIGABRT that follows must not add another.
std::atomic<bool> g_fatalRecorded{false};

constexpr int kFatalSignals[] = {
    SIGSEGV, SIGABRT, SIGFPE, SIGILL,
#ifdef SIGBUS
    SIGBUS,
#endif
};

void record_fatal() noexcept {
    if (!diagnostics_enabled())
        return;
    if (g_fatalRecorded.exchange(true))
        return;
    if (const DiagnosticLogger* logger = installed_logger())
        logger->logFatalAsyncSafe(kPanicMessage);
}

[[noreturn]] void on_terminate() {
    record_fatal();
    // The default handler would print the exception's text to the standard error stream.
    std::abort();
}

#ifndef _WIN32
void on_fatal_signal(int signal) {
    record_fatal();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal); // delivered with the default action once this handler returns
}

// A stack for the handlers, so a stack overflow on the main thread is still recorded.
void install_alternate_stack() {
    static char stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = stack;
    ss.ss_size = sizeof stack;
    sigaltstack(&ss, nullptr);
}
#endif

} // namespace

void install_panic_hook() {
    std::set_terminate(&on_terminate);
#ifndef _WIN32
    install_alternate_stack();
    struct sigaction action {};
    action.sa_handler = &on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    for (int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);
#else
    for (int signal : kFatalSignals)
        std::signal(signal, [](int s) {
            record_fatal();
            std::signal(s, SIG_DFL);
            std::raise(s);
        });
#endif
}

std::string record_command_failure(const std::string& command) {
    if (diagnostics_enabled())
        if (auto* logger = installed_logger())
            logger->log(kDiagnosticTarget, LogLevel::Error, kPanicMessage);
    return "command " + command + " failed unexpectedly";
}

} // namespace calmora::host
