// A minimal SOCKS5 server (no authentication, CONNECT only) that relays to one origin; see
// ConnectionRelay.h for why the update check has one.
#include "ui/core/ConnectionRelay.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>

namespace calmora::core {
namespace {

// Protocol bytes checked in the greeting and the request, and written back in the method choice
// and each reply.
constexpr char kVersion = 5;
constexpr char kNoAuthentication = 0;
constexpr char kConnect = 1;
// Codes carried in the second byte of every reply the tunnel sends.
enum Reply : char { kSucceeded = 0, kNotAllowed = 2, kUnreachable = 4, kRefused = 5, kUnsupported = 7 };

} // namespace

// One connection of the network manager: the handshake, then bytes both ways until either side ends.
class ConnectionRelay::Tunnel : public QObject {
  public:
    // The tunnel owns the client socket, so deleting the tunnel through deleteLater also deletes
    // that socket; the relay in turn owns the tunnel.
    Tunnel(QTcpSocket* client, ConnectionRelay* relay) : QObject(relay), client_(client), relay_(*relay) {
        client_->setParent(this);
        connect(client_, &QTcpSocket::readyRead, this, &Tunnel::readClient);
        connect(client_, &QTcpSocket::disconnected, this, &Tunnel::end);
        // Handles any bytes the client sent before readyRead was connected.
        readClient();
    }

    void close() {
        if (upstream_)
            upstream_->abort();
        client_->abort();
        deleteLater();
    }

  private:
    // Refused: whatever the client still sends is dropped; there is no other side.
    enum class Stage { Greeting, Request, Connecting, Relaying, Refused };

    // The stages are checked in turn, not as alternatives: one read holding a 3-byte greeting
    // followed by a full request moves through Greeting and then Request in a single call.
    void readClient() {
        pending_ += client_->readAll();
        if (stage_ == Stage::Refused)
            return pending_.clear();
        if (stage_ == Stage::Greeting)
            greet();
        if (stage_ == Stage::Request)
            request();
        // While Connecting, the client's bytes stay in pending_ until the connected handler calls
        // readClient again.
        if (stage_ == Stage::Relaying && !pending_.isEmpty()) {
            upstream_->write(pending_);
            pending_.clear();
        }
    }

    void greet() {
        if (pending_.size() < 2)
            return;
        // The second byte counts the offered methods: with 05 01 00 the count is 1, so 3 bytes
        // must be present and all 3 are removed on success.
        const int methods = static_cast<unsigned char>(pending_[1]);
        if (pending_.size() < 2 + methods)
            return;
        const bool plain = pending_[0] == kVersion && pending_.mid(2, methods).contains(kNoAuthentication);
        const char choice[] = {kVersion, plain ? kNoAuthentication : '\xff'};
        client_->write(choice, sizeof choice);
        // Any other version, or a method list without kNoAuthentication, gets the refusal choice,
        // and the tunnel stops listening to the client.
        if (!plain)
            return refuse();
        pending_.remove(0, 2 + methods);
        stage_ = Stage::Request;
    }

    void request() {
        if (pending_.size() < 5)
            return;
        // The fourth byte selects the address form: 1 is four address bytes, 4 is sixteen, and 3
        // is a length byte followed by that many name bytes; the two port bytes come after. For an
        // 11-byte name, addressEnd is 16 and 18 bytes are needed.
        const char type = pending_[3];
        qsizetype addressEnd = 0;
        QString host;
        if (type == 1)
            addressEnd = 4 + 4;
        else if (type == 4)
            addressEnd = 4 + 16;
        else if (type == 3)
            addressEnd = 5 + static_cast<unsigned char>(pending_[4]);
        else
            return answer(kUnsupported);
        if (pending_.size() < addressEnd + 2)
            return;
        if (type == 3)
            host = QString::fromLatin1(pending_.mid(5, addressEnd - 5));
        else if (type == 1)
            host = QHostAddress(qFromBigEndian<quint32>(pending_.constData() + 4)).toString();
        else
            host = QHostAddress(reinterpret_cast<const quint8*>(pending_.constData() + 4)).toString();
        // The port is read big-endian from the two bytes right after the address.
        const quint16 port = qFromBigEndian<quint16>(pending_.constData() + addressEnd);
        // Version and command are judged only once the address is complete, and the request leaves
        // pending_ before any answer is sent.
        const bool connectCommand = pending_[0] == kVersion && pending_[1] == kConnect;
        pending_.remove(0, addressEnd + 2);
        if (!connectCommand)
            return answer(kUnsupported);
        // Only the origin given to the relay is reached; any other host or port gets kNotAllowed
        // and the client is disconnected.
        if (!leadsToOrigin(host, port))
            return answer(kNotAllowed);
        stage_ = Stage::Connecting;
        upstream_ = new QTcpSocket(this);
        // kSucceeded is sent only once the origin has accepted, and readClient then forwards
        // whatever the client sent while waiting.
        connect(upstream_, &QTcpSocket::connected, this, [this] {
            stage_ = Stage::Relaying;
            sendReply(kSucceeded);
            readClient();
        });
        connect(upstream_, &QTcpSocket::readyRead, this, [this] { client_->write(upstream_->readAll()); });
        // Errors that occur after relaying has begun get no reply here; the disconnected signal
        // leads to end instead.
        connect(upstream_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (stage_ == Stage::Connecting)
                answer(error == QAbstractSocket::ConnectionRefusedError ? kRefused : kUnreachable);
        });
        connect(upstream_, &QTcpSocket::disconnected, this, &Tunnel::end);
        upstream_->connectToHost(host, port);
    }

