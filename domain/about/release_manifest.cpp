// Release channels, manifest validation and the update decision.
#include "domain/about/release_manifest.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/json_read.h"
#include "common/release_addresses.h"
#include "domain/about/semver.h"
#include "domain/time/local_time.h"

namespace calmora::domain {
namespace {

using Json = nlohmann::json;

// One expected installer: its file name and the platform, arch and format the manifest must give
// for it.
struct AssetRow {
    std::string_view fileName, platform, arch, format;
};
// Every manifest lists exactly these, and they are checked in this order.
constexpr std::array<AssetRow, 3> kAssets{{
    {"calmora-macos-arm64.dmg", "macos", "arm64", "dmg"},
    {"calmora-macos-x64.dmg", "macos", "x64", "dmg"},
    {"calmora-windows-x64-setup.exe", "windows", "x64", "exe"},
}};

// The manifest's top-level keys; hasExactKeys requires exactly these, none more and none fewer.
const std::set<std::string> kManifestKeys{"schemaVersion", "channel",         "version",     "tag",
                                          "publishedAt",   "releaseNotesUrl", "checksumUrl", "assets"};
const std::set<std::string> kAssetKeys{"platform", "arch", "format", "fileName", "url", "size", "sha256"};

constexpr double kLargestExactInteger = 9007199254740991.0; // 2^53 - 1

// Prefixes every validation failure, so the reason "tag" becomes
// "invalid-desktop-release-manifest:tag".
std::unexpected<std::string> invalid(std::string reason) {
    return std::unexpected("invalid-desktop-release-manifest:" + std::move(reason));
}

// JSON object keys are unique, so equal counts plus every key being in the set means the two key
// sets are identical; a one-key object against an eight-key set fails on size alone.
bool hasExactKeys(const Json& object, const std::set<std::string>& keys) {
    if (object.size() != keys.size())
        return false;
    return std::all_of(object.items().begin(), object.items().end(),
                       [&](const auto& item) { return keys.contains(item.key()); });
}

// False for a missing key or a value that is not a string, as well as for a different text.
bool isString(const Json& object, const char* key, std::string_view expected) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == expected;
}

// A JSON number, as a script would read it: 1, 1.0 and 1e0 are the same number.
bool isNumberEqualTo(const Json& value, double expected) {
    return value.is_number() && value.get<double>() == expected;
}

// Accepts an integer in 1..2^53-1 whether nlohmann stored it unsigned, signed or as a float: 1024
// and 1024.0 pass, 0, 1.5 and 2^53 fail. The range test precedes the cast to int64, so the cast
// only sees values that fit.
bool isWholeSize(const Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() >= 1 && value.get<std::uint64_t>() <= 9007199254740991ull;
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= 1 && value.get<std::int64_t>() <= 9007199254740991ll;
    if (value.is_number_float()) {
        const double d = value.get<double>();
        return d >= 1 && d <= kLargestExactInteger && d == static_cast<double>(static_cast<std::int64_t>(d));
    }
    return false;
}

// Exactly 64 lower-case hex digits; an upper-case digest is refused.
bool isSha256(const Json& value) {
    if (!value.is_string())
        return false;
    const auto& s = value.get_ref<const std::string&>();
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// "1.4.0" for stable, "0.1.1-beta.2" for beta: canonical numbers only, nothing else.
bool matchesChannelPattern(std::string_view version, ReleaseChannel channel) {
    // For beta the text after the first "-beta." must be a canonical number: "0.1.1-beta.2" leaves
    // core "0.1.1". A version without "-beta." fails on beta; on stable, "1.4.0-beta.1" keeps its
    // suffix in the core and the piece "0-beta" fails.
    std::string_view core = version;
    if (channel == ReleaseChannel::Beta) {
        const auto at = version.find("-beta.");
        if (at == std::string_view::npos || !isCanonicalNumber(version.substr(at + 6)))
            return false;
        core = version.substr(0, at);
    }
    // The core must split at dots into exactly three canonical numbers: "1.4" gives two parts and
    // "01.4.0" has a leading zero, so both fail.
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const auto dot = core.find('.', start);
        const auto piece = core.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (!isCanonicalNumber(piece))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts == 3;
}

// For version 1.4.0 and SHA256SUMS.txt this gives endpoint +
// "/calmora-desktop/1.4.0/SHA256SUMS.txt".
std::string releaseFileUrl(const ReleaseAddresses& addresses, std::string_view version,
                           std::string_view file) {
    return addresses.endpoint + "/calmora-desktop/" + std::string(version) + "/" + std::string(file);
}

} // namespace

std::string_view channelName(ReleaseChannel channel) {
    return channel == ReleaseChannel::Stable ? "stable" : "beta";
}

ReleaseAddresses builtInReleaseAddresses() {
    return {std::string(kReleaseEndpoint), std::string(kReleaseNotesUrl), std::string(kDownloadUrl)};
}

std::expected<std::vector<ReleaseChannel>, std::string> channelsToCheck(std::string_view currentVersion) {
    const auto version = parseSemanticVersion(currentVersion);
    if (!version)
        return std::unexpected("invalid-current-version");
    // A release reads only stable; build metadata after '+' does not change that.
    if (version->preRelease.empty())
        return std::vector{ReleaseChannel::Stable};
    const auto& pre = version->preRelease;
    // Only a two-part pre-release "beta.N" with a canonical N also reads beta; "rc.1", "beta" or
    // "beta.1.2" is unsupported.
    if (pre.size() == 2 && pre[0] == "beta" && isCanonicalNumber(pre[1]))
        return std::vector{ReleaseChannel::Stable, ReleaseChannel::Beta};
    return std::unexpected("unsupported-current-version");
}

std::string manifestUrl(std::string_view endpoint, ReleaseChannel channel) {
    return std::string(endpoint) + "/calmora-desktop/channels/" + std::string(channelName(channel)) + ".json";
}

std::expected<std::string, std::string> validateReleaseManifest(const Json& m, ReleaseChannel channel,
                                                                const ReleaseAddresses& addresses) {
    if (!m.is_object())
        return invalid("object");
    if (!hasExactKeys(m, kManifestKeys))
        return invalid("manifest-keys");
    // After the key check every key is present, so each m[...] lookup below finds an existing
    // member.
    if (!isNumberEqualTo(m["schemaVersion"], 1))
        return invalid("schema-version");
    // The first test tells a channel value that is neither name apart from a valid name that is
    // not the channel requested.
    if (!isString(m, "channel", "stable") && !isString(m, "channel", "beta"))
        return invalid("channel");
    if (!isString(m, "channel", channelName(channel)))
        return invalid("expected-channel");
    if (!m["version"].is_string())
        return invalid("version");
    const std::string version = m["version"].get<std::string>();
    if (!matchesChannelPattern(version, channel))
        return invalid("version-format");
    // The tag follows from the version, e.g. "desktop-v0.1.1-beta.2"; the release notes address
    // must then be releaseNotes + "/tag/" + that tag.
    const std::string tag = "desktop-v" + version;
    if (!isString(m, "tag", tag))
        return invalid("tag");
    if (!m["publishedAt"].is_string() || !parseDateTime(m["publishedAt"].get<std::string>()))
        return invalid("published-at");
    if (!isString(m, "releaseNotesUrl", addresses.releaseNotes + "/tag/" + tag))
        return invalid("release-notes-url");
    if (!isString(m, "checksumUrl", releaseFileUrl(addresses, version, "SHA256SUMS.txt")))
        return invalid("checksum-url");

    const Json& assets = m["assets"];
    if (!assets.is_array() || assets.size() != kAssets.size())
        return invalid("assets");
    std::set<std::string> fileNames;
    // First pass: each asset is an object with exactly the asset keys and a file name not seen
    // before; reasons name the index, as "asset-1-keys".
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Json& asset = assets[i];
        if (!asset.is_object())
            return invalid("asset-" + std::to_string(i));
        if (!hasExactKeys(asset, kAssetKeys))
            return invalid("asset-" + std::to_string(i) + "-keys");
        if (!asset["fileName"].is_string() || !fileNames.insert(asset["fileName"].get<std::string>()).second)
            return invalid("asset-file-name");
    }
    // Second pass, in kAssets order. Three assets with distinct names, each expected name found,
    // means the list holds exactly the three expected files; the first pass already made
    // "fileName" present in every asset.
    for (const AssetRow& row : kAssets) {
        const std::string file(row.fileName);
        const auto it = std::find_if(assets.begin(), assets.end(),
                                     [&](const Json& a) { return a["fileName"] == row.fileName; });
        if (it == assets.end())
            return invalid("missing-" + file);
        const Json& asset = *it;
        if (!isString(asset, "platform", row.platform) || !isString(asset, "arch", row.arch) ||
            !isString(asset, "format", row.format))
            return invalid("identity-" + file);
        // Each installer's address is fixed by endpoint, version and file name, so any other
        // address is refused.
        if (!isString(asset, "url", releaseFileUrl(addresses, version, file)))
            return invalid("url-" + file);
        if (!isWholeSize(asset["size"]))
            return invalid("size-" + file);
        if (!isSha256(asset["sha256"]))
            return invalid("sha256-" + file);
    }
    return version;
}

