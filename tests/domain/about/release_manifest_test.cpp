// Release channels, the strict manifest validation (every reason it can give) and the update decision.
#include <functional>
#include <gtest/gtest.h>

#include "domain/about/release_manifest.h"
#include "tests/support/release_manifest_sample.h"

namespace calmora::domain {
namespace {

using Json = nlohmann::json;

// The cases below place manifests and assets under the first address, release notes pages under
// the second, and offers on the third.
const ReleaseAddresses kAddresses{"https://updates.example.test", "https://example.test/releases",
                                  "https://example.test/download"};

// Gives a manifest that validates for the given channel and version, as the first test shows; each
// failing case breaks one thing in it.
Json manifest(const std::string& channel, const std::string& version) {
    return test::sampleReleaseManifest(kAddresses, channel, version);
}

// The version of a valid manifest or the failure, readable in a failure message.
std::string outcome(const std::expected<std::string, std::string>& result) {
    // The "valid " prefix keeps a version from reading like a failure reason in the compared
    // string.
    return result ? "valid " + *result : result.error();
}

// Assets are found by file name, so cases do not depend on their order in the array. A missing
// name throws instead of editing another asset.
Json& assetNamed(Json& m, const std::string& file) {
    for (Json& a : m["assets"])
        if (a["fileName"] == file)
            return a;
    throw std::logic_error("no asset " + file);
}

// A plain release checks only stable, and a "-beta.N" version checks stable then beta; build
// metadata is ignored. Any other pre-release is unsupported, and text that is not a three-part
// version is invalid.
TEST(ReleaseChannels, FollowTheRunningVersion) {
    using enum ReleaseChannel;
    struct Case {
        const char* current;
        std::expected<std::vector<ReleaseChannel>, std::string> expected;
    } const cases[] = {
        {"1.0.0", std::vector{Stable}},
        {"1.0.0+build.5", std::vector{Stable}},
        {"0.1.1-beta.2", std::vector{Stable, Beta}},
        {"0.1.1-beta.0+ci", std::vector{Stable, Beta}},
        {"1.0.0-rc.1", std::unexpected("unsupported-current-version")},
        {"1.0.0-beta", std::unexpected("unsupported-current-version")},
        {"1.0.0-beta.x", std::unexpected("unsupported-current-version")},
        {"1.0.0-beta.1.1", std::unexpected("unsupported-current-version")},
        {"1.0", std::unexpected("invalid-current-version")},
        {"", std::unexpected("invalid-current-version")},
    };
    // channelsToCheck gives either the list or an error text, and both compare directly against
    // the expected value.
    for (const auto& c : cases)
        EXPECT_EQ(channelsToCheck(c.current), c.expected) << c.current;
    // The address is the host, a fixed product path, the channel's name and ".json".
    EXPECT_EQ(manifestUrl("https://updates.example.test", Beta),
              "https://updates.example.test/calmora-desktop/channels/beta.json");
}

TEST(ReleaseManifest, AValidManifestGivesItsVersion) {
    EXPECT_EQ(validateReleaseManifest(manifest("stable", "1.4.0"), ReleaseChannel::Stable, kAddresses),
              "1.4.0");
    // A beta version validates when it is read from the beta channel.
    EXPECT_EQ(validateReleaseManifest(manifest("beta", "0.1.1-beta.2"), ReleaseChannel::Beta, kAddresses),
              "0.1.1-beta.2");
    // Numbers as a script reads them, and any date-time form.
    Json m = manifest("stable", "10.20.30");
    // Whole numbers written as floating point pass, so values are judged by value, not by JSON
    // number type.
    m["schemaVersion"] = 1.0;
    // This is one below the size the "size 2^53" case refuses, and it is the largest size
    // accepted.
    assetNamed(m, "calmora-macos-x64.dmg")["size"] = 9007199254740991ull;
    assetNamed(m, "calmora-macos-arm64.dmg")["size"] = 1;
    assetNamed(m, "calmora-windows-x64-setup.exe")["size"] = 2048.0;
    // A date-time with an offset instead of Z also passes.
    m["publishedAt"] = "2026-03-01T10:30:00+01:00";
    // 10.20.30 checks that version parts of two digits are read whole.
    EXPECT_EQ(outcome(validateReleaseManifest(m, ReleaseChannel::Stable, kAddresses)), "valid 10.20.30");
}

// Each case changes one fresh, valid 1.4.0 stable manifest and expects the reason of the first
// rule broken, after a fixed prefix. An asset that is not an object, or that has the wrong keys,
// is named by its index; the later per-asset checks name its file.
TEST(ReleaseManifest, TheFirstBrokenRuleGivesTheReason) {
    using Change = std::function<void(Json&)>;
    const std::string win = "calmora-windows-x64-setup.exe";
    const std::string arm = "calmora-macos-arm64.dmg";
    const std::string x64 = "calmora-macos-x64.dmg";
    struct Case {
        const char* what;
        Change change;
        std::string reason;
        // Cases are read as stable except one, which reads a stable manifest as beta. That case
        // fails on the expected channel, though the channel value itself is valid.
        ReleaseChannel read = ReleaseChannel::Stable;
    } const cases[] = {
        {"null", [](Json& m) { m = nullptr; }, "object"},
        {"array", [](Json& m) { m = Json::array({m}); }, "object"},
        {"extra key", [](Json& m) { m["notes"] = "x"; }, "manifest-keys"},
        {"missing key", [](Json& m) { m.erase("checksumUrl"); }, "manifest-keys"},
        // The key set is checked before any value.
        {"extra key and bad schema", [](Json& m) { m["x"] = 1, m["schemaVersion"] = 2; }, "manifest-keys"},
        {"schema 2", [](Json& m) { m["schemaVersion"] = 2; }, "schema-version"},
        {"schema text", [](Json& m) { m["schemaVersion"] = "1"; }, "schema-version"},
        {"channel nightly", [](Json& m) { m["channel"] = "nightly"; }, "channel"},
        {"channel number", [](Json& m) { m["channel"] = 1; }, "channel"},
        {"stable served for beta", [](Json&) {}, "expected-channel", ReleaseChannel::Beta},
        {"version number", [](Json& m) { m["version"] = 1.4; }, "version"},
        {"v prefix", [](Json& m) { m["version"] = "v1.4.0"; }, "version-format"},
        {"leading zero", [](Json& m) { m["version"] = "1.04.0"; }, "version-format"},
        {"beta on stable", [](Json& m) { m["version"] = "1.4.0-beta.1"; }, "version-format"},
        {"build metadata", [](Json& m) { m["version"] = "1.4.0+b1"; }, "version-format"},
        {"two parts", [](Json& m) { m["version"] = "1.4"; }, "version-format"},
        {"tag v0.2.0", [](Json& m) { m["tag"] = "v1.4.0"; }, "tag"},
        {"tag missing", [](Json& m) { m["tag"] = nullptr; }, "tag"},
        {"date text", [](Json& m) { m["publishedAt"] = "yesterday"; }, "published-at"},
        {"date 30 February", [](Json& m) { m["publishedAt"] = "2026-02-30T10:00:00Z"; }, "published-at"},
        {"date number", [](Json& m) { m["publishedAt"] = 1767225600000; }, "published-at"},
        {"notes other tag",
         [](Json& m) { m["releaseNotesUrl"] = "https://example.test/releases/tag/desktop-v1.3.0"; },
         "release-notes-url"},
        {"notes http",
         [](Json& m) { m["releaseNotesUrl"] = "http://example.test/releases/tag/desktop-v1.4.0"; },
         "release-notes-url"},
        {"checksum elsewhere",
         [](Json& m) {
             // The same path and file on another host is refused, so the checksum address must sit
             // under the expected host.
             m["checksumUrl"] = "https://mirror.example.test/calmora-desktop/1.4.0/SHA256SUMS.txt";
         },
         "checksum-url"},
        {"assets object", [](Json& m) { m["assets"] = Json::object(); }, "assets"},
        {"two assets", [](Json& m) { m["assets"].erase(1); }, "assets"},
        {"four assets", [](Json& m) { m["assets"].push_back(m["assets"][0]); }, "assets"},
        {"asset text", [](Json& m) { m["assets"][1] = "calmora-macos-arm64.dmg"; }, "asset-1"},
        {"asset extra key", [](Json& m) { m["assets"][2]["signature"] = "x"; }, "asset-2-keys"},
        {"asset missing key", [](Json& m) { m["assets"][0].erase("sha256"); }, "asset-0-keys"},
        {"file name twice", [&](Json& m) { m["assets"][2]["fileName"] = win; }, "asset-file-name"},
        {"file name number", [](Json& m) { m["assets"][0]["fileName"] = 7; }, "asset-file-name"},
        {"other file", [&](Json& m) { assetNamed(m, x64)["fileName"] = "calmora-linux-x64.AppImage"; },
         "missing-" + x64},
        {"wrong arch", [&](Json& m) { assetNamed(m, arm)["arch"] = "x64"; }, "identity-" + arm},
        {"wrong format", [&](Json& m) { assetNamed(m, win)["format"] = "msi"; }, "identity-" + win},
        {"url of another version",
         [&](Json& m) {
             // The right host but another version's directory is refused: asset addresses must
             // match the manifest's version.
             assetNamed(m, win)["url"] = "https://updates.example.test/calmora-desktop/1.3.0/" + win;
         },
         "url-" + win},
        {"url elsewhere", [&](Json& m) { assetNamed(m, arm)["url"] = "https://evil.test/" + arm; },
         "url-" + arm},
        {"size 0", [&](Json& m) { assetNamed(m, x64)["size"] = 0; }, "size-" + x64},
        {"size 1.5", [&](Json& m) { assetNamed(m, x64)["size"] = 1.5; }, "size-" + x64},
        {"size -1", [&](Json& m) { assetNamed(m, x64)["size"] = -1; }, "size-" + x64},
        {"size 2^53", [&](Json& m) { assetNamed(m, x64)["size"] = 9007199254740992ull; }, "size-" + x64},
        {"size text", [&](Json& m) { assetNamed(m, x64)["size"] = "100"; }, "size-" + x64},
        {"upper-case checksum", [&](Json& m) { assetNamed(m, arm)["sha256"] = std::string(64, 'A'); },
         "sha256-" + arm},
        {"short checksum", [&](Json& m) { assetNamed(m, win)["sha256"] = std::string(63, 'a'); },
         "sha256-" + win},
        // The table's rows are checked in order, whatever the order of the array.
        {"two faults", [&](Json& m) { assetNamed(m, win)["size"] = 0, assetNamed(m, arm)["sha256"] = ""; },
         "sha256-" + arm},
    };
    // A fresh manifest each time, so one change never leaks into the next case.
    for (const auto& c : cases) {
        Json m = manifest("stable", "1.4.0");
        c.change(m);
        EXPECT_EQ(outcome(validateReleaseManifest(m, c.read, kAddresses)),
                  "invalid-desktop-release-manifest:" + c.reason)
            << c.what;
    }

    // The beta pattern: "-beta." and a number without leading zeros, nothing else.
    for (const char* version : {"0.2.0-beta.01", "0.2.0", "0.2.0-beta", "0.2.0-rc.1", "0.2.0-beta.1.1"}) {
        // The beta channel runs the same check with the beta pattern: a leading zero, no
        // pre-release, no number, another word and an extra part each fail.
        Json m = manifest("beta", version);
        EXPECT_EQ(outcome(validateReleaseManifest(m, ReleaseChannel::Beta, kAddresses)),
                  "invalid-desktop-release-manifest:version-format")
            << version;
    }
}

// Gives a 200 response carrying a valid manifest for the channel's name.
ChannelResponse ok(ReleaseChannel channel, const std::string& version) {
    return {channel, 200, manifest(std::string(channelName(channel)), version).dump()};
}
// The body is not JSON at all, so a 404 that ends in no offer shows its body was not taken as a
// manifest.
ChannelResponse status(ReleaseChannel channel, int code) {
    return {channel, code, "<html>not here</html>"};
}

// The newest valid manifest across the channels is offered only when it is newer than the running
// version. A release outranks its own betas, so stable 0.1.1 beats beta 0.1.1-beta.3. A 404 counts
// as nothing there. 503, 302 and 500 fail, naming the channel and code, even when stable alone
// would give an offer; when two fail, the first in channel order is named.
TEST(UpdateDecision, TheNewestManifestWinsWhenItIsNewerThanTheRunningVersion) {
    using enum ReleaseChannel;
    const std::optional<AvailableRelease> none;
    // Every offer points at the download page, whatever the version.
    const auto offer = [](const char* v) {
        return std::optional<AvailableRelease>(AvailableRelease{v, "https://example.test/download"});
    };
    struct Case {
        const char* what;
        const char* current;
        std::vector<ChannelResponse> responses;
        std::expected<std::optional<AvailableRelease>, std::string> expected;
    } const cases[] = {
        {"stable wins over an older beta",
         "0.1.1-beta.2",
         {ok(Stable, "0.1.1"), ok(Beta, "0.1.1-beta.3")},
         offer("0.1.1")},
        {"beta newer than stable",
         "0.1.1-beta.2",
         {ok(Stable, "0.1.0"), ok(Beta, "0.1.1-beta.10")},
         offer("0.1.1-beta.10")},
        {"same beta is up to date", "0.1.1-beta.2", {ok(Stable, "0.1.0"), ok(Beta, "0.1.1-beta.2")}, none},
        {"beta 404, older stable", "0.1.1-beta.2", {ok(Stable, "0.1.0"), status(Beta, 404)}, none},
        {"both 404", "0.1.1-beta.2", {status(Stable, 404), status(Beta, 404)}, none},
        {"stable newer", "1.0.0", {ok(Stable, "1.0.1")}, offer("1.0.1")},
        {"stable older", "1.0.0", {ok(Stable, "0.9.9")}, none},
        {"a beta 503 fails everything",
         "0.1.1-beta.2",
         {ok(Stable, "9.0.0"), status(Beta, 503)},
         std::unexpected("desktop-release-channel-beta-503")},
        {"redirect status fails",
         "1.0.0",
         {status(Stable, 302)},
         std::unexpected("desktop-release-channel-stable-302")},
        {"first failure in channel order",
         "0.1.1-beta.2",
         {status(Stable, 500), status(Beta, 403)},
         std::unexpected("desktop-release-channel-stable-500")},
        {"invalid manifest",
         "1.0.0",
         {{Stable, 200, R"({"schemaVersion": 1})"}},
         std::unexpected("invalid-desktop-release-manifest:manifest-keys")},
        {"stable manifest at the beta address",
         "0.1.1-beta.2",
         {status(Stable, 404), {Beta, 200, ok(Stable, "0.2.0").body}},
         std::unexpected("invalid-desktop-release-manifest:expected-channel")},
        {"invalid current", "latest", {}, std::unexpected("invalid-current-version")},
    };
    // Both sides go through the same description, so offers and errors compare as text.
    for (const auto& c : cases)
        EXPECT_EQ(test::describeUpdateOutcome(decideUpdate(c.current, c.responses, kAddresses)),
                  test::describeUpdateOutcome(c.expected))
            << c.what;

    // A body that is not one strict JSON text fails with the parser's message, even when a lenient
    // reader would have found the valid manifest in it.
    const std::string valid = ok(Stable, "1.0.1").body;
    // The bodies: markup, extra bytes before the manifest, a NUL and junk after it, and 600 levels
    // of arrays, past the 512 limit.
    for (const std::string& body :
         {std::string("<html>"), "\xEF\xBB\xBF" + valid, valid + std::string(1, '\0') + "junk",
          std::string(600, '[') + std::string(600, ']')}) {
        const auto refused = decideUpdate("1.0.0", {{Stable, 200, body}}, kAddresses);
        ASSERT_FALSE(refused) << body.substr(0, 20);
        // Only the phrase is required, wherever it sits in the error text.
        EXPECT_NE(refused.error().find("parse error"), std::string::npos) << refused.error();
    }
}

} // namespace
} // namespace calmora::domain