    bool leadsToOrigin(const QString& host, quint16 port) const {
        if (port != relay_.port_)
            return false;
        const QHostAddress asked(host), origin(relay_.host_);
        // A literal address is compared as an address. A name, which QHostAddress cannot parse and
        // leaves null, is compared as text ignoring case, so a name that differs from the origin
        // only in case still matches.
        return asked.isNull() ? host.compare(relay_.host_, Qt::CaseInsensitive) == 0 : asked.isEqual(origin);
    }

    void sendReply(Reply reply) {
        // The bound address is of no use to the network manager: zeros.
        const char answer[] = {kVersion, reply, 0, 1, 0, 0, 0, 0, 0, 0};
        client_->write(answer, sizeof answer);
    }

    // Answers and then ends the tunnel: the client hears the code first, then its side is closed.
    void answer(Reply reply) {
        sendReply(reply);
        refuse();
    }

    // Does not delete the tunnel itself: the client's disconnected signal later runs end, which
    // deletes it once both sockets are unconnected.
    void refuse() {
        stage_ = Stage::Refused;
        client_->disconnectFromHost();
        if (upstream_)
            upstream_->abort();
    }

    // Either side ended: what the other one still had to say goes through first.
    void end() {
        // Only a still-open origin is drained and closed; its last bytes reach the client before
        // the client side is closed.
        if (upstream_ && upstream_->state() != QAbstractSocket::UnconnectedState) {
            client_->write(upstream_->readAll());
            upstream_->disconnectFromHost();
        }
        client_->disconnectFromHost();
        // disconnectFromHost may finish only after pending writes are flushed; its disconnected
        // signal then calls end again, and the tunnel is deleted by whichever call finds both
        // sockets unconnected.
        if (client_->state() == QAbstractSocket::UnconnectedState &&
            (!upstream_ || upstream_->state() == QAbstractSocket::UnconnectedState))
            deleteLater();
    }

    QTcpSocket* client_;
    QTcpSocket* upstream_ = nullptr;
    const ConnectionRelay& relay_;
    Stage stage_ = Stage::Greeting;
    QByteArray pending_;
};

ConnectionRelay::ConnectionRelay(QString host, quint16 port, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port) {
    // Port 0 lets the system pick a free port, which proxy() reads back from the server; if
    // listening fails, listening() reports false.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            new Tunnel(socket, this);
    });
}

ConnectionRelay::~ConnectionRelay() {
    closeAll();
}

QNetworkProxy ConnectionRelay::proxy() const {
    QNetworkProxy proxy(QNetworkProxy::Socks5Proxy, QHostAddress(QHostAddress::LocalHost).toString(),
                        server_.serverPort());
    // The release server's name is looked up here, as the request names it, not by the manager.
    proxy.setCapabilities(proxy.capabilities() | QNetworkProxy::HostNameLookupCapability);
    return proxy;
}

void ConnectionRelay::closeAll() {
    server_.close();
    // Tunnels are the relay's direct children, while their sockets sit one level down, so only
    // tunnels are found. Each close aborts both sockets and schedules the tunnel's deletion.
    for (Tunnel* tunnel : findChildren<Tunnel*>(Qt::FindDirectChildrenOnly))
        tunnel->close();
}

} // namespace calmora::core
