// The pure half of the update check: which channels a version reads, where their manifests are, the
// strict manifest validation, and the choice of an update from what the channels answered.
#pragma once

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domain/about/semver.h"

namespace calmora::domain {

enum class ReleaseChannel { Stable, Beta };

// "stable" or "beta".
std::string_view channelName(ReleaseChannel channel);

struct AvailableRelease {
    std::string version;
    // Always the product's download page, never an address taken from a manifest.
    std::string url;
    bool operator==(const AvailableRelease&) const = default;
};

// The outcome of an update check: the newer release, none, or the check's error text.
using UpdateResult = std::expected<std::optional<AvailableRelease>, std::string>;
using UpdateCallback = std::function<void(UpdateResult)>;

// Where releases are published. The shipped program uses builtInReleaseAddresses(); only the code that
// builds an update checker (tests, calmora-cli's check-update) passes another endpoint.
struct ReleaseAddresses {
    std::string endpoint;     // an origin such as "https://updates.calmora.app", no trailing slash
    std::string releaseNotes; // a release's notes are at releaseNotes + "/tag/" + its tag
    std::string downloadPage;
};
ReleaseAddresses builtInReleaseAddresses();

// The channels a running version reads: a release reads "stable"; "X.Y.Z-beta.N" reads "stable" and
// "beta". Fails with "invalid-current-version" or "unsupported-current-version".
std::expected<std::vector<ReleaseChannel>, std::string> channelsToCheck(std::string_view currentVersion);

// endpoint + "/calmora-desktop/channels/" + channel + ".json"
std::string manifestUrl(std::string_view endpoint, ReleaseChannel channel);

// Checks one manifest read from `channel`'s address and gives its version, or fails with
// "invalid-desktop-release-manifest:" and the reason of the first rule it breaks.
std::expected<std::string, std::string> validateReleaseManifest(const nlohmann::json& manifest,
                                                                ReleaseChannel channel,
                                                                const ReleaseAddresses& addresses);

// What one channel's request came back with (a network failure never gets this far).
struct ChannelResponse {
    ReleaseChannel channel;
    int status = 0;
    std::string body;
};

// One channel's answer on its own: its manifest's version, none for 404, or the failure:
// "desktop-release-channel-<channel>-<status>" for a status other than 2xx and 404, the parser's
// message for a body that is not JSON, or the manifest's validation failure.
std::expected<std::optional<std::string>, std::string> readChannelResponse(const ChannelResponse& response,
                                                                           const ReleaseAddresses& addresses);

// Of the versions the channels published (valid manifest versions), the newest, if it is newer than
// the running version; it points to the download page.
std::optional<AvailableRelease> chooseUpdate(const SemanticVersion& current, const std::vector<std::string>& versions,
                                             std::string_view downloadPage);

// The whole decision once every channel has answered; the first failing channel in the order given
// fails the check.
std::expected<std::optional<AvailableRelease>, std::string>
decideUpdate(std::string_view currentVersion, const std::vector<ChannelResponse>& responses,
             const ReleaseAddresses& addresses);

} // namespace calmora::domain
