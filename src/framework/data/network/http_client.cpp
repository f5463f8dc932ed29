#include "framework/data/network/http_client.h"

#include <QCoroFuture>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

#include "framework/core/errors.h"
#include "framework/data/network/http_stream.h"
#include "framework/data/network/http_transfer.h"
#include "framework/platform/owner_bound.h"

namespace framework {

namespace {

// Reply bodies above this are parsed on a worker thread.
constexpr qsizetype kWorkerDecodeBytes = qsizetype(1) << 20;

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
    if (const auto* bytes = std::get_if<QByteArray>(&data)) return *bytes;
    return {};
}

DriskDioException cancelledFailure(const RequestOptions& options) {
    DriskDioException error(options.method, options.uri(),
                            QStringLiteral("the request was cancelled"), DioExceptionType::cancel);
    error.setRequestData(http_transfer::requestData(options.data));
    return error;
}

bool isBadStatus(const QVariant& status) {
    return status.isValid() && (status.toInt() < 200 || status.toInt() > 299);
}

// The body of a reply with a bad status, kept as it arrives up to the cap; past the cap the reply
// is aborted, so the rest is never buffered.
struct ErrorBody {
    QByteArray bytes;
    bool cut = false;
};

void keepErrorBody(QNetworkReply* reply, const std::shared_ptr<ErrorBody>& body) {
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] {
        if (body->cut || !isBadStatus(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)))
            return;
        body->bytes += reply->read(HttpClient::kMaxErrorBodyBytes - body->bytes.size());
        if (body->bytes.size() >= HttpClient::kMaxErrorBodyBytes && reply->bytesAvailable() > 0) {
            body->cut = true;
            reply->abort();
        }
    });
}

// What the network layer says of a reply that ended with `status`; an aborted reply only says it
// was cancelled.
QString badStatusText(const QNetworkReply& reply, const QUrl& uri, int status) {
    if (status < 400) return QStringLiteral("Unknown error");
    return QStringLiteral("Error transferring %1 - server replied: %2")
        .arg(uri.toString(),
             reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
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
    request.connectTimeout = options.connectTimeout.value_or(_options.connectTimeout);
    request.sendTimeout = options.sendTimeout ? options.sendTimeout : _options.sendTimeout;
    request.receiveTimeout = options.receiveTimeout.value_or(_options.receiveTimeout);
    request.deadline = options.deadline ? options.deadline : _options.deadline;
    request.extra = std::move(options.extra);
    return request;
}

QCoro::Task<HttpResponse> HttpClient::fetch(RequestOptions options, CancelToken cancel) {
    for (const auto& interceptor : _interceptors) {
        options = co_await interceptor->onRequest(std::move(options));
    }
    HttpResponse response;
    try {
        response = co_await transmit(std::move(options), std::move(cancel));
    } catch (const DriskDioException& error) {
        for (const auto& interceptor : _interceptors) interceptor->onError(error);
        throw;
    }
    for (const auto& interceptor : _interceptors) {
        response = co_await interceptor->onResponse(std::move(response));
    }
    co_return response;
}

QNetworkReply* HttpClient::send(const RequestOptions& options) {
    QNetworkRequest request(options.uri());
    for (const auto& [name, value] : options.headers) request.setRawHeader(name, value);
    if (options.redirects != RedirectPolicy::follow) {
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             options.redirects == RedirectPolicy::sameOrigin
                                 ? QNetworkRequest::SameOriginRedirectPolicy
                                 : QNetworkRequest::ManualRedirectPolicy);
    }
    if (!options.tlsPeerName.isEmpty()) {
        request.setPeerVerifyName(options.tlsPeerName);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    }
    QNetworkReply* reply = nullptr;
    if (const auto* form = std::get_if<FormData>(&options.data)) {
        QHttpMultiPart* multipart = buildMultipart(*form);
        reply = _network.sendCustomRequest(request, options.method, multipart);
        multipart->setParent(reply);
    } else {
        reply = _network.sendCustomRequest(request, options.method, encodedBody(options.data));
    }
    ++_inFlight;
    QObject::connect(reply, &QObject::destroyed, [this] { --_inFlight; });
    return reply;
}

