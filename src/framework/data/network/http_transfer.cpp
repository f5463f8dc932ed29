#include "framework/data/network/http_transfer.h"

#include <QTimer>

#include "framework/core/json/json_dom_document.h"

namespace framework::http_transfer {

namespace {

std::chrono::milliseconds orDefault(std::chrono::milliseconds limit,
                                    std::chrono::milliseconds fallback) {
    return limit.count() > 0 ? limit : fallback;
}

}  // namespace

// Readers that sort failures by their text (the chat's banner and notice) look for "timed out".
QString timeoutMessage(const State& state) {
    const qint64 limit = state.timedOutAfter.count();
    if (state.pastDeadline)
        return QStringLiteral(
                   "the request timed out: it took longer than its deadline of %1 ms "
                   "and was aborted")
            .arg(limit);
    const QString what = state.timedOut == DioExceptionType::connectionTimeout
                             ? QStringLiteral("connecting and waiting for the answer")
                         : state.timedOut == DioExceptionType::sendTimeout
                             ? QStringLiteral("sending")
                             : QStringLiteral("receiving");
    return QStringLiteral("%1 timed out: it took longer than %2 ms and was aborted")
        .arg(what)
        .arg(limit);
}

DioExceptionType transportKind(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::OperationCanceledError:
            return DioExceptionType::cancel;
        case QNetworkReply::SslHandshakeFailedError:
            return DioExceptionType::badCertificate;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyNotFoundError:
            return DioExceptionType::connectionError;
        default:
            return DioExceptionType::unknown;
    }
}

bool isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "application/json" || type.endsWith("+json") || type == "text/json";
}

Json decodeBody(const QByteArray& body, const QByteArray& contentType) {
    if (isJsonContentType(contentType)) {
        if (auto parsed = json::tryParse(body)) return std::move(*parsed);
    }
    return Json(QString::fromUtf8(body));
}

DecodedDocument decodeDocument(const QByteArray& body, const QByteArray& contentType) {
    if (isJsonContentType(contentType)) {
        if (auto document = json::DomDocument::parse(body)) {
            Json envelope = document->envelope();
            return {std::move(envelope), std::move(document)};
        }
    }
    return {Json(QString::fromUtf8(body)), nullptr};
}

Json requestData(const RequestBody& data) {
    if (const auto* body = std::get_if<Json>(&data)) return *body;
    if (const auto* text = std::get_if<QString>(&data)) return Json(*text);
    if (const auto* bytes = std::get_if<QByteArray>(&data)) return Json(QString::fromUtf8(*bytes));
    return Json(nullptr);
}

void watch(QNetworkReply* reply, const RequestOptions& options, const std::shared_ptr<State>& state,
           Call call) {
    const std::chrono::milliseconds receiveLimit =
        orDefault(options.receiveTimeout, kDefaultReceiveTimeout);
    const std::chrono::milliseconds firstByteLimit =
        orDefault(options.connectTimeout, kDefaultConnectTimeout) + receiveLimit;
    const std::chrono::milliseconds sendLimit =
        orDefault(options.sendTimeout.value_or(std::chrono::milliseconds{0}), receiveLimit);
    // Zero: none.
    const std::chrono::milliseconds deadline = options.deadline
                                                   ? orDefault(*options.deadline, kDefaultDeadline)
                                               : call == Call::whole ? kDefaultDeadline
                                                                     : std::chrono::milliseconds{0};

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    auto arm = [timer, state](std::chrono::milliseconds limit) {
        state->limit = limit;
        timer->start(limit);
    };
    auto enterReceiving = [arm, state, receiveLimit] {
        state->phase = Phase::receiving;
        arm(receiveLimit);
    };
    arm(firstByteLimit);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer,
                     [arm, state, sendLimit, enterReceiving, progress = options.onSendProgress](
                         qint64 sent, qint64 total) {
                         if (progress && total > 0) progress(sent, total);
                         if (sent <= 0 || state->phase == Phase::receiving) return;
                         // The last byte went out: the server's answer is awaited now.
                         if (sent >= total) {
                             enterReceiving();
                             return;
                         }
                         state->phase = Phase::sending;
                         arm(sendLimit);
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, timer, [state, enterReceiving] {
        if (state->phase != Phase::receiving) enterReceiving();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, enterReceiving);
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, timer,
        [enterReceiving, progress = options.onReceiveProgress](qint64 received, qint64 total) {
            if (progress && received > 0) progress(received, total);
            enterReceiving();
        });
    auto expire = [reply, state](std::chrono::milliseconds after, bool pastDeadline) {
        if (state->timedOut) return;
        state->timedOutAfter = after;
        state->pastDeadline = pastDeadline;
        switch (state->phase) {
            case Phase::connecting:
                state->timedOut = DioExceptionType::connectionTimeout;
                break;
            case Phase::sending:
                state->timedOut = DioExceptionType::sendTimeout;
                break;
            case Phase::receiving:
                state->timedOut = DioExceptionType::receiveTimeout;
                break;
        }
        reply->abort();
    };
    QObject::connect(timer, &QTimer::timeout, reply,
                     [expire, state] { expire(state->limit, false); });
    if (deadline.count() > 0) {
        auto* whole = new QTimer(reply);
        whole->setSingleShot(true);
        QObject::connect(whole, &QTimer::timeout, reply,
                         [expire, deadline] { expire(deadline, true); });
        whole->start(deadline);
        QObject::connect(reply, &QNetworkReply::finished, whole, &QTimer::stop);
    }
    // A body read after its reply finished is not cut by a limit running out meanwhile.
    QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
}

}  // namespace framework::http_transfer
