// The system clock and its Qt timers.
#include "ui/core/Clock.h"

#include <QTimer>

#include "ui/domain_names.h"

namespace calmora::core {

namespace {

class QtTimer final : public Timer {
  public:
    explicit QtTimer(std::function<void()> onTimeout) {
        timer_.setSingleShot(true);
        // A coarse timer may fire up to 5% early; a debounce must not.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [f = std::move(onTimeout)] { f(); });
    }
    void start(std::chrono::milliseconds delay) override { timer_.start(delay); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
};

} // namespace

Instant SystemClock::now() const {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::unique_ptr<Timer> SystemClock::makeTimer(std::function<void()> onTimeout) {
    return std::make_unique<QtTimer>(std::move(onTimeout));
}

} // namespace calmora::core
