// checkForUpdate against a real HTTP server on 127.0.0.1: both channels at once, missing manifests,
// failing statuses, bodies that are not JSON or too large, redirects and a server that never answers.
#include "ui/core/UpdateChecker.h"

#include <QTcpSocket>
#include <QtEndian>

#include "ui/core/ConnectionRelay.h"

#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/release_manifest_sample.h"
#include "tests/ui/core/tiny_http_server.h"

#include "ui/domain_names.h"

namespace calmora::core {
namespace {

using test::TinyHttpServer;
using Outcome = UpdateResult;

// Runs UpdateChecker::checkForUpdate against a local TinyHttpServer that stands in as the release
// endpoint. Each outcome, turned into text by describeUpdateOutcome, is compared with the expected
// offer, no-offer or failure reason. Fixture builds the ReleaseAddresses from the server's origin,
// serves sample manifests at the two channel paths and waits in the Qt event loop for the
// callback, which comes later, not during the call. Most tests build a fresh Fixture per case, so
// no server state carries over. FloodingServer sends from a thread of its own where an answer must
// never stop arriving, and one test drives ConnectionRelay's SOCKS5 handshake directly over a
// QTcpSocket.
const QByteArray kStable = "/calmora-desktop/channels/stable.json";
// Only a beta build as current version leads to this path; a release build such as 1.0.0 reads the
// stable path alone, as the cases below expect.
const QByteArray kBeta = "/calmora-desktop/channels/beta.json";

// The checker as the tests build it: the server as its endpoint (the one way to replace the endpoint).
struct Fixture {
    // Declared before addresses, so it is constructed first and origin() is ready when the
    // initializer below reads it.
    TinyHttpServer server;
    ReleaseAddresses addresses{server.origin().toStdString(), "https://example.test/releases",
                               "https://example.test/download"};
    // The per-check limit handed to the checker; tests that expect a timeout lower it to 300 ms,
    // well inside the 10 s that check() waits.
    std::chrono::milliseconds timeout{5000};

    // Serializes the shared sample manifest for the given channel and version with two-space
    // indentation; the size cases pad or extend exactly this text, so its length is what counts
    // against kMaxManifestBytes.
    QByteArray manifest(const std::string& channel, const std::string& version) const {
        return QByteArray::fromStdString(test::sampleReleaseManifest(addresses, channel, version).dump(2));
    }

    // Builds a new checker on every call, so nothing is shared between checks here; the cookie
    // test builds its own checker to reuse one.
    Outcome check(const std::string& current) {
        UpdateChecker checker(addresses, timeout);
        std::optional<Outcome> outcome;
        checker.checkForUpdate(current, [&](Outcome o) { outcome = std::move(o); });
        // The callback must come later, from the event loop: an outcome already set here means the
        // checker answered synchronously.
        EXPECT_FALSE(outcome) << "answered inside the call";
        // qWaitFor spins the event loop so the server and the network replies get processed; after
        // 10 s the check becomes the failure "no answer", which then fails the comparison.
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 10000))
            return std::unexpected(std::string("no answer"));
        return *outcome;
    }
};

// The expected "update available" outcome; the download address matches the third ReleaseAddresses
// entry the fixture passes.
std::optional<AvailableRelease> offer(const char* version) {
    return AvailableRelease{version, "https://example.test/download"};
}

// Outcomes are compared as their described text, the same form the literal expectations below use,
// for example "fails: desktop-release-channel-stable-timeout".
std::string text(const Outcome& outcome) {
    return test::describeUpdateOutcome(outcome);
}

TEST(UpdateChecker, ABetaBuildReadsBothChannelsAtOnce) {
    Fixture f;
    f.server.answerJson(kStable, f.manifest("stable", "0.1.1"));
    f.server.answerJson(kBeta, f.manifest("beta", "0.1.1-beta.3"));
    // Neither is answered before both have been asked for: one after the other would never finish.
    f.server.holdUntil(2);
    // From current 0.1.1-beta.2, beta offers 0.1.1-beta.3 and stable offers 0.1.1; the expected
    // offer is the stable 0.1.1, so the final release wins over a newer beta of the same version.
    EXPECT_EQ(text(f.check("0.1.1-beta.2")), text(offer("0.1.1")));

    // Exactly one request per channel, each asking for JSON; sorting the paths keeps the check
    // independent of which request arrived first.
    ASSERT_EQ(f.server.requests().size(), 2);
    for (const auto& request : f.server.requests())
        EXPECT_EQ(request.headers.value("accept"), "application/json") << request.path.constData();
    auto paths = f.server.paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (QList<QByteArray>{kBeta, kStable}));
}

