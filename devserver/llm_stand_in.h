#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>

#include "devserver/chat_stream_writer.h"
#include "devserver/http_types.h"

class QTcpSocket;

namespace devserver {

// One scripted answer of an LLM endpoint: a status after an optional pause before the headers,
// a body sent as raw segments (each after its own pause) and how the body ends.
struct LlmReply {
    int status = 200;
    QByteArray contentType = "text/event-stream";
    int headersDelayMs = 0;
    QList<BodySegment> segments;
    BodyEnd end = BodyEnd::complete;

    // "data: " + payload + "\n\n" per payload, then "data: [DONE]\n\n" when `done`, each after
    // `intervalMs`.
    static LlmReply events(const QList<QByteArray>& payloads, bool done = true, int intervalMs = 0);
    // The bytes as they are, cut into the given pieces (each after `intervalMs`).
    static LlmReply raw(const QList<QByteArray>& pieces, int intervalMs = 0);
    // One whole body.
    static LlmReply body(int status, const QByteArray& bytes,
                         const QByteArray& contentType = "application/json");
};

// What a client sent to an LLM endpoint: the raw body keeps its key order.
struct LlmRequest {
    QString path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray rawBody;

    QByteArray header(const QByteArray& name) const;
    Json body() const;
};

// The stand-in's LLM services on 127.0.0.1: POST on any path that ends in "/chat/completions"
// (OpenAI style) or "/v1/messages" (Anthropic). A test scripts replies per path prefix, so each
// dialect can be targeted; every request is recorded. A request without the development key
// (bearer or "x-api-key") is answered 401; an unscripted one gets a short default answer, or, when
// it streams and its last user message asks for "长回答", the long answer of longAnswerTurn, or,
// when it streams and offers a workspace lister or "todowrite", the default turn of
// defaultChatTurn.
class LlmStandIn {
public:
    explicit LlmStandIn(QString apiKey) : _apiKey(std::move(apiKey)) {}

    static bool servesPath(const QString& path);
    // Queues `reply` for the next request whose path starts with `pathPrefix`.
    void script(const QString& pathPrefix, LlmReply reply);
    void clear();
    // The reply to `request` (the next scripted one for its path, or the default).
    LlmReply answer(const DevRequest& request);

    QList<LlmRequest> requests() const { return _requests; }
    // Follows a connection a reply is written to.
    void track(QTcpSocket* socket);
    // The connections of earlier replies that are still open.
    int openConnections() const;
    const QString& apiKey() const { return _apiKey; }

private:
    QString _apiKey;
    QList<QPair<QString, QQueue<LlmReply>>> _scripts;
    QList<LlmRequest> _requests;
    QList<QPointer<QTcpSocket>> _connections;
};

}  // namespace devserver
