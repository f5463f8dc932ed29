#include "framework/data/network/http_client.h"

#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QTimer>

#include "framework/core/errors.h"

namespace framework {

namespace {

enum class TransferPhase { connecting, sending, receiving };

struct TransferState {
    TransferPhase phase = TransferPhase::connecting;
    std::optional<DioExceptionType> timedOut;
    std::chrono::milliseconds limit{0};
    // The limit that ran out; the abort that follows may still move the phase on.
    std::chrono::milliseconds timedOutAfter{0};
};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

QByteArray quotedFormValue(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    utf8.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + utf8 + '"';
}

QHttpMultiPart* buildMultipart(const FormData& form) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    if (!form.boundary.isEmpty()) multipart->setBoundary(form.boundary);
    for (const FormData::Field& field : form.fields) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quotedFormValue(field.name);
        if (field.filePath.isEmpty()) {
            part.setRawHeader("Content-Disposition", disposition);
            part.setBody(field.value.toUtf8());
        } else {
            auto* file = new QFile(field.filePath, multipart.get());
            if (!file->open(QIODevice::ReadOnly)) {
                throw IoError(QStringLiteral("cannot read the file to upload: ") + field.filePath);
            }
            disposition += "; filename=" + quotedFormValue(field.fileName);
            part.setRawHeader("Content-Disposition", disposition);
            part.setRawHeader("Content-Type", "application/octet-stream");
            part.setBodyDevice(file);
        }
        multipart->append(part);
    }
    return multipart.release();
}

QByteArray encodedBody(const RequestBody& data) {
    if (const auto* json = std::get_if<Json>(&data)) return json::dumpUtf8(*json);
    if (const auto* text = std::get_if<QString>(&data)) return text->toUtf8();
    return {};
}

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

// Arms the time-out of each transfer phase on the reply; a fired limit aborts the reply and
// records which one it was.
void watchTransfer(QNetworkReply* reply, const RequestOptions& options,
                   const std::shared_ptr<TransferState>& state) {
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
        state->phase = TransferPhase::receiving;
        arm(limit);
    };
    arm(options.connectTimeout);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer,
                     [arm, state, sendTimeout = options.sendTimeout,
                      progress = options.onSendProgress](qint64 sent, qint64 total) {
                         if (progress && total > 0) progress(sent, total);
                         if (sent <= 0 || state->phase == TransferPhase::receiving) return;
                         state->phase = TransferPhase::sending;
                         arm(sendTimeout.value_or(std::chrono::milliseconds{0}));
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, timer, [state, enterReceiving] {
        if (state->phase != TransferPhase::receiving) enterReceiving();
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
            case TransferPhase::connecting:
                state->timedOut = DioExceptionType::connectionTimeout;
                break;
            case TransferPhase::sending:
                state->timedOut = DioExceptionType::sendTimeout;
                break;
            case TransferPhase::receiving:
                state->timedOut = DioExceptionType::receiveTimeout;
                break;
        }
        reply->abort();
    });
}

}  // namespace

HttpClient::HttpClient(BaseOptions options) : _options(std::move(options)) {}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    _interceptors.push_back(std::move(interceptor));
}

RequestOptions HttpClient::compose(QByteArray method, QString path, RequestBody data,
                                   Options options) const {
    RequestOptions request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.baseUrl = _options.baseUrl;
    request.headers = _options.headers;
    for (const auto& [name, value] : options.headers) setHeader(request.headers, name, value);
    request.data = std::move(data);
    request.connectTimeout = _options.connectTimeout;
    request.sendTimeout = options.sendTimeout ? options.sendTimeout : _options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout.value_or(_options.receiveTimeout);
    request.extra = std::move(options.extra);
    return request;
}

QCoro::Task<HttpResponse> HttpClient::fetch(RequestOptions options) {
    for (const auto& interceptor : _interceptors) {
        options = co_await interceptor->onRequest(std::move(options));
    }
    HttpResponse response;
    try {
        response = co_await transmit(std::move(options));
    } catch (const DriskDioException& error) {
        for (const auto& interceptor : _interceptors) interceptor->onError(error);
        throw;
    }
    for (const auto& interceptor : _interceptors) {
        response = co_await interceptor->onResponse(std::move(response));
    }
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::transmit(RequestOptions options) {
    const QUrl uri = options.uri();
    QNetworkRequest request(uri);
    for (const auto& [name, value] : options.headers) request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply;
    if (const auto* form = std::get_if<FormData>(&options.data)) {
        QHttpMultiPart* multipart = buildMultipart(*form);
        reply.reset(_network.sendCustomRequest(request, options.method, multipart));
        multipart->setParent(reply.get());
    } else {
        reply.reset(_network.sendCustomRequest(request, options.method, encodedBody(options.data)));
    }
    ++_inFlight;
    QObject::connect(reply.get(), &QNetworkReply::finished, reply.get(), [this] { --_inFlight; });
    auto state = std::make_shared<TransferState>();
    watchTransfer(reply.get(), options, state);
    co_await reply.get();

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    if (state->timedOut) {
        throw DriskDioException(options.method, uri,
                                timeoutMessage(*state->timedOut, state->timedOutAfter),
                                *state->timedOut);
    }
    if (status && (*status < 200 || *status > 299)) {
        throw DriskDioException(options.method, uri, reply->errorString(),
                                DioExceptionType::badResponse, status);
    }
    if (reply->error() != QNetworkReply::NoError) {
        throw DriskDioException(options.method, uri, reply->errorString(),
                                transportKind(reply->error()));
    }

    HttpResponse response;
    response.statusCode = status.value_or(0);
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    const QByteArray body = reply->readAll();
    if (options.responseType == ResponseType::bytes) {
        response.bytes = body;
    } else if (isJsonContentType(reply->rawHeader("Content-Type"))) {
        response.data = json::tryParse(body).value_or(Json(QString::fromUtf8(body)));
    } else {
        response.data = Json(QString::fromUtf8(body));
    }
    response.requestOptions = std::move(options);
    co_return response;
}

}  // namespace framework