TEST(UpdateChecker, AnswersOfTheServerDecideTheOutcome) {
    // One byte past the limit on its own; appended to a manifest, the body exceeds
    // kMaxManifestBytes by the manifest's length plus one.
    const QByteArray big(UpdateChecker::kMaxManifestBytes + 1, ' ');
    struct Case {
        const char* what;
        const char* current;
        std::function<void(Fixture&)> serve;
        Outcome expected;
    } const cases[] = {
        {"a newer beta", "0.1.1-beta.2",
         [](Fixture& f) {
             // Beta 0.1.1-beta.10 has to beat beta.2 by number, since as text "10" sorts before
             // "2"; stable 0.1.0 is older and offers nothing.
             f.server.answerJson(kStable, f.manifest("stable", "0.1.0"));
             f.server.answerJson(kBeta, f.manifest("beta", "0.1.1-beta.10"));
         },
         offer("0.1.1-beta.10")},
        {"beta missing, older stable", "0.1.1-beta.2",
         [](Fixture& f) { f.server.answerJson(kStable, f.manifest("stable", "0.1.0")); }, std::nullopt},
        {"both missing", "0.1.1-beta.2", [](Fixture&) {}, std::nullopt},
        {"a release build never reads beta", "1.0.0",
         [](Fixture& f) { f.server.answerJson(kBeta, f.manifest("beta", "9.0.0-beta.1")); }, std::nullopt},
        {"beta unavailable", "0.1.1-beta.2",
         [](Fixture& f) {
             // Stable 0.2.0 would be an offer, yet a 503 on beta turns the whole check into a
             // failure named by channel and status.
             f.server.answerJson(kStable, f.manifest("stable", "0.2.0"));
             f.server.answer(kBeta, {503, "busy", {}});
         },
         std::unexpected("desktop-release-channel-beta-503")},
        {"a stable manifest at the beta address", "0.1.1-beta.2",
         [](Fixture& f) { f.server.answerJson(kBeta, f.manifest("stable", "0.2.0")); },
         std::unexpected("invalid-desktop-release-manifest:expected-channel")},
        {"exactly the largest body", "1.0.0",
         [](Fixture& f) {
             // Spaces after the JSON are valid whitespace, so a body padded to exactly
             // kMaxManifestBytes still parses and stays within the limit.
             QByteArray body = f.manifest("stable", "1.0.1");
             body += QByteArray(UpdateChecker::kMaxManifestBytes - body.size(), ' ');
             f.server.answerJson(kStable, body);
         },
         offer("1.0.1")},
        {"one byte more, announced", "1.0.0",
         [big](Fixture& f) { f.server.answerJson(kStable, f.manifest("stable", "1.0.1") + big); },
         std::unexpected("desktop-release-channel-stable-too-large")},
        {"one byte more, unannounced", "1.0.0",
         [big](Fixture& f) {
             // The same body as the announced case above; only the fourth Answer field differs,
             // and the outcome is still too-large.
             f.server.answer(kStable, {200, f.manifest("stable", "1.0.1") + big, {}, false});
         },
         std::unexpected("desktop-release-channel-stable-too-large")},
        {"a redirect within the origin is followed", "1.0.0",
         [](Fixture& f) {
             // A relative Location on the same origin: the checker fetches stable-2.json and
             // offers its 1.1.0 over current 1.0.0.
             f.server.answer(kStable, {302, "", {{"Location", "/calmora-desktop/channels/stable-2.json"}}});
             f.server.answerJson("/calmora-desktop/channels/stable-2.json", f.manifest("stable", "1.1.0"));
         },
         offer("1.1.0")},
        {"invalid current version", "v1", [](Fixture&) {}, std::unexpected("invalid-current-version")},
        {"unsupported current version", "1.0.0-rc.1", [](Fixture&) {},
         std::unexpected("unsupported-current-version")},
    };
    // The two version cases serve nothing, so their failures come from the current version string
    // alone.
    for (const auto& c : cases) {
        // A fresh server per case, so the answers set up for one case cannot reach the next.
        Fixture f;
        c.serve(f);
        EXPECT_EQ(text(f.check(c.current)), text(c.expected)) << c.what;
    }
}

