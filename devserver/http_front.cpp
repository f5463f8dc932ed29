#include "devserver/http_front.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "devserver/envelope.h"
#include "devserver/logging.h"

namespace devserver {

namespace {

using Status = QHttpServerResponder::StatusCode;

}  // namespace

QByteArray DevRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

HttpFront::HttpFront(DevDatabase& database, QObject* parent)
    : QAbstractHttpServer(parent), _database(database) {}

void HttpFront::addEndpoint(const QString& path, EndpointHandler handler, Access access) {
    _endpoints.insert(path, Endpoint{std::move(handler), access});
}

void HttpFront::addRawRoute(const QString& prefix, RawHandler handler) {
    _rawRoutes.append({prefix, std::move(handler)});
}

void HttpFront::injectFault(const QString& path, const Fault& fault) {
    _faults.insert(path, fault);
}

void HttpFront::clearFaults() {
    _faults.clear();
    _delays.clear();
}

void HttpFront::addStreamRoute(PathMatcher matches, StreamHandler handler) {
    _streamRoutes.append({std::move(matches), std::move(handler)});
}

QList<RecordedRequest> HttpFront::requestsTo(const QString& path) const {
    QList<RecordedRequest> out;
    for (const auto& r : _requests) {
        if (r.path == path) out.append(r);
    }
    return out;
}

std::optional<Fault> HttpFront::takeFault(const QString& path) {
    auto it = _faults.find(path);
    if (it == _faults.end()) return std::nullopt;
    if (it->after > 0) {
        --it->after;
        return std::nullopt;
    }
    Fault fault = *it;
    if (it->times > 0 && --it->times == 0) _faults.erase(it);
    return fault;
}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    DevRequest req;
    req.path = request.url().path();
    req.query = QUrlQuery(request.url());
    req.method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(
                                static_cast<int>(request.method())))
                     .toUpper();
    req.rawBody = request.body();
    req.headers = request.headers();
    req.body = framework::json::tryParse(req.rawBody).value_or(Json());
    req.token = QString::fromUtf8(req.header("token"));
    req.accountId = _database.accountForToken(req.token);
    _requests.append(
        RecordedRequest{req.path, req.method, req.body, req.token, req.headers, req.query});
    Q_EMIT requestReceived(req.path);
    qCDebug(lcDevServer).noquote() << "request" << req.path;

    const std::optional<Fault> fault = takeFault(req.path);
    if (fault && fault->closeSocket) {
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
        return true;
    }

    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const StreamHandler* streamed = nullptr;
    for (const auto& [matches, handler] : _streamRoutes) {
        if (matches(req.path)) {
            streamed = &handler;
            break;
        }
    }
    const QString encodedPath = request.url().path(QUrl::FullyEncoded);
    auto answer = [this, req, encodedPath, fault, responder, streamed]() {
        if (fault && fault->httpStatus) {
            responder->write(static_cast<Status>(*fault->httpStatus));
            return;
        }
        if (streamed && !(fault && (fault->envelopeCode || fault->nullData))) {
            (*streamed)(req, std::move(*responder));
            return;
        }
        for (const auto& [prefix, handler] : _rawRoutes) {
            if (!req.path.startsWith(prefix)) continue;
            if (const std::optional<RawReply> raw = handler(req)) {
                responder->write(raw->body, raw->contentType, static_cast<Status>(raw->status));
            } else {
                responder->write(Status::NotFound);
            }
            return;
        }
        QByteArray body;
        int status = 200;
        if (fault && fault->body) {
            body = *fault->body;
        } else if (fault && fault->envelopeCode) {
            body = framework::json::dumpUtf8(
                envelope(*fault->envelopeCode, fault->errorMsg, Json(nullptr)));
        } else if (fault && fault->nullData) {
            body = framework::json::dumpUtf8(envelope(200, QString(), Json(nullptr)));
        } else {
            body = answerEndpoint(req, encodedPath, &status);
        }
        responder->write(body, "application/json", static_cast<Status>(status));
    };
    int delayMs = fault ? fault->delayMs : 0;
    if (auto queued = _delays.find(req.path); queued != _delays.end() && !queued->isEmpty()) {
        delayMs += queued->takeFirst();
    }
    if (auto rule = _lateRules.constFind(req.path); rule != _lateRules.constEnd()) {
        delayMs += (*rule)(req);
    }
    if (delayMs > 0) {
        // Precise: a latency under test should be the latency asked for, not up to 5 % more.
        QTimer::singleShot(delayMs, Qt::PreciseTimer, this, answer);
    } else {
        answer();
    }
    return true;
}

QByteArray HttpFront::answerEndpoint(const DevRequest& exact, const QString& encodedPath,
                                     int* httpStatus) {
    DevRequest request = exact;
    auto it = _endpoints.constFind(request.path);
    // The id is cut from the encoded path, so an encoded "/" stays inside it.
    const qsizetype slash = encodedPath.lastIndexOf(u'/');
    if (it == _endpoints.constEnd() && slash > 0 && slash + 1 < encodedPath.size()) {
        it = _endpoints.constFind(QUrl::fromPercentEncoding(encodedPath.left(slash).toUtf8()) +
                                  QStringLiteral("/{id}"));
        request.pathId = QUrl::fromPercentEncoding(encodedPath.mid(slash + 1).toUtf8());
    }
    // "/{path}" endpoints take every deeper path below their prefix.
    for (qsizetype cut = encodedPath.indexOf(u'/', 1);
         it == _endpoints.constEnd() && cut > 0 && cut + 1 < encodedPath.size();
         cut = encodedPath.indexOf(u'/', cut + 1)) {
        it = _endpoints.constFind(QUrl::fromPercentEncoding(encodedPath.left(cut).toUtf8()) +
                                  QStringLiteral("/{path}"));
        if (it == _endpoints.constEnd()) continue;
        request.pathId.clear();
        for (const QString& segment : encodedPath.mid(cut + 1).split(u'/')) {
            request.pathSegments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
        }
    }
    if (it == _endpoints.constEnd()) {
        *httpStatus = 404;
        return framework::json::dumpUtf8(envelope(404, QStringLiteral("接口不存在"), nullptr));
    }
    if (it->access == Access::Token && !request.accountId) {
        return framework::json::dumpUtf8(envelope(401, QStringLiteral("登录已过期"), nullptr));
    }
    try {
        return framework::json::dumpUtf8(it->handler(request));
    } catch (const EnvelopeError& e) {
        Json reply = envelope(e.code, e.message, nullptr);
        if (!e.errorCode.isNull()) reply["errorCode"] = e.errorCode;
        return framework::json::dumpUtf8(reply);
    } catch (const std::exception& e) {
        qCWarning(lcDevServer).noquote() << "endpoint" << request.path << "failed:" << e.what();
        return framework::json::dumpUtf8(envelope(500, QStringLiteral("服务异常"), nullptr));
    }
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(Status::NotFound);
}

}  // namespace devserver
