// Where the interface reads the time and gets its timers from. The program uses the system clock
// and Qt timers; tests hand in a clock they move forward themselves, so nothing waits for real time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "domain/time/local_time.h"

#include "ui/domain_names.h"

namespace calmora::core {

// A single-shot timer made by a Clock. Its action runs on the interface's event thread, never after
// the timer is stopped or destroyed.
class Timer {
  public:
    virtual ~Timer() = default;
    // Starts the timer, or starts it over when it is running: it fires once, `delay` from now.
    virtual void start(std::chrono::milliseconds delay) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) = 0;
};

// The system clock, and QTimers.
class SystemClock final : public Clock {
  public:
    Instant now() const override;
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTimeout) override;
};

} // namespace calmora::core