// Transfers that break, and statuses with bodies of any size: each failure has its own reason (the user
// sees "Could not check for updates" for all of them), and an answer that is not a manifest is decided by
// its status alone.
TEST(UpdateChecker, ServerBehaviourGivesItsOwnReason) {
    // Twice the manifest limit, for error pages whose size must not change the outcome.
    const QByteArray big(2 * UpdateChecker::kMaxManifestBytes, 'x');
    // Builds an Answer whose sixth field carries a whole hand-written response: status line,
    // headers, the blank line, then the body as given.
    const auto raw = [](const QByteArray& head, const QByteArray& body) {
        return TinyHttpServer::Answer{200, {}, {}, true, false, "HTTP/1.1 " + head + "\r\n\r\n" + body};
    };
    struct Case {
        const char* what;
        std::function<void(Fixture&)> serve;
        Outcome expected;
    } const cases[] = {
        {"a body shorter than its declared length",
         [raw](Fixture& f) {
             // Content-Length claims 100 bytes more than are sent, and the connection then closes,
             // so the body ends early.
             const QByteArray body = f.manifest("stable", "1.0.1");
             f.server.answer(kStable, raw("200 OK\r\nContent-Length: " +
                                              QByteArray::number(body.size() + 100) + "\r\nConnection: close",
                                          body));
         },
         std::unexpected("desktop-release-channel-stable-broken-transfer")},
        {"a chunk cut short",
         [raw](Fixture& f) {
             // The chunk header announces 0x1000 = 4096 bytes, and no final zero-length chunk
             // follows.
             f.server.answer(kStable, raw("200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close",
                                          "1000\r\n" + f.manifest("stable", "1.0.1")));
         },
         std::unexpected("desktop-release-channel-stable-broken-transfer")},
        {"a broken chunk",
         [raw](Fixture& f) {
             // "zz" is not a hexadecimal chunk size, so the framing is invalid from its first
             // line.
             f.server.answer(kStable, raw("200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close",
                                          "zz\r\n" + f.manifest("stable", "1.0.1") + "\r\n0\r\n\r\n"));
         },
         std::unexpected("desktop-release-channel-stable-broken-transfer")},
        {"a body that does not decompress",
         [raw](Fixture& f) {
             // Declared as gzip but sent as plain text with a correct length, so only the decoding
             // can fail.
             const QByteArray body = "not gzip at all, but long enough to be looked at";
             f.server.answer(kStable, raw("200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                              QByteArray::number(body.size()) + "\r\nConnection: close",
                                          body));
         },
         std::unexpected("desktop-release-channel-stable-broken-transfer")},
        {"a redirect loop",
         [](Fixture& f) {
             // The Location points back at the requested path, so following it never ends; the
             // checker gives up with the redirect reason.
             f.server.answer(kStable, {302, "", {{"Location", kStable}}});
         },
         std::unexpected("desktop-release-channel-stable-redirect")},
        {"a 404 page larger than a manifest may be, announced",
         [big](Fixture& f) {
             // A 404 means the channel has no manifest: no offer, whatever the size of the page.
             f.server.answer(kStable, {404, big, {}});
         },
         std::nullopt},
        {"a 404 page larger than a manifest may be, unannounced",
         [big](Fixture& f) {
             // Without an announced length the oversized 404 page still yields no offer rather
             // than too-large.
             f.server.answer(kStable, {404, big, {}, false});
         },
         std::nullopt},
        {"a 503 page larger than a manifest may be",
         [big](Fixture& f) {
             // A 503 stays a failure named by its status, even with a body past the manifest
             // limit.
             f.server.answer(kStable, {503, big, {}});
         },
         std::unexpected("desktop-release-channel-stable-503")},
        {"a whole manifest after all that",
         [](Fixture& f) { f.server.answerJson(kStable, f.manifest("stable", "1.0.1")); }, offer("1.0.1")},
    };
    // Every case checks from release 1.0.0, so only the stable path is requested.
    for (const auto& c : cases) {
        Fixture f;
        c.serve(f);
        EXPECT_EQ(text(f.check("1.0.0")), text(c.expected)) << c.what;
    }
}

