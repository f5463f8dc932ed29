#pragma once

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QQueue>

#include "devserver/dev_database.h"
#include "devserver/http_types.h"

namespace devserver {

// The HTTP side of the stand-in: dispatches requests of any method to registered endpoints, checks
// the tokens it issued, applies injected faults, records every request and streams scripted chat
// completions.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr const char* kChatCompletionsPath = "/v1/chat/completions";

    HttpFront(DevDatabase& database, QObject* parent = nullptr);

    void addEndpoint(const QString& path, EndpointHandler handler, Access access);
    // Answers every path that starts with `prefix` with raw bytes instead of an envelope.
    void addRawRoute(const QString& prefix, RawHandler handler);
    void injectFault(const QString& path, const Fault& fault);
    void clearFaults();
    void scriptChatCompletion(const ChatScript& script);

    QList<RecordedRequest> requests() const { return _requests; }
    QList<RecordedRequest> requestsTo(const QString& path) const;
    void clearRequests() { _requests.clear(); }

Q_SIGNALS:
    void requestReceived(const QString& path);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Endpoint {
        EndpointHandler handler;
        Access access = Access::Token;
    };

    std::optional<Fault> takeFault(const QString& path);
    QByteArray answerEndpoint(const DevRequest& request, const QString& encodedPath,
                              int* httpStatus);
    void streamChatCompletion(QHttpServerResponder responder);

    DevDatabase& _database;
    QHash<QString, Endpoint> _endpoints;
    QList<QPair<QString, RawHandler>> _rawRoutes;
    QHash<QString, Fault> _faults;
    QQueue<ChatScript> _chatScripts;
    QList<RecordedRequest> _requests;
};

}  // namespace devserver
