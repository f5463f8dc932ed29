#include "framework/data/network/http_stream.h"

#include <QCoreApplication>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/platform/completer.h"

namespace framework {

namespace {

// No error, or one that only reports the response's status (400 is an "invalid operation"):
// the body itself arrived whole.
bool endedByStatus(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::NoError ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

}  // namespace

// Something happened on the reply (data, headers, the end); a waiting next() resumes from the
// event loop after the emission, never inside it.
struct HttpStream::Wake {
    std::optional<Completer<bool>> waiter;
    bool scheduled = false;

    static void signal(const std::shared_ptr<Wake>& wake) {
        if (!wake->waiter || wake->scheduled) return;
        wake->scheduled = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = std::weak_ptr<Wake>(wake)] {
                const auto self = weak.lock();
                if (!self) return;
                self->scheduled = false;
                if (!self->waiter) return;
                Completer<bool> waiter = std::move(*self->waiter);
                self->waiter.reset();
                waiter.complete(true);
            },
            Qt::QueuedConnection);
    }
};

HttpStream::HttpStream(QNetworkReply* reply, std::shared_ptr<http_transfer::State> transfer,
                       RequestOptions request, CancelToken cancel)
    : _reply(reply),
      _transfer(std::move(transfer)),
      _request(std::move(request)),
      _wake(std::make_shared<Wake>()) {
    auto wake = [w = _wake] { Wake::signal(w); };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, wake);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, wake);
    QObject::connect(reply, &QNetworkReply::finished, reply, wake);
    QObject::connect(reply, &QObject::destroyed, wake);
    _cancelSubscription = cancel.subscribe([this] { abort(); });
}

HttpStream::~HttpStream() {
    // The reply's other listeners (the client's count of requests in flight) still see it end.
    _wake->waiter.reset();
    if (!_reply) return;
    if (!_reply->isFinished()) _reply->abort();
    _reply->deleteLater();
}

int HttpStream::statusCode() const {
    if (!_reply) return 0;
    return _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString HttpStream::reasonPhrase() const {
    if (!_reply) return {};
    return _reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
}

bool HttpStream::headersArrived() const {
    return _reply && _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void HttpStream::abort() {
    if (_cancelled) return;
    _cancelled = true;
    if (_reply && !_reply->isFinished()) _reply->abort();
    Wake::signal(_wake);
}

QCoro::Task<> HttpStream::nextEvent() {
    Completer<bool> waiter;
    _wake->waiter = waiter;
    auto answer = waiter.future();
    co_await answer;
}

void HttpStream::throwEnded() const {
    const QUrl uri = _request.uri();
    DioExceptionType kind = DioExceptionType::connectionError;
    QString message = QStringLiteral("the connection was closed");
    if (_cancelled) {
        kind = DioExceptionType::cancel;
        message = QStringLiteral("the request was cancelled");
    } else if (_transfer->timedOut) {
        kind = *_transfer->timedOut;
        message = http_transfer::timeoutMessage(*_transfer);
    } else if (_reply) {
        kind = http_transfer::transportKind(_reply->error());
        message = _reply->errorString();
    }
    DriskDioException error(_request.method, uri, message, kind,
                            headersArrived() ? std::optional<int>(statusCode()) : std::nullopt);
    error.setRequestData(http_transfer::requestData(_request.data));
    throw error;
}

QCoro::Task<> HttpStream::waitForHeaders() {
    while (!_cancelled && _reply && !headersArrived() && !_reply->isFinished()) {
        co_await nextEvent();
    }
    if (_cancelled || !_reply || !headersArrived()) throwEnded();
    for (const auto& [name, value] : _reply->rawHeaderPairs()) _headers.append({name, value});
}

QCoro::Task<std::optional<QByteArray>> HttpStream::next() {
    for (;;) {
        if (_cancelled || !_reply) throwEnded();
        if (_reply->bytesAvailable() > 0) co_return _reply->readAll();
        if (_reply->isFinished()) {
            if (_transfer->timedOut || !endedByStatus(_reply->error())) throwEnded();
            co_return std::nullopt;
        }
        co_await nextEvent();
    }
}

}  // namespace framework
