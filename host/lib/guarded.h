// A value behind one mutex that becomes unusable when an exception escapes while it is held, so a
// half-finished change is never read as if it were whole.
#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

namespace calmora::host {

template <class T> class Guarded {
  public:
    class Access {
      public:
        explicit Access(Guarded& owner)
            : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}
        Access(Access&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)), lock_(std::move(other.lock_)),
              exceptions_(other.exceptions_) {}
        Access& operator=(Access&&) = delete;
        ~Access() {
            if (owner_ && std::uncaught_exceptions() > exceptions_)
                owner_->poisoned_.store(true);
        }
        T& operator*() { return owner_->value_; }
        T* operator->() { return &owner_->value_; }

      private:
        Guarded* owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_;
    };

    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}

    // Empty when the lock is unusable.
    std::optional<Access> lock() {
        Access access(*this);
        if (poisoned_.load())
            return std::nullopt;
        return std::optional<Access>(std::move(access));
    }

  private:
    std::mutex mutex_;
    std::atomic<bool> poisoned_{false};
    T value_{};
};

} // namespace calmora::host
