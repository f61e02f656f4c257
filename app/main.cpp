// Calmora's entry point: hands the interface to the host's start-up.
#include "host/lib/startup.h"
#include "ui/app/Interface.h"

int main(int argc, char** argv) {
    return calmora::host::run_host(argc, argv, &calmora::ui::startInterface);
}