// Endless headers, or "100 Continue" without end: the limit covers the whole exchange, and the checker
// can be dropped at once afterwards.
TEST(UpdateChecker, AnEndlessAnswerEndsAtTheLimit) {
    // Neither answer ever finishes a final response header: one adds header lines, the other only
    // interim 100 responses, so only the checker's own time limit can end the exchange.
    const std::pair<const char*, TinyHttpServer::Answer> cases[] = {
        {"a header flood",
         {200, {}, {}, true, false, "HTTP/1.1 200 OK\r\n", "X-Flood: 0123456789abcdef\r\n"}},
        {"endless 100 Continue",
         {200, {}, {}, true, false, "HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 100 Continue\r\n\r\n"}},
    };
    for (const auto& [what, answer] : cases) {
        Fixture f;
        // 300 ms keeps the loop short; the expected reason is timeout, not too-large, so the limit
        // bounds the time of the whole exchange.
        f.timeout = std::chrono::milliseconds(300);
        f.server.answer(kStable, answer);
        EXPECT_EQ(text(f.check("1.0.0")), "fails: desktop-release-channel-stable-timeout") << what;
    }
}

// A server that floods one connection from a thread of its own, as fast as the socket takes it, until
// the client goes: unlike the server above, it never waits for the test's event loop, so the network
// facility's reading thread always finds another byte.
class FloodingServer {
  public:
    // Binds to loopback with port 0 so the system picks a free port, which getsockname then reads
    // back into address.
    FloodingServer(QByteArray first, QByteArray again) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // again is repeated 64 times so each send writes a larger batch; the thread captures its
        // own copies of both pieces.
        thread_ = std::thread([this, first = std::move(first), again = again.repeated(64)] {
            pollfd waiting{listener_, POLLIN, 0};
            // Waits up to 10 s for the one connection; if none comes, the thread ends with
            // clientWent_ still false.
            if (::poll(&waiting, 1, 10000) != 1)
                return;
            const int client = ::accept(listener_, nullptr, nullptr);
            char request[4096];
            // A single recv takes the request; its content is not inspected.
            if (client < 0 || ::recv(client, request, sizeof request, 0) <= 0)
                return;
            // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising
            // SIGPIPE, which would end the test process.
            bool open = ::send(client, first.constData(), first.size(), MSG_NOSIGNAL) >= 0;
            while (open && !stop_)
                open = ::send(client, again.constData(), again.size(), MSG_NOSIGNAL) >= 0;
            // True only when a send failed, meaning the client closed; leaving through stop_ keeps
            // it false.
            clientWent_ = !open;
            ::close(client);
        });
    }
    // stop_ ends the sending loop before the join, and the listener is closed only once the thread
    // no longer uses it.
    ~FloodingServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // The client closed its end while the server was still sending.
    bool clientWent() const { return clientWent_; }

  private:
    int listener_ = -1;
    quint16 port_ = 0;
    // Both flags are read and written across the server thread and the test thread, hence atomic.
    std::atomic<bool> stop_ = false;
    std::atomic<bool> clientWent_ = false;
    std::thread thread_;
};

