#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include "devserver/package_host.h"

namespace devserver {

// Writes a package body on a socket whose status line and headers are already out, a block at a
// time as the socket drains (a generated body of 100 MiB is never held whole), framed and ended
// as the package's delivery says. A child of the socket, so a client that goes away takes it.
class PackageBodyWriter : public QObject {
    Q_OBJECT
public:
    static void start(QTcpSocket* socket, PackageHost::Package package);

private:
    PackageBodyWriter(QTcpSocket* socket, PackageHost::Package package);
    void writeMore();

    QPointer<QTcpSocket> _socket;
    PackageHost::Package _package;
    qint64 _offset = 0;
    qint64 _end = 0;
    bool _done = false;
};

}  // namespace devserver
