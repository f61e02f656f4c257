// The update check's network half (see UpdateChecker.h); what the answers mean is decided in
// domain/about/release_manifest.
#include "ui/core/UpdateChecker.h"

#include <QNetworkAccessManager>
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
        // Deleting a reply stops its transfer; nothing of it reaches this check any more.
        for (const auto& reply : replies)
            if (reply) {
                reply->disconnect();
                reply->deleteLater();
            }
        replies.clear();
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

void UpdateChecker::checkForUpdate(const std::string& currentVersion,
                                   UpdateCallback done) {
    auto channels = channelsToCheck(currentVersion);
    if (!channels) {
        // Never answer inside the call, like every other asynchronous operation of the interface.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), error = channels.error()] { done(std::unexpected(error)); },
            Qt::QueuedConnection);
        return;
    }
    if (!network_)
        network_ = new QNetworkAccessManager(this);
    auto check = std::make_shared<Check>();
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
    request.setMaximumRedirectsAllowed(5);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QNetworkReply* reply = network_->get(request);
    reply->setReadBufferSize(kMaxManifestBytes + 1);
    check->replies.emplace_back(reply);
    auto body = std::make_shared<QByteArray>();

    connect(reply, &QNetworkReply::redirected, this, [check, reply, endpoint, channel](const QUrl& target) {
        if (check->over)
            return;
        if (sameOrigin(target, endpoint))
            emit reply->redirectAllowed();
        else
            check->finish(std::unexpected(channelFailure(channel, "redirect")));
    });
    const auto tooLarge = [check, channel] {
        check->finish(std::unexpected(channelFailure(channel, "too-large")));
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [check, reply, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status >= 300 && status < 400;
        if (!check->over && !redirect && length.isValid() && length.toLongLong() > kMaxManifestBytes)
            tooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, this, [check, reply, body, tooLarge] {
        if (check->over)
            return;
        body->append(reply->readAll());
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
        body->append(reply->readAll());
        if (body->size() > kMaxManifestBytes)
            return check->finish(std::unexpected(channelFailure(channel, "too-large")));
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return check->finish(std::unexpected(reply->errorString().toStdString()));
        auto version = readChannelResponse({channel, status.toInt(), body->toStdString()}, addresses_);
        if (!version)
            return check->finish(std::unexpected(version.error()));
        if (*version)
            check->versions.push_back(**version);
        if (--check->pending == 0)
            check->finish(chooseUpdate(check->current, check->versions, addresses_.downloadPage));
    });
}

} // namespace calmora::core
