// The update check's own end of the wire. The network facility reads an answer's headers on a thread
// of its own, byte by byte for as long as bytes keep coming: a server that floods headers or repeats
// "100 Continue" without end keeps that thread from ever seeing an abort, and whoever then drops the
// facility waits for it. The check therefore talks through this relay, a SOCKS5 tunnel on 127.0.0.1
// that leads to the release server's origin only, and closes every tunnel it carries once the check is
// over: the facility's thread then reads the end of its connection and stops.
#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace calmora::core {

class ConnectionRelay : public QObject {
    Q_OBJECT
  public:
    // Tunnels lead only to `host` (as the request names it, case aside) and `port`.
    ConnectionRelay(QString host, quint16 port, QObject* parent = nullptr);
    ~ConnectionRelay() override;

    // False when no port on 127.0.0.1 could be opened.
    bool listening() const { return server_.isListening(); }
    // The proxy that sends a network manager's connections through this relay.
    QNetworkProxy proxy() const;
    // Ends every tunnel at once, both sides, and takes no new one.
    void closeAll();

  private:
    class Tunnel;
    QTcpServer server_;
    QString host_;
    quint16 port_;
};

} // namespace calmora::core