std::expected<std::optional<std::string>, std::string>
readChannelResponse(const ChannelResponse& response, const ReleaseAddresses& addresses) {
    // 404 means the channel has nothing published: no version, and not an error.
    if (response.status == 404)
        return std::nullopt;
    // Status 503 on beta fails with "desktop-release-channel-beta-503"; any 2xx status goes on to
    // read the body.
    if (response.status < 200 || response.status > 299)
        return std::unexpected("desktop-release-channel-" + std::string(channelName(response.channel)) + "-" +
                               std::to_string(response.status));
    // The strict reader, as for documents: a byte-order mark, junk after a NUL or a value nested
    // without bound is not a manifest.
    auto manifest = parse_json_text(response.body);
    if (!manifest)
        return std::unexpected(manifest.error());
    auto version = validateReleaseManifest(*manifest, response.channel, addresses);
    if (!version)
        return std::unexpected(version.error());
    return std::optional<std::string>(std::move(*version));
}

std::optional<AvailableRelease> chooseUpdate(const SemanticVersion& current,
                                             const std::vector<std::string>& versions,
                                             std::string_view downloadPage) {
    std::optional<SemanticVersion> newest;
    std::string newestText;
    // Texts that do not parse are skipped; a version replaces the newest only when strictly
    // greater, so of equal precedences the first seen is kept with its own text.
    for (const std::string& text : versions) {
        auto parsed = parseSemanticVersion(text);
        if (parsed && (!newest || comparePrecedence(*parsed, *newest) > 0)) {
            newest = std::move(parsed);
            newestText = text;
        }
    }
    // Equal or older than the running version gives none: current 0.1.1-beta.2 with ["0.1.0",
    // "0.1.1-beta.3"] picks 0.1.1-beta.3, which is newer, pointing to downloadPage.
    if (newest && comparePrecedence(*newest, current) > 0)
        return AvailableRelease{newestText, std::string(downloadPage)};
    return std::nullopt;
}

std::expected<std::optional<AvailableRelease>, std::string>
decideUpdate(std::string_view currentVersion, const std::vector<ChannelResponse>& responses,
             const ReleaseAddresses& addresses) {
    const auto current = parseSemanticVersion(currentVersion);
    if (!current)
        return std::unexpected("invalid-current-version");
    std::vector<std::string> versions;
    // Responses are read in the given order and the first failure ends the check; 404 channels add
    // nothing, so all 404 answers give no update.
    for (const ChannelResponse& response : responses) {
        auto version = readChannelResponse(response, addresses);
        if (!version)
            return std::unexpected(version.error());
        if (*version)
            versions.push_back(**version);
    }
    return chooseUpdate(*current, versions, addresses.downloadPage);
}

} // namespace calmora::domain
