// The panic hook on a real fault: each fatal way out leaves exactly one ERROR record and prints
// nothing. Each fault runs in a forked child (death tests); the parent reads the log afterwards.
#include "host/diagnostics/panic_hook.h"

#include <csignal>
#include <gtest/gtest.h>

#include "host/diagnostics/diagnostic_logger.h"
#include "host/diagnostics/diagnostics.h"
#include "tests/support/test_files.h"

namespace calmora::host {
namespace {
namespace fs = std::filesystem;

void raise_segv() {
    std::raise(SIGSEGV);
}
// The text must not reach the log or the standard error stream.
void throw_secret() {
    throw std::runtime_error("secret text /home/someone/calmora-data.json");
}
void throw_through_noexcept() noexcept {
    void (*volatile thrower)() = &throw_secret;
    thrower();
}
void divide_by_zero() {
    std::raise(SIGFPE);
}
void call_abort() {
    std::abort();
}

class PanicHookTest : public ::testing::Test {
  protected:
    calmora::testing::TempFolder tmp;

    // Runs `fault` in a child with the hook installed and the given setting.
    void crash(void (*fault)(), int signal, bool enabled) {
        const fs::path logs = tmp.path();
        EXPECT_EXIT(
            {
                static DiagnosticLogger logger{DiagnosticLogger::Config{}};
                logger.setFolder(logs);
                install_logger(&logger);
                set_diagnostics_flag(enabled);
                install_panic_hook();
                fault();
            },
            ::testing::KilledBySignal(signal), "^$"); // nothing on the standard error stream
    }
    std::vector<std::string> lines() { return testing::read_lines(tmp.path() / "calmora-diagnostics.log"); }
};

TEST_F(PanicHookTest, EachFatalFaultLeavesExactlyOneErrorRecord) {
    struct Case {
        const char* name;
        void (*fault)();
        int signal;
    } cases[] = {
        {"segv", &raise_segv, SIGSEGV},
        {"terminate", &throw_through_noexcept, SIGABRT},
        {"fpe", &divide_by_zero, SIGFPE},
        {"abort", &call_abort, SIGABRT},
    };
    for (const auto& c : cases) {
        fs::remove(tmp.path() / "calmora-diagnostics.log");
        crash(c.fault, c.signal, true);
        auto written = lines();
        ASSERT_EQ(written.size(), 1u) << c.name;
        EXPECT_TRUE(written[0].ends_with("[calmora::diagnostic][ERROR] event=rust_panic")) << written[0];
        EXPECT_EQ(written[0].size(),
                  std::string("[2026-01-31][08:05:09][calmora::diagnostic][ERROR] event=rust_panic").size());
    }
}

TEST_F(PanicHookTest, NothingIsRecordedWhileDiagnosticsAreDisabled) {
    crash(&raise_segv, SIGSEGV, false);
    EXPECT_FALSE(fs::exists(tmp.path() / "calmora-diagnostics.log"));
}

} // namespace
} // namespace calmora::host
