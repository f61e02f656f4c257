// A valid release manifest for tests of the update check, for any channel, version and endpoint, and
// a readable form of a check's outcome.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "domain/about/release_manifest.h"

namespace calmora::test {

inline nlohmann::json sampleReleaseAsset(const calmora::domain::ReleaseAddresses& addresses,
                                         const std::string& version, const std::string& file,
                                         const char* platform, const char* arch, const char* format) {
    return {{"platform", platform},
            {"arch", arch},
            {"format", format},
            {"fileName", file},
            {"url", addresses.endpoint + "/calmora-desktop/" + version + "/" + file},
            {"size", 104857600},
            {"sha256", std::string(64, 'a')}};
}

inline nlohmann::json sampleReleaseManifest(const calmora::domain::ReleaseAddresses& addresses,
                                            const std::string& channel, const std::string& version) {
    const auto asset = [&](const std::string& file, const char* platform, const char* arch,
                           const char* format) {
        return sampleReleaseAsset(addresses, version, file, platform, arch, format);
    };
    return {{"schemaVersion", 1},
            {"channel", channel},
            {"version", version},
            {"tag", "desktop-v" + version},
            {"publishedAt", "2026-03-01T09:30:00.000Z"},
            {"releaseNotesUrl", addresses.releaseNotes + "/tag/desktop-v" + version},
            {"checksumUrl", addresses.endpoint + "/calmora-desktop/" + version + "/SHA256SUMS.txt"},
            // Not in the order of checking, on purpose.
            {"assets", nlohmann::json::array({asset("calmora-windows-x64-setup.exe", "windows", "x64", "exe"),
                                              asset("calmora-macos-arm64.dmg", "macos", "arm64", "dmg"),
                                              asset("calmora-macos-x64.dmg", "macos", "x64", "dmg")})}};
}

// The outcome of an update check, readable in a failure message.
inline std::string describeUpdateOutcome(
    const std::expected<std::optional<calmora::domain::AvailableRelease>, std::string>& outcome) {
    if (!outcome)
        return "fails: " + outcome.error();
    return *outcome ? "offers " + (*outcome)->version + " at " + (*outcome)->url : "no update";
}

} // namespace calmora::test