// Once the limit has passed, the flooded connection is closed too: nothing keeps reading it, and the
// checker can be dropped without waiting for the network facility's thread.
TEST(UpdateChecker, AFloodedConnectionIsClosedAtTheLimit) {
    // The same openings and repeated pieces as the test above, as raw bytes: first is written
    // once, second over and over.
    const std::pair<const char*, std::pair<QByteArray, QByteArray>> cases[] = {
        {"a header flood", {"HTTP/1.1 200 OK\r\n", "X-Flood: 0123456789abcdef\r\n"}},
        {"endless 100 Continue", {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 100 Continue\r\n\r\n"}},
    };
    for (const auto& [what, answer] : cases) {
        FloodingServer server(answer.first, answer.second);
        UpdateChecker checker(
            {server.origin().toStdString(), "https://example.test/releases", "https://example.test/download"},
            std::chrono::milliseconds(300));
        std::optional<Outcome> outcome;
        checker.checkForUpdate("1.0.0", [&](Outcome o) { outcome = std::move(o); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000)) << what;
        EXPECT_EQ(text(*outcome), "fails: desktop-release-channel-stable-timeout") << what;
        // After the timeout the checker must drop the connection; the server notices it as a
        // failed send within 3 s.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.clientWent(); }, 3000)) << what;
    }
}

// The relay on 127.0.0.1 leads to the release server's origin and nowhere else: another program on the
// machine cannot use it to reach other hosts or ports.
TEST(ConnectionRelay, LeadsOnlyToTheOrigin) {
    // origin is the only allowed destination; other just supplies a live port that must still be
    // refused.
    TinyHttpServer origin, other;
    ConnectionRelay relay(QStringLiteral("127.0.0.1"), origin.port());
    ASSERT_TRUE(relay.listening());
    // Does a SOCKS5 handshake through the relay and returns the reply code, or -1 if fewer than
    // four bytes arrive within 5 s.
    const auto connectThrough = [&](QByteArray host, quint16 port, QByteArray then = {}) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, relay.proxy().port());
        EXPECT_TRUE(socket.waitForConnected(5000));
        // Greeting: version 5, one method offered, method 0 (no authentication).
        socket.write(QByteArray("\x05\x01\x00", 3));
        // CONNECT request: version 5, command 1, reserved 0, address type 3, a domain name
        // preceded by its length byte.
        QByteArray request("\x05\x01\x00\x03", 4);
        request += char(host.size()) + host;
        // The port in network byte order, high byte first: 8080 becomes 0x1F then 0x90.
        request += char(port >> 8);
        request += char(port & 0xff);
        // Greeting, request and any extra bytes go out together, without waiting for the method
        // answer.
        socket.write(request + then);
        QByteArray answer;
        (void)QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return answer.size() >= 4;
            },
            5000);
        // The method answer (two bytes), then the reply to the request: its second byte says yes or why not.
        return answer.size() >= 4 ? int(answer[3]) : -1;
    };
    // Reply code 0 is success; 2 is SOCKS5's "connection not allowed by ruleset".
    EXPECT_EQ(connectThrough("127.0.0.1", origin.port()), 0);
    EXPECT_EQ(connectThrough("127.0.0.1", other.port()), 2) << "another port";
    // The right port under another host name is refused too, so the host is checked as well as the
    // port.
    EXPECT_EQ(connectThrough("localhost.example", origin.port()), 2) << "another host";
    // A refused client that goes on talking is ignored, and the relay still answers the next one.
    EXPECT_EQ(connectThrough("127.0.0.1", other.port(), "GET / HTTP/1.1\r\n\r\n"), 2);
    EXPECT_EQ(connectThrough("127.0.0.1", origin.port()), 0);
}

