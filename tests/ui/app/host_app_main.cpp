// Test entry for suites that need the program's own application object (its exception guard) and the
// code the program loads on demand.
#include <gtest/gtest.h>

#include "tests/support/qtest_checks.h"

#include "host/lib/HostApplication.h"
#include "ui/app/on_demand_linked.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    calmora::host::HostApplication app(argc, argv);
    // Linked here: the program loads this code from its module.
    calmora::ui::provideOnDemandCode(calmora::ui::linkedOnDemandCode());
    ::testing::InitGoogleTest(&argc, argv);
    calmora::testing::reportQTestChecks();
    return RUN_ALL_TESTS();
}
