// The manual update check as the about page shows it: its state, the release it found, and the
// diagnostic events it records. The check itself and the event recorder are given from outside
// (UpdateChecker::checkForUpdate and DiagnosticsClient::record in the program, fakes in tests).
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "domain/about/release_manifest.h"

#include "ui/domain_names.h"

namespace calmora::core {

enum class UpdateState { Idle, Checking, Available, Current, Error };

// The diagnostic events of the check, as the host accepts them.
inline constexpr const char* kUpdateCheckStartedEvent = "update_check_started";
inline constexpr const char* kUpdateAvailableEvent = "update_available";
inline constexpr const char* kUpdateCurrentEvent = "update_current";
inline constexpr const char* kUpdateCheckFailedEvent = "update_check_failed";

class UpdateCheck : public QObject {
    Q_OBJECT
  public:
    using CheckFunction = std::function<void(const std::string& currentVersion,
                                             UpdateCallback done)>;
    using RecordEvent = std::function<void(const std::string& event)>;

    UpdateCheck(CheckFunction check, RecordEvent record, QObject* parent = nullptr);
    ~UpdateCheck() override;

    UpdateState state() const { return state_; }
    const std::optional<AvailableRelease>& availableRelease() const { return available_; }
    // The available release's version, or empty.
    std::string availableVersion() const { return available_ ? available_->version : std::string(); }

    // Starts a check of `version` ("checking", then "available", "current" or "error"). Ignored while
    // the version is empty (not read yet) or a check is running. The failure's text is not kept: the
    // page shows only that the check failed.
    void check(const std::string& version);
    // Opening the download page failed: "available" becomes "error".
    void openFailed();

  signals:
    void changed();

  private:
    void setState(UpdateState state);

    CheckFunction check_;
    RecordEvent record_;
    UpdateState state_ = UpdateState::Idle;
    std::optional<AvailableRelease> available_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace calmora::core
