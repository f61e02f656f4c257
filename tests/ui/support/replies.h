// Waiting for callbacks in interface tests: hand out callback(), then wait(n) runs the event loop
// until n replies have come (or the time limit passed, which fails the wait).
#pragma once

#include <QTest>
#include <memory>
#include <vector>

#include "domain/session/failure.h"

namespace calmora::testing {

template <class T> class Replies {
  public:
    // Replies that come after the test has ended are dropped with the shared list.
    domain::Callback<T> callback() const {
        return [got = got_](domain::Result<T> r) { got->push_back(std::move(r)); };
    }
    bool wait(std::size_t n = 1, int timeoutMs = 5000) const {
        return QTest::qWaitFor([&] { return got_->size() >= n; }, timeoutMs);
    }
    std::size_t count() const { return got_->size(); }
    // The latest reply; call only after a successful wait.
    const domain::Result<T>& last() const { return got_->back(); }

  private:
    std::shared_ptr<std::vector<domain::Result<T>>> got_ = std::make_shared<std::vector<domain::Result<T>>>();
};

} // namespace calmora::testing
