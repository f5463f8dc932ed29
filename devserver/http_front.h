#pragma once

#include <QAbstractHttpServer>
#include <QHash>
#include <QHttpServerResponder>
#include <QList>
#include <utility>

#include "devserver/dev_database.h"
#include "devserver/http_types.h"

namespace devserver {

// The HTTP side of the stand-in: dispatches requests of any method to registered endpoints, checks
// the tokens it issued, applies injected faults, records every request and streams scripted chat
// completions.
class HttpFront : public QAbstractHttpServer {
    Q_OBJECT
public:
    // Answers a request itself, streaming through the responder (or its socket).
    using StreamHandler = std::function<void(const DevRequest&, QHttpServerResponder&&)>;
    using PathMatcher = std::function<bool(const QString& path)>;

    HttpFront(DevDatabase& database, QObject* parent = nullptr);

    void addEndpoint(const QString& path, EndpointHandler handler, Access access);
    // Answers every path that starts with `prefix` with raw bytes instead of an envelope.
    void addRawRoute(const QString& prefix, RawHandler handler);
    // Answers every path `matches` accepts through `handler`, before the envelope endpoints.
    void addStreamRoute(PathMatcher matches, StreamHandler handler);
    void injectFault(const QString& path, const Fault& fault);
    void clearFaults();
    // The next requests to `path` answer late, the first by delaysMs[0], and so on.
    void queueDelays(const QString& path, QList<int> delaysMs) { _delays[path] += delaysMs; }
    // Every request to `path` answers as late as `rule` says, on top of faults and queued delays.
    // A seed, not a fault: clearFaults keeps it.
    void answerLate(const QString& path, LateAnswerRule rule) {
        _lateRules.insert(path, std::move(rule));
    }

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

    DevDatabase& _database;
    QHash<QString, Endpoint> _endpoints;
    QList<QPair<QString, RawHandler>> _rawRoutes;
    QHash<QString, Fault> _faults;
    QHash<QString, QList<int>> _delays;
    QHash<QString, LateAnswerRule> _lateRules;
    QList<QPair<PathMatcher, StreamHandler>> _streamRoutes;
    QList<RecordedRequest> _requests;
};

}  // namespace devserver
