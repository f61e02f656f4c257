// A small HTTP/1.1 server on 127.0.0.1 for tests of the update check: fixed answers per path, a path
// that never answers, and answers held back until a number of requests have arrived (to prove that
// requests run at the same time), and raw bytes for broken or endless answers. One request per connection;
// the connection closes after the answer.
#pragma once

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <stdexcept>

namespace calmora::test {

class TinyHttpServer : public QObject {
  public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool contentLength = true; // false: the body ends when the connection closes
        bool never = false;        // accept the request and never answer
        QByteArray raw;            // when set, written as it is instead of the parts above
        QByteArray repeat;         // then written again every millisecond until the client goes
    };
    struct Request {
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    TinyHttpServer() {
        if (!server_.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                accept(socket);
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    void answer(const QByteArray& path, Answer a) { answers_[path] = std::move(a); }
    void answerJson(const QByteArray& path, const QByteArray& json) { answer(path, {200, json, {}}); }
    // Answers nothing until `count` requests have come in, then all of them.
    void holdUntil(int count) { holdUntil_ = count; }

    const QList<Request>& requests() const { return requests_; }
    QList<QByteArray> paths() const {
        QList<QByteArray> out;
        for (const auto& r : requests_)
            out << r.path;
        return out;
    }

  private:
    void accept(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const auto colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers[lines[i].left(colon).trimmed().toLower()] =
                        lines[i].mid(colon + 1).trimmed();
            }
            requests_ << request;
            held_ << qMakePair(QPointer<QTcpSocket>(socket), request.path);
            if (requests_.size() >= holdUntil_) {
                for (const auto& [held, path] : std::exchange(held_, {}))
                    if (held)
                        respond(held, path);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void respond(QTcpSocket* socket, const QByteArray& path) {
        const Answer a = answers_.value(path, Answer{404, "no such file", {}});
        if (a.never)
            return;
        if (!a.raw.isEmpty()) {
            socket->write(a.raw);
            if (a.repeat.isEmpty())
                return socket->disconnectFromHost();
            auto* timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, repeat = a.repeat] { socket->write(repeat); });
            timer->start(1);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " Answer\r\nConnection: close\r\n";
        if (a.contentLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        for (const auto& [name, value] : a.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "\r\n" + a.body);
        socket->disconnectFromHost(); // after the data is written
    }

    QTcpServer server_;
    QMap<QByteArray, Answer> answers_;
    QList<Request> requests_;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> held_;
    int holdUntil_ = 0;
};

} // namespace calmora::test
