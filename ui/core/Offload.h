// Work taken off the interface's thread: run on Qt's thread pool, answered back on the interface's thread.
#pragma once

#include <QObject>
#include <functional>

namespace calmora::core {

// Runs `work` on the global thread pool, then `then` on the application's thread. An exception `work`
// throws is thrown again from `then`'s place, where the interface handles every other one; `then` is
// dropped when `context` is gone by then.
void runOffThread(QObject* context, std::function<void()> work, std::function<void()> then);

} // namespace calmora::core
