// checkForUpdate over Qt Network: reads the release manifests of the running version's channels from the
// release endpoint, at the same time, and decides whether a newer release is published.
//
// The only network access of the program. It requests nothing but the manifest addresses built from its
// endpoint, follows a redirect only within the endpoint's origin, reads at most kMaxManifestBytes of a
// manifest (another status is decided without its body), keeps no cookie and no cache, and gives each
// request `timeout` from start to last byte. The endpoint is the one fixed when the
// program was built; only the code that builds a checker (tests, calmora-cli's check-update) passes another.
#pragma once

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "domain/about/release_manifest.h"

#include "ui/domain_names.h"

namespace calmora::core {

class UpdateChecker : public QObject {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr qint64 kMaxManifestBytes = 64 * 1024;

    // The built-in release addresses.
    explicit UpdateChecker(QObject* parent = nullptr);
    UpdateChecker(ReleaseAddresses addresses, std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // Resolves with the newer release, none when there is none, or fails with the check's error text
    // ("invalid-current-version", "desktop-release-channel-beta-503", "invalid-desktop-release-manifest:tag",
    // "desktop-release-channel-stable-broken-transfer" for a body cut short or undecodable, a network
    // error...). `done` runs once, later, on this object's thread; never after the checker is gone.
    // A failure of one channel fails the check at once and abandons the other requests.
    void checkForUpdate(const std::string& currentVersion, UpdateCallback done);

    const ReleaseAddresses& addresses() const { return addresses_; }

  private:
    struct Check;
    void startRequest(const std::shared_ptr<Check>& check, ReleaseChannel channel);
    // What one channel's answer (its status, and the whole body of a manifest) means for the check.
    void settle(const std::shared_ptr<Check>& check, ReleaseChannel channel, int status,
                const QByteArray& body);

    ReleaseAddresses addresses_;
    std::chrono::milliseconds timeout_;
    std::vector<std::weak_ptr<Check>> checks_;
};

} // namespace calmora::core