QCoro::Task<HttpResponse> HttpClient::transmit(RequestOptions options, CancelToken cancel) {
    const QUrl uri = options.uri();
    if (cancel.isCancelled()) throw cancelledFailure(options);
    http_transfer::ReplyPtr reply(send(options));
    auto state = std::make_shared<http_transfer::State>();
    http_transfer::watch(reply.get(), options, state, http_transfer::Call::whole);
    auto errorBody = std::make_shared<ErrorBody>();
    keepErrorBody(reply.get(), errorBody);
    const auto cut = std::make_shared<bool>(false);
    if (const std::optional<qint64> most = options.maxBodyBytes) {
        // Nothing reads the body before it ends, so what is buffered is what came.
        const auto check = [raw = reply.get(), cut, most = *most] {
            const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
            if (*cut || ((!declared.isValid() || declared.toLongLong() <= most) &&
                         raw->bytesAvailable() <= most))
                return;
            *cut = true;
            raw->abort();
        };
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), check);
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), check);
    }
    const CancelToken::Subscription abortOnCancel =
        cancel.subscribe([raw = reply.get()] { raw->abort(); });
    // Resumed from the event loop, never inside the reply's own finished(): an abort (a time
    // limit, a cancel, a capped error body) emits it from within abort(), and a caller that
    // drops this client on the failure would delete the reply while abort() still runs.
    if (!reply->isFinished()) {
        QCoro::Task<bool> finishing = signalOrGone(reply.get(), &QNetworkReply::finished);
        if (!co_await std::move(finishing)) {
            // The access manager deleted the reply with this client.
            (void)reply.release();
            throw cancelledFailure(options);
        }
    }
    if (cancel.isCancelled()) throw cancelledFailure(options);
    if (*cut) {
        DriskDioException error(
            options.method, uri,
            QStringLiteral("the answer passed %1 bytes").arg(*options.maxBodyBytes),
            DioExceptionType::cancel);
        error.setRequestData(http_transfer::requestData(options.data));
        throw error;
    }

    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status =
        statusAttribute.isValid() ? std::optional<int>(statusAttribute.toInt()) : std::nullopt;
    if (state->timedOut) {
        DriskDioException error(options.method, uri, http_transfer::timeoutMessage(*state),
                                *state->timedOut);
        error.setRequestData(http_transfer::requestData(options.data));
        throw error;
    }
    if (status && (*status < 200 || *status > 299)) {
        if (!errorBody->cut) {
            errorBody->bytes += reply->read(kMaxErrorBodyBytes - errorBody->bytes.size());
        }
        DriskDioException error(
            options.method, uri,
            errorBody->cut ? badStatusText(*reply, uri, *status) : reply->errorString(),
            DioExceptionType::badResponse, status);
        error.setRequestData(http_transfer::requestData(options.data));
        error.setResponseData(
            http_transfer::decodeBody(errorBody->bytes, reply->rawHeader("Content-Type")));
        throw error;
    }
    if (reply->error() != QNetworkReply::NoError) {
        DriskDioException error(options.method, uri, reply->errorString(),
                                http_transfer::transportKind(reply->error()));
        error.setRequestData(http_transfer::requestData(options.data));
        throw error;
    }

    HttpResponse response;
    response.statusCode = status.value_or(0);
    for (const auto& [name, value] : reply->rawHeaderPairs())
        response.headers.append({name, value});
    QByteArray body = reply->readAll();
    if (options.responseType == ResponseType::document) {
        // Parsed on a worker as below when large; only the tree's owner comes back.
        http_transfer::DecodedDocument decoded;
        if (body.size() > kWorkerDecodeBytes) {
            QFuture<std::shared_ptr<http_transfer::DecodedDocument>> decoding = QtConcurrent::run(
                [body = std::move(body), type = reply->rawHeader("Content-Type")] {
                    return std::make_shared<http_transfer::DecodedDocument>(
                        http_transfer::decodeDocument(body, type));
                });
            decoded = std::move(*co_await qCoro(decoding).waitForFinished());
        } else {
            decoded = http_transfer::decodeDocument(body, reply->rawHeader("Content-Type"));
        }
        response.data = std::move(decoded.data);
        response.document = std::move(decoded.document);
    } else if (options.responseType != ResponseType::json) {
        response.bytes = std::move(body);
    } else if (body.size() > kWorkerDecodeBytes) {
        // A month of device data parses for a quarter of a second; the UI keeps painting. The
        // tree comes back behind a pointer: a future's result is a copy, and copying (then
        // freeing) a tree that size on this thread would cost as much as the parse.
        QFuture<std::shared_ptr<Json>> decoding =
            QtConcurrent::run([body = std::move(body), type = reply->rawHeader("Content-Type")] {
                return std::make_shared<Json>(http_transfer::decodeBody(body, type));
            });
        const std::shared_ptr<Json> decoded = co_await qCoro(decoding).waitForFinished();
        response.data = std::move(*decoded);
    } else {
        response.data = http_transfer::decodeBody(body, reply->rawHeader("Content-Type"));
    }
    response.requestOptions = std::move(options);
    co_return response;
}

QCoro::Task<std::shared_ptr<HttpStream>> HttpClient::stream(RequestOptions options,
                                                            CancelToken cancel) {
    if (cancel.isCancelled()) throw cancelledFailure(options);
    QNetworkReply* reply = send(options);
    auto state = std::make_shared<http_transfer::State>();
    http_transfer::watch(reply, options, state, http_transfer::Call::streamed);
    auto body = std::make_shared<HttpStream>(reply, std::move(state), options, std::move(cancel));
    co_await body->waitForHeaders();
    const int status = body->statusCode();
    if (status < 200 || status > 299) {
        DriskDioException error(options.method, options.uri(),
                                QStringLiteral("the server answered with status %1").arg(status),
                                DioExceptionType::badResponse, status);
        error.setRequestData(http_transfer::requestData(options.data));
        error.setResponseStream(std::move(body));
        throw error;
    }
    co_return body;
}

}  // namespace framework
