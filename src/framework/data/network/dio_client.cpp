#include "framework/data/network/dio_client.h"

#include <QFileInfo>
#include <QUuid>

#include "framework/core/errors.h"
#include "framework/data/network/http_logging.h"
#include "framework/platform/atomic_file.h"

namespace framework {

namespace {

// A file's transfer may take long on a slow link; its stalls still end it by the client's
// inactivity limits.
constexpr std::chrono::milliseconds kFileTransferDeadline = std::chrono::hours(1);

}  // namespace

DioClient::DioClient(std::shared_ptr<HttpClient> dio) : _dio(std::move(dio)) {}

QCoro::Task<Json> DioClient::get(QString path, QUrlQuery queryParameters, CancelToken cancel,
                                 Options options) {
    RequestOptions request = _dio->compose("GET", path, {}, std::move(options));
    request.queryParameters = std::move(queryParameters);
    try {
        HttpResponse response = co_await _dio->fetch(std::move(request), std::move(cancel));
        co_return std::move(response.data);
    } catch (const std::exception& error) {
        qCWarning(lcHttp).noquote()
            << "GET request failed: " + path << QString::fromUtf8(error.what());
        throw;
    }
}

QCoro::Task<Json> DioClient::post(QString path, RequestBody data, Options options,
                                  CancelToken cancel) {
    QCoro::Task<HttpResponse> sending =
        _dio->fetch(_dio->compose("POST", std::move(path), std::move(data), std::move(options)),
                    std::move(cancel));
    HttpResponse response = co_await std::move(sending);
    co_return std::move(response.data);
}

QCoro::Task<QString> DioClient::postText(QString path, RequestBody data, Options options) {
    RequestOptions request =
        _dio->compose("POST", std::move(path), std::move(data), std::move(options));
    request.responseType = ResponseType::text;
    QCoro::Task<HttpResponse> sending = _dio->fetch(std::move(request));
    HttpResponse response = co_await std::move(sending);
    co_return QString::fromUtf8(response.bytes);
}

QCoro::Task<HttpResponse> DioClient::postDocument(QString path, RequestBody data) {
    RequestOptions request = _dio->compose("POST", std::move(path), std::move(data));
    request.responseType = ResponseType::document;
    QCoro::Task<HttpResponse> sending = _dio->fetch(std::move(request));
    co_return co_await std::move(sending);
}

QCoro::Task<Json> DioClient::put(QString path, RequestBody data) {
    QCoro::Task<HttpResponse> sending =
        _dio->fetch(_dio->compose("PUT", std::move(path), std::move(data)));
    HttpResponse response = co_await std::move(sending);
    co_return std::move(response.data);
}

QCoro::Task<Json> DioClient::deleteRequest(QString path) {
    QCoro::Task<HttpResponse> sending = _dio->fetch(_dio->compose("DELETE", std::move(path)));
    HttpResponse response = co_await std::move(sending);
    co_return std::move(response.data);
}

QCoro::Task<> DioClient::download(QString url, ProgressCallback onReceiveProgress,
                                  QString targetPath) {
    RequestOptions request = _dio->compose("GET", std::move(url));
    request.responseType = ResponseType::bytes;
    request.onReceiveProgress = std::move(onReceiveProgress);
    request.deadline = kFileTransferDeadline;
    HttpResponse response = co_await _dio->fetch(std::move(request));
    writeFileAtomically(targetPath, response.bytes);
}

QString DioClient::uploadFileName(const QString& localPath) {
    QString path = localPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.section(QLatin1Char('/'), -1);
}

QCoro::Task<Json> DioClient::upload(QString url, ProgressCallback onSendProgress,
                                    QString localPath) {
    if (!QFileInfo(localPath).isReadable()) {
        throw IoError(QStringLiteral("cannot read the file to upload: ") + localPath);
    }
    const QString fileName = uploadFileName(localPath);
    FormData form;
    form.boundary = "----workstation-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    form.addFile(QStringLiteral("file"), localPath, fileName);
    form.addText(QStringLiteral("fileName"), fileName);
    form.addText(QStringLiteral("path"), localPath);
    form.addText(QStringLiteral("Content-Type"), QStringLiteral("multipart/form-data"));
    Options options;
    setHeader(options.headers, "Content-Type", "multipart/form-data; boundary=" + form.boundary);
    RequestOptions request =
        _dio->compose("POST", std::move(url), std::move(form), std::move(options));
    request.onSendProgress = std::move(onSendProgress);
    request.deadline = kFileTransferDeadline;
    HttpResponse response = co_await _dio->fetch(std::move(request));
    co_return std::move(response.data);
}

}  // namespace framework
