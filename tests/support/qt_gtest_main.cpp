// Test entry for suites that need a QApplication: widgets, timers, queued calls.
#include <QApplication>
#include <gtest/gtest.h>

#include "qtest_checks.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    calmora::testing::reportQTestChecks();
    return RUN_ALL_TESTS();
}
