#include "framework/data/network/http_transfer.h"

#include <QTimer>

#include "framework/core/json/json_dom_document.h"

namespace framework::http_transfer {

QString timeoutMessage(DioExceptionType kind, std::chrono::milliseconds limit) {
    const QString what = kind == DioExceptionType::connectionTimeout ? QStringLiteral("connecting")
                         : kind == DioExceptionType::sendTimeout     ? QStringLiteral("sending")
                                                                     : QStringLiteral("receiving");
    return QStringLiteral("%1 took longer than %2 ms and was aborted").arg(what).arg(limit.count());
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

void watch(QNetworkReply* reply, const RequestOptions& options,
           const std::shared_ptr<State>& state) {
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    auto arm = [timer, state](std::chrono::milliseconds limit) {
        state->limit = limit;
        if (limit.count() > 0) {
            timer->start(limit);
        } else {
            timer->stop();
        }
    };
    auto enterReceiving = [arm, state, limit = options.receiveTimeout] {
        state->phase = Phase::receiving;
        arm(limit);
    };
    arm(options.connectTimeout);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer,
                     [arm, state, sendTimeout = options.sendTimeout,
                      progress = options.onSendProgress](qint64 sent, qint64 total) {
                         if (progress && total > 0) progress(sent, total);
                         if (sent <= 0 || state->phase == Phase::receiving) return;
                         state->phase = Phase::sending;
                         arm(sendTimeout.value_or(std::chrono::milliseconds{0}));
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
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOutAfter = state->limit;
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
    });
}

}  // namespace framework::http_transfer
