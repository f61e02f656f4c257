// The update check's network half (see UpdateChecker.h); what the answers mean is decided in
// domain/about/release_manifest.
#include "ui/core/UpdateChecker.h"

#include "ui/core/ConnectionRelay.h"

#include <algorithm>

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "ui/domain_names.h"

namespace calmora::core {

// One run of checkForUpdate: its requests, what they found so far, and whether it has answered.
struct UpdateChecker::Check {
    SemanticVersion current;
    UpdateCallback done;
    // Each check has its own manager and relay: nothing is shared with the next one, not even a
    // connection, and ending the check ends its connections.
    QPointer<QNetworkAccessManager> network;
    QPointer<ConnectionRelay> relay;
    std::vector<QPointer<QNetworkReply>> replies;
    std::vector<std::string> versions;
    std::size_t pending = 0;
    bool over = false;

    // Answers once; the requests still running are abandoned.
    void finish(UpdateResult result) {
        if (over)
            return;
        over = true;
        abandon();
        done(std::move(result));
    }
    void abandon() {
        over = true;
        // A request still running may be read by a thread that never gets to its abort (an endless
        // answer): ending its connections ends that.
        const bool running =
            std::ranges::any_of(replies, [](const auto& reply) { return reply && !reply->isFinished(); });
        if (running && relay)
            relay->closeAll();
        // Deleting a reply stops its transfer; nothing of it reaches this check any more.
        for (const auto& reply : replies)
            if (reply) {
                reply->disconnect();
                reply->deleteLater();
            }
        replies.clear();
        // The relay goes with the manager, after its thread: a connection that ended well is not cut.
        if (network)
            network->deleteLater();
    }
};

namespace {

int defaultPort(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Scheme, host and port as the endpoint's; so an https endpoint never lets a request go to plain http.
bool sameOrigin(const QUrl& target, const QUrl& endpoint) {
    return target.isValid() && target.scheme() == endpoint.scheme() &&
           target.host().compare(endpoint.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(target) == defaultPort(endpoint) && target.userInfo().isEmpty();
}

constexpr int kMaxRedirects = 5;

int statusOf(QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Whether the whole body came: as long as the length the server declared, when it declared one for the
// bytes as they came (not for a compressed form). The network facility reports no error for a connection
// closed early, nor for a broken chunk.
bool complete(QNetworkReply* reply, const QByteArray& body) {
    // A chunk size that cannot be read ends a chunked body before its first byte, without an error.
    if (body.isEmpty() && reply->rawHeader("Transfer-Encoding").toLower().contains("chunked"))
        return false;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!length.isValid() || !(encoding.isEmpty() || encoding == "identity"))
        return true;
    return length.toLongLong() == body.size();
}

// A jar that keeps no cookie and sends none: the check carries nothing from one request to the next.
class NoCookies : public QNetworkCookieJar {
  public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

std::string channelFailure(ReleaseChannel channel, const char* what) {
    return "desktop-release-channel-" + std::string(channelName(channel)) + "-" + what;
}

} // namespace

UpdateChecker::UpdateChecker(QObject* parent)
    : UpdateChecker(builtInReleaseAddresses(), kDefaultTimeout, parent) {}

UpdateChecker::UpdateChecker(ReleaseAddresses addresses, std::chrono::milliseconds timeout, QObject* parent)
    : QObject(parent), addresses_(std::move(addresses)), timeout_(timeout) {}

UpdateChecker::~UpdateChecker() {
    // Running checks end without answering: whoever asked may be going away too.
    for (const auto& weak : checks_)
        if (auto check = weak.lock())
            check->abandon();
}

void UpdateChecker::checkForUpdate(const std::string& currentVersion, UpdateCallback done) {
    auto channels = channelsToCheck(currentVersion);
    if (!channels) {
        // Never answer inside the call, like every other asynchronous operation of the interface.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = channels.error()] { done(std::unexpected(error)); },
            Qt::QueuedConnection);
        return;
    }
    auto check = std::make_shared<Check>();
    check->network = new QNetworkAccessManager(this);
    check->network->setCookieJar(new NoCookies(check->network));
    const QUrl endpoint(QString::fromStdString(addresses_.endpoint));
    check->relay =
        new ConnectionRelay(endpoint.host(), static_cast<quint16>(defaultPort(endpoint)), check->network);
    // Without a port on 127.0.0.1 the check still goes out, straight to the server.
    if (check->relay->listening())
        check->network->setProxy(check->relay->proxy());
    check->current = *parseSemanticVersion(currentVersion);
    check->done = std::move(done);
    check->pending = channels->size();
    std::erase_if(checks_, [](const auto& weak) { return weak.expired(); });
    checks_.push_back(check);
    for (ReleaseChannel channel : *channels)
        startRequest(check, channel);
}

void UpdateChecker::startRequest(const std::shared_ptr<Check>& check, ReleaseChannel channel) {
    const QUrl endpoint(QString::fromStdString(addresses_.endpoint));
    QNetworkRequest request(QUrl(QString::fromStdString(manifestUrl(addresses_.endpoint, channel))));
    request.setRawHeader("Accept", "application/json");
    // Every redirect is looked at below: only one within the endpoint's origin is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects + 1);
    // Nothing is kept from one request or check to the next: no cache, no cookies (the jar refuses
    // them too).
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    QNetworkReply* reply = check->network->get(request);
    reply->setReadBufferSize(kMaxManifestBytes + 1);
    check->replies.emplace_back(reply);
    auto body = std::make_shared<QByteArray>();

    // The addresses this request has been at: a redirect back to one of them is a loop, which the network
    // facility would end with a status no server sent.
    auto visited = std::make_shared<QList<QUrl>>(QList<QUrl>{request.url()});
    connect(reply, &QNetworkReply::redirected, this,
            [check, reply, endpoint, channel, visited](const QUrl& target) {
                if (check->over)
                    return;
                const bool loop = visited->contains(target) || visited->size() > kMaxRedirects;
                visited->append(target);
                if (!loop && sameOrigin(target, endpoint))
                    emit reply->redirectAllowed();
                else
                    check->finish(std::unexpected(channelFailure(channel, "redirect")));
            });
    const auto tooLarge = [check, channel] {
        check->finish(std::unexpected(channelFailure(channel, "too-large")));
    };
    // Only a manifest's body matters: the status is read first, and any other answer is decided by it
    // alone, whatever its size.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, check, reply, channel, tooLarge] {
        if (check->over)
            return;
        const int status = statusOf(reply);
        if (status >= 300 && status < 400)
            return; // a redirect, looked at above
        if (status >= 400) {
            // Decided: the rest of this answer is not read.
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
            return settle(check, channel, status, {});
        }
        if (status < 200 || status > 299)
            return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxManifestBytes)
            tooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, this, [check, reply, body, tooLarge] {
        if (check->over)
            return;
        const int status = statusOf(reply);
        const QByteArray data = reply->readAll();
        if (status < 200 || status > 299)
            return;
        body->append(data);
        if (body->size() > kMaxManifestBytes)
            tooLarge();
    });
    // From the start of the request to its last byte, redirects included.
    QTimer::singleShot(timeout_, reply, [check, channel] {
        check->finish(std::unexpected(channelFailure(channel, "timeout")));
    });
    connect(reply, &QNetworkReply::finished, this, [this, check, reply, body, channel] {
        reply->deleteLater();
        if (check->over)
            return;
        const auto error = reply->error();
        // A redirect that ends the exchange (a loop, or past the allowed number) is no answer of its own.
        if (error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError ||
            reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return check->finish(std::unexpected(channelFailure(channel, "redirect")));
        const int status = statusOf(reply);
        if (status == 0)
            return check->finish(std::unexpected(reply->errorString().toStdString()));
        if (status < 200 || status > 299)
            return settle(check, channel, status, {});
        const QByteArray rest = reply->readAll();
        body->append(rest);
        if (body->size() > kMaxManifestBytes)
            return check->finish(std::unexpected(channelFailure(channel, "too-large")));
        if (error != QNetworkReply::NoError || !complete(reply, *body))
            return check->finish(std::unexpected(channelFailure(channel, "broken-transfer")));
        settle(check, channel, status, *body);
    });
}

void UpdateChecker::settle(const std::shared_ptr<Check>& check, ReleaseChannel channel, int status,
                           const QByteArray& body) {
    auto version = readChannelResponse({channel, status, body.toStdString()}, addresses_);
    if (!version)
        return check->finish(std::unexpected(version.error()));
    if (*version)
        check->versions.push_back(**version);
    if (--check->pending == 0)
        check->finish(chooseUpdate(check->current, check->versions, addresses_.downloadPage));
}

} // namespace calmora::core
