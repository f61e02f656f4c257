// A clock for tests that moves only when the test moves it. Its timers fire inside advance(), in the
// order of their deadlines, each with the clock showing its deadline; nothing waits for real time.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "ui/core/Clock.h"

namespace calmora::testing {

class FakeClock final : public core::Clock {
  public:
    explicit FakeClock(domain::Instant start = domain::Instant(std::chrono::milliseconds(1767600000000)))
        : state_(std::make_shared<State>()) {
        state_->now = start;
    }

    domain::Instant now() const override { return state_->now; }

    std::unique_ptr<core::Timer> makeTimer(std::function<void()> onTimeout) override {
        return std::make_unique<FakeTimer>(state_, std::move(onTimeout));
    }

    // Moves the clock forward by `step`, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds step) {
        const domain::Instant target = state_->now + step;
        for (;;) {
            FakeTimer* next = nullptr;
            for (FakeTimer* t : state_->timers)
                if (t->active_ && t->deadline_ <= target && (!next || t->deadline_ < next->deadline_))
                    next = t;
            if (!next)
                break;
            state_->now = next->deadline_;
            next->active_ = false;
            // The action may stop, restart or destroy any timer, this one included.
            auto action = next->onTimeout_;
            action();
        }
        state_->now = target;
    }

    void set(domain::Instant at) { state_->now = at; }

    // Timers that would fire if the clock went on.
    std::size_t pendingTimers() const {
        return std::count_if(state_->timers.begin(), state_->timers.end(),
                             [](const FakeTimer* t) { return t->active_; });
    }

  private:
    class FakeTimer;
    struct State {
        domain::Instant now;
        std::vector<FakeTimer*> timers;
    };

    class FakeTimer final : public core::Timer {
      public:
        FakeTimer(std::shared_ptr<State> state, std::function<void()> onTimeout)
            : state_(std::move(state)), onTimeout_(std::move(onTimeout)) {
            state_->timers.push_back(this);
        }
        ~FakeTimer() override { std::erase(state_->timers, this); }
        void start(std::chrono::milliseconds delay) override {
            active_ = true;
            deadline_ = state_->now + delay;
        }
        void stop() override { active_ = false; }
        bool isActive() const override { return active_; }

      private:
        friend class FakeClock;
        std::shared_ptr<State> state_;
        std::function<void()> onTimeout_;
        bool active_ = false;
        domain::Instant deadline_;
    };

    std::shared_ptr<State> state_;
};

} // namespace calmora::testing
