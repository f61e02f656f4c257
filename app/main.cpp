// Calmora's entry point: binds the interface to the host's start-up. This is the one place that knows
// both; the host hands the interface a way to call its commands and a way to install its exception
// hook, and nothing else crosses.
#include "host/lib/startup.h"
#include "ui/app/Interface.h"

int main(int argc, char** argv) {
    return calmora::host::run_host(
        argc, argv,
        [](QWidget& window, calmora::host::WindowInvoke invoke, calmora::host::InstallExceptionHook install) {
            calmora::ui::startInterface(
                window, std::move(invoke),
                [install](calmora::ui::ExceptionHook hook) { install(std::move(hook)); });
        },
        &calmora::ui::prepareInterface);
}
