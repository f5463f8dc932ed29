#include "devserver/endpoints/web_endpoints.h"

#include <QHttpServerResponder>

#include "devserver/chat_stream_writer.h"
#include "devserver/dev_server.h"
#include "devserver/literature_stand_in.h"

namespace devserver {

namespace {

using Status = QHttpServerResponder::StatusCode;

void sendPage(const WebPage& page, QHttpServerResponder& responder) {
    responder.writeStatusLine(static_cast<Status>(page.status));
    if (!page.contentType.isEmpty()) responder.writeHeader("Content-Type", page.contentType);
    for (const auto& [name, value] : page.headers) responder.writeHeader(name, value);
    responder.writeHeader("Transfer-Encoding", "chunked");
    responder.writeBody("\r\n");
    ChatStreamWriter::start(responder.socket(), {BodySegment{page.bodyDelayMs, page.body}},
                            BodyEnd::complete);
}

void sendSearchReply(const WebSearchReply& reply, QHttpServerResponder& responder) {
    responder.writeStatusLine(static_cast<Status>(reply.status));
    bool typed = false;
    for (const auto& [name, value] : reply.headers) {
        typed = typed || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
        responder.writeHeader(name, value);
    }
    if (!typed) responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    // The first body write ends the headers.
    responder.writeBody(reply.body);
}

}  // namespace

void registerWebEndpoints(DevServer& server) {
    server.http().addStreamRoute(
        &WebStandIn::servesPagePath,
        [&server](const DevRequest& request, QHttpServerResponder&& responder) {
            sendPage(server.web().page(request.path), responder);
        });
    server.http().addStreamRoute(
        [](const QString& path) {
            return path == WebStandIn::searchPath() || path == WebStandIn::aiSearchPath();
        },
        [&server](const DevRequest& request, QHttpServerResponder&& responder) {
            if (request.method != "POST") {
                responder.write(Status::MethodNotAllowed);
                return;
            }
            if (request.header("Authorization") !=
                "Bearer " + server.web().searchApiKey().toUtf8()) {
                sendSearchReply({401, R"({"code":401,"msg":"invalid api key"})", {}}, responder);
                return;
            }
            sendSearchReply(server.web().nextSearchReply(), responder);
        });
    server.http().addRawRoute(literaturePathPrefix(), &literatureReply);
}

}  // namespace devserver
