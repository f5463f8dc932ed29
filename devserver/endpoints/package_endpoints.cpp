#include "devserver/endpoints/package_endpoints.h"

#include <QHttpServerResponder>
#include <QTcpSocket>

#include "devserver/dev_server.h"
#include "devserver/package_body_writer.h"

namespace devserver {

namespace {

using Status = QHttpServerResponder::StatusCode;

}  // namespace

void registerPackageEndpoints(DevServer& server) {
    server.http().addStreamRoute(
        &PackageHost::servesPath,
        [&server](const DevRequest& request, QHttpServerResponder&& responder) {
            if (request.method != "GET") {
                responder.write(Status::MethodNotAllowed);
                return;
            }
            const std::optional<PackageHost::Package> package =
                server.packages().packageAt(request.path);
            if (!package) {
                responder.write(Status::NotFound);
                return;
            }
            responder.writeStatusLine(Status::Ok);
            responder.writeHeader("Content-Type", "application/zip");
            if (package->delivery == PackageDelivery::chunked) {
                responder.writeHeader("Transfer-Encoding", "chunked");
            } else {
                responder.writeHeader("Content-Length", QByteArray::number(package->size()));
            }
            // The headers end here; the writer frames the body on the socket itself.
            QTcpSocket* socket = responder.socket();
            socket->write("\r\n");
            PackageBodyWriter::start(socket, *package);
        });
}

}  // namespace devserver
