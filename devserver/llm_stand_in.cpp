#include "devserver/llm_stand_in.h"

#include <QTcpSocket>

#include "devserver/llm_default_turn.h"
#include "devserver/llm_long_answer_turn.h"
#include "devserver/llm_memory_turn.h"

namespace devserver {

LlmReply LlmReply::events(const QList<QByteArray>& payloads, bool done, int intervalMs) {
    LlmReply reply;
    for (const QByteArray& payload : payloads) {
        reply.segments.append({intervalMs, "data: " + payload + "\n\n"});
    }
    if (done) reply.segments.append({intervalMs, "data: [DONE]\n\n"});
    return reply;
}

LlmReply LlmReply::raw(const QList<QByteArray>& pieces, int intervalMs) {
    LlmReply reply;
    for (const QByteArray& piece : pieces) reply.segments.append({intervalMs, piece});
    return reply;
}

LlmReply LlmReply::body(int status, const QByteArray& bytes, const QByteArray& contentType) {
    LlmReply reply;
    reply.status = status;
    reply.contentType = contentType;
    if (!bytes.isEmpty()) reply.segments.append({0, bytes});
    return reply;
}

QByteArray LlmRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

Json LlmRequest::body() const { return framework::json::tryParse(rawBody).value_or(Json()); }

void LlmStandIn::track(QTcpSocket* socket) { _connections.append(socket); }

int LlmStandIn::openConnections() const {
    int open = 0;
    for (const QPointer<QTcpSocket>& socket : _connections) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) ++open;
    }
    return open;
}

bool LlmStandIn::servesPath(const QString& path) {
    return path.endsWith(QLatin1String("/chat/completions")) ||
           path.endsWith(QLatin1String("/v1/messages"));
}

void LlmStandIn::script(const QString& pathPrefix, LlmReply reply) {
    for (auto& [prefix, queue] : _scripts) {
        if (prefix == pathPrefix) {
            queue.enqueue(std::move(reply));
            return;
        }
    }
    QQueue<LlmReply> queue;
    queue.enqueue(std::move(reply));
    _scripts.append({pathPrefix, std::move(queue)});
}

void LlmStandIn::clear() {
    _scripts.clear();
    _requests.clear();
}

LlmReply LlmStandIn::answer(const DevRequest& request) {
    _requests.append(LlmRequest{request.path, request.headers, request.rawBody});
    const QByteArray bearer = "Bearer " + _apiKey.toUtf8();
    if (request.header("authorization") != bearer &&
        request.header("x-api-key") != _apiKey.toUtf8()) {
        return LlmReply::body(401, R"({"error":{"message":"invalid api key","type":"auth"}})");
    }
    // The longest matching prefix wins, so a test can target one dialect.
    QQueue<LlmReply>* best = nullptr;
    qsizetype bestLength = -1;
    for (auto& [prefix, queue] : _scripts) {
        if (!queue.isEmpty() && request.path.startsWith(prefix) && prefix.size() > bestLength) {
            best = &queue;
            bestLength = prefix.size();
        }
    }
    if (best) return best->dequeue();
    if (request.path.endsWith(QLatin1String("/v1/messages"))) {
        return LlmReply::body(200, R"({"id":"msg_dev","model":"stand-in","content":)"
                                   R"([{"type":"text","text":"好的"}],)"
                                   R"("usage":{"input_tokens":1,"output_tokens":1}})");
    }
    if (std::optional<LlmReply> turn = memoryUpdateTurn(request.body)) return *turn;
    if (!request.body.is_object() || request.body.value("stream", false) != true) {
        return LlmReply::body(200, R"({"id":"chat_dev","model":"stand-in","choices":)"
                                   R"([{"message":{"role":"assistant","content":"好的"}}]})");
    }
    if (std::optional<LlmReply> turn = longAnswerTurn(request.body)) return *turn;
    if (std::optional<LlmReply> turn = defaultChatTurn(request.body)) return *turn;
    return LlmReply::events({R"({"choices":[{"index":0,"delta":{"content":"好的"}}]})"});
}

}  // namespace devserver
