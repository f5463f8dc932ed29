#pragma once

#include <QString>
#include <QTcpServer>
#include <QTimer>
#include <chrono>

namespace testing_support {

// A server on 127.0.0.1 that accepts every connection and never answers: an http request waits
// for its status line, and an https one for the TLS handshake, for good. In trickle mode it
// answers each request's headers with a long body and then sends one byte of it every
// `interval`, so an inactivity limit longer than the interval never runs out. Keeps every
// connection open until it goes. UI thread.
class UnansweringServer {
public:
    UnansweringServer();
    void trickle(std::chrono::milliseconds interval);

    // "http://127.0.0.1:<port>" or "https://…" to the same port.
    QString url(const QString& scheme = QStringLiteral("http")) const;
    int connections() const { return _connections; }

private:
    QTcpServer _listener;
    QTimer _drip;
    int _connections = 0;
    bool _trickle = false;
};

}  // namespace testing_support
