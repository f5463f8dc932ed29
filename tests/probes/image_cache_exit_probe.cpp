// Starts a picture fetch whose answer is sent just as the application goes, then lets it go.
// Prints what it saw and ends with code 0 when the image cache went while the application still
// existed and the waiting fetch ended.
#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QList>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>

#include "framework/config/config.h"
#include "framework/data/network/network_image_cache.h"

namespace {

QCoro::Task<> fetchInto(QString url, bool* ended) {
    co_await framework::NetworkImageCache::instance().fetch(std::move(url));
    *ended = true;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    if (home.isValid()) qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    // The peer below answers plain http on loopback, which no configured address names.
    framework::Config::plainHttpImageHosts = {QStringLiteral("127.0.0.1")};
    bool cacheWentFirst = false;
    bool fetchEnded = false;
    {
        QCoreApplication app(argc, argv);
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost)) return 2;
        QList<QTcpSocket*> peers;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* peer = server.nextPendingConnection()) peers << peer;
        });
        QObject::connect(&framework::NetworkImageCache::instance(), &QObject::destroyed,
                         [&] { cacheWentFirst = QCoreApplication::instance() != nullptr; });
        fetchInto(QStringLiteral("http://127.0.0.1:%1/avatar.png").arg(server.serverPort()),
                  &fetchEnded);
        const QDeadlineTimer connected(30000);
        while (peers.isEmpty() && !connected.hasExpired()) QCoreApplication::processEvents();
        if (peers.isEmpty()) return 3;
        for (QTcpSocket* peer : peers) {
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nPNG!");
            peer->flush();
        }
    }
    std::printf("cache went while the application existed: %d\nfetch ended: %d\n",
                int(cacheWentFirst), int(fetchEnded));
    return cacheWentFirst && fetchEnded ? 0 : 1;
}
