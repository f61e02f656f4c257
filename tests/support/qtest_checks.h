// QTest's checks inside GoogleTest tests. A QTRY_VERIFY or QTRY_COMPARE whose condition never holds fails
// through QTest, which logs nothing outside a QTest run and only returns from the test: GoogleTest would
// count the test as passed. This listener turns the first such failure into a failure of the test it
// happened in. (QTest keeps its failed state for the rest of the run, so later ones go unreported until
// that one is fixed.)
#pragma once

#include <QTest>
#include <gtest/gtest.h>

namespace calmora::testing {

class QTestCheckListener final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (reported_ || !QTest::currentTestFailed())
            return;
        reported_ = true;
        ADD_FAILURE()
            << "a QTest check (QTRY_VERIFY, QTRY_COMPARE …) failed in this test and returned from it";
    }

  private:
    bool reported_ = false;
};

// Call after InitGoogleTest.
inline void reportQTestChecks() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new QTestCheckListener);
}

} // namespace calmora::testing