// The server's cookies are neither kept nor sent: not on a redirect within one check, nor in the next
// check.
TEST(UpdateChecker, NoCookieIsKeptOrSent) {
    Fixture f;
    // Both the redirect and its target set a cookie, so a client that kept one would send
    // visitor=1 to stable-2.json or in the second check.
    f.server.answer(kStable, {302,
                              "",
                              {{"Location", "/calmora-desktop/channels/stable-2.json"},
                               {"Set-Cookie", "visitor=1; Path=/"}}});
    f.server.answer("/calmora-desktop/channels/stable-2.json",
                    {200, f.manifest("stable", "1.0.0"), {{"Set-Cookie", "visitor=2; Path=/"}}});
    // One checker reused for both checks, so a cookie kept from the first would show up in the
    // second's requests.
    UpdateChecker checker(f.addresses, f.timeout);
    for (int i = 0; i < 2; ++i) {
        std::optional<Outcome> outcome;
        checker.checkForUpdate("1.0.0", [&](Outcome o) { outcome = std::move(o); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
        // Stable 1.0.0 against current 1.0.0 is not newer, so each check ends with no offer.
        EXPECT_EQ(text(*outcome), text(std::nullopt));
    }
    // Two checks, each a redirect plus its target; there is no beta request, because 1.0.0 is a
    // release build.
    ASSERT_EQ(f.server.requests().size(), 4);
    for (const auto& request : f.server.requests())
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.constData();
}

TEST(UpdateChecker, ABodyThatIsNotJsonFailsWithTheParsersMessage) {
    Fixture f;
    // Sent as JSON but not JSON; the failure text is expected to carry the parser's own message.
    f.server.answerJson(kStable, "<html>release</html>");
    const Outcome outcome = f.check("1.0.0");
    ASSERT_FALSE(outcome);
    EXPECT_NE(outcome.error().find("parse error"), std::string::npos) << outcome.error();
}

TEST(UpdateChecker, ARedirectToAnotherOriginIsNeverFollowed) {
    Fixture f;
    TinyHttpServer other;
    other.answerJson(kStable, f.manifest("stable", "9.0.0"));
    // An absolute Location to the second server's origin with the same path.
    f.server.answer(kStable, {301, "", {{"Location", other.origin().toUtf8() + kStable}}});
    EXPECT_EQ(text(f.check("1.0.0")), "fails: desktop-release-channel-stable-redirect");
    // The other server saw no request, so the redirect was refused before being followed.
    EXPECT_TRUE(other.requests().empty());

    // Nor one to https on the same host: another origin as well.
    Fixture g;
    // Same host and port, but the https scheme: a different origin, refused the same way.
    g.server.answer(
        kStable,
        {301, "", {{"Location", "https://127.0.0.1:" + QByteArray::number(g.server.port()) + kStable}}});
    EXPECT_EQ(text(g.check("1.0.0")), "fails: desktop-release-channel-stable-redirect");
}

TEST(UpdateChecker, AServerThatNeverAnswersTimesOut) {
    Fixture f;
    f.timeout = std::chrono::milliseconds(300);
    f.server.answerJson(kStable, f.manifest("stable", "0.1.0"));
    // With stable answered at once, the expected timeout names beta, so it is this answer with its
    // fifth field set that never completes.
    f.server.answer(kBeta, {200, "", {}, true, true});
    // One late channel fails the whole check, even though stable answered in time.
    EXPECT_EQ(text(f.check("0.1.1-beta.2")), "fails: desktop-release-channel-beta-timeout");
}

TEST(UpdateChecker, ANetworkFailureFailsWithTheFacilitysMessage) {
    // A port nothing listens on: the server is gone before the check starts.
    ReleaseAddresses addresses;
    {
        // Destroyed at the end of this block, so nothing listens on its port any more when the
        // checker connects.
        TinyHttpServer gone;
        addresses = {gone.origin().toStdString(), "https://example.test/releases",
                     "https://example.test/download"};
    }
    UpdateChecker checker(addresses, std::chrono::milliseconds(5000));
    std::optional<Outcome> outcome;
    checker.checkForUpdate("1.0.0", [&](Outcome o) { outcome = std::move(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    ASSERT_FALSE(*outcome);
    // The message comes from the network layer; only its "refused" part is checked.
    EXPECT_NE(outcome->error().find("refused"), std::string::npos) << outcome->error();
}

TEST(UpdateChecker, TheShippedCheckerUsesTheBuiltInEndpoint) {
    // Default construction takes the built-in addresses, whose endpoint is required to be https.
    const UpdateChecker checker;
    EXPECT_EQ(checker.addresses().endpoint, builtInReleaseAddresses().endpoint);
    EXPECT_TRUE(checker.addresses().endpoint.starts_with("https://"));
}

} // namespace
} // namespace calmora::core
