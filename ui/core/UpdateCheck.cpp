// The manual update check's state and events (see UpdateCheck.h).
#include "ui/core/UpdateCheck.h"

#include "ui/domain_names.h"

namespace calmora::core {

UpdateCheck::UpdateCheck(CheckFunction check, RecordEvent record, QObject* parent)
    : QObject(parent), check_(std::move(check)), record_(std::move(record)) {}

// Clears the flag every pending check's callback tests, so an answer arriving after destruction
// touches nothing.
UpdateCheck::~UpdateCheck() {
    *alive_ = false;
}

void UpdateCheck::setState(UpdateState state) {
    state_ = state;
    emit changed();
}

void UpdateCheck::check(const std::string& version) {
    if (version.empty() || state_ == UpdateState::Checking)
        return;
    // The previous release is dropped first, so it is not shown while checking or after a failure
    // or a current answer.
    available_.reset();
    setState(UpdateState::Checking);
    record_(kUpdateCheckStartedEvent);
    std::weak_ptr<bool> alive = alive_;
    check_(version, [this, alive](UpdateResult result) {
        // The callback holds only a weak copy of the flag; once this object is gone, the flag is
        // expired or false and the answer is dropped.
        if (auto a = alive.lock(); !a || !*a)
            return;
        if (!result) {
            setState(UpdateState::Error);
            record_(kUpdateCheckFailedEvent);
        } else if (*result) {
            available_ = std::move(**result);
            setState(UpdateState::Available);
            record_(kUpdateAvailableEvent);
        } else {
            setState(UpdateState::Current);
            record_(kUpdateCurrentEvent);
        }
    });
}

void UpdateCheck::openFailed() {
    if (state_ == UpdateState::Available)
        setState(UpdateState::Error);
}

} // namespace calmora::core
