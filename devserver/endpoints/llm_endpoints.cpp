#include "devserver/endpoints/llm_endpoints.h"

#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

#include "devserver/chat_stream_writer.h"
#include "devserver/dev_server.h"

namespace devserver {

namespace {

// QHttpServer 6.4 cannot stream, so the status line and headers go out here and the chunks are
// framed by hand.
void sendReply(QHttpServerResponder& responder, const LlmReply& reply) {
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Cache-Control", "no-cache");
    responder.writeHeader("Transfer-Encoding", "chunked");
    responder.writeBody("\r\n");
    ChatStreamWriter::start(responder.socket(), reply.segments, reply.end);
}

}  // namespace

void registerLlmEndpoints(DevServer& server) {
    server.http().addStreamRoute(
        &LlmStandIn::servesPath,
        [&server](const DevRequest& request, QHttpServerResponder&& responder) {
            const LlmReply reply = server.llm().answer(request);
            server.llm().track(responder.socket());
            if (reply.headersDelayMs <= 0) {
                sendReply(responder, reply);
                return;
            }
            auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
            QPointer<QTcpSocket> socket = held->socket();
            QTimer::singleShot(reply.headersDelayMs, &server, [held, socket, reply] {
                if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                    sendReply(*held, reply);
                }
            });
        });
}

}  // namespace devserver
