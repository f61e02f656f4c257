// calmora-cli check-update against a release server on 127.0.0.1.
#include "cli/about_commands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/release_manifest_sample.h"
#include "tests/ui/core/tiny_http_server.h"

namespace calmora::cli {
namespace {

// The exit status together with everything the command wrote to each stream.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the command in-process, with string streams in place of standard output and error.
Outcome checkUpdate(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_check_update(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CheckUpdateCommand, RunsTheRealCheckAgainstTheGivenServer) {
    test::TinyHttpServer server;
    // The server's manifests name the server itself; the program's other addresses stay its own.
    domain::ReleaseAddresses addresses = domain::builtInReleaseAddresses();
    addresses.endpoint = server.origin().toStdString();
    server.answerJson(
        "/calmora-desktop/channels/stable.json",
        QByteArray::fromStdString(test::sampleReleaseManifest(addresses, "stable", "0.1.1").dump()));

    Outcome run =
        checkUpdate({"check-update", "--current", "0.1.1-beta.2", "--endpoint", addresses.endpoint + "/"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out),
              (nlohmann::json{{"version", "0.1.1"}, {"url", domain::builtInReleaseAddresses().downloadPage}}));
    EXPECT_EQ(server.paths().size(), 2); // stable and beta (404)

    // The current version equals the latest, so the answer is JSON null. The options are accepted
    // in any order.
    run = checkUpdate({"check-update", "--endpoint", addresses.endpoint, "--current", "0.1.1"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "null\n");

    // The stable channel now answers 503. That gives status 1 and an error code naming the channel
    // and the HTTP status.
    server.answer("/calmora-desktop/channels/stable.json", {503, "busy", {}});
    run = checkUpdate({"check-update", "--current", "0.1.1", "--endpoint", addresses.endpoint});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "desktop-release-channel-stable-503\n");
}

TEST(CheckUpdateCommand, TheEndpointIsAnOriginOnly) {
    // An endpoint with a path, a scheme other than http(s), no scheme, user info, a query, or
    // nothing at all is a usage error with status 2.
    for (const char* endpoint : {"https://example.test/calmora-desktop", "ftp://example.test", "example.test",
                                 "https://user@example.test", "https://example.test/?x=1", ""}) {
        const Outcome run = checkUpdate({"check-update", "--current", "1.0.0", "--endpoint", endpoint});
        EXPECT_EQ(run.status, 2) << endpoint;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    // Leaving out --endpoint is a usage error too.
    EXPECT_EQ(checkUpdate({"check-update", "--current", "1.0.0"}).status, 2);
}

} // namespace
} // namespace calmora::cli
