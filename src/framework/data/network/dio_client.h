#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrlQuery>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/data/network/http_client.h"

namespace framework {

// The thin wrapper the API clients call. Each call returns the whole decoded reply body (the
// envelope) and lets every failure through unchanged. `cancel` aborts the request at any point
// (a screen's requests end with the screen); the call then fails with a cancel failure.
class DioClient {
public:
    explicit DioClient(std::shared_ptr<HttpClient> dio);

    HttpClient& dio() { return *_dio; }

    // `options` adds headers (e.g. Cache-Control for a GET that changes state).
    QCoro::Task<Json> get(QString path, QUrlQuery queryParameters = {}, CancelToken cancel = {},
                          Options options = {});
    QCoro::Task<Json> post(QString path, RequestBody data = {}, Options options = {},
                           CancelToken cancel = {});
    // The reply body as text (UTF-8), unparsed and unchecked: the caller reads the envelope. An
    // HTTP status outside 2xx still fails as for post.
    QCoro::Task<QString> postText(QString path, RequestBody data = {}, Options options = {});
    // The reply read as simdjson's tree, its envelope checked as for post (a large reply is never
    // built as Json); the document is none when the body was no JSON.
    QCoro::Task<HttpResponse> postDocument(QString path, RequestBody data = {});
    QCoro::Task<Json> put(QString path, RequestBody data = {});
    QCoro::Task<Json> deleteRequest(QString path);
    // Writes the body to `targetPath` (through a temporary file, so a failed download leaves
    // no partial file behind).
    QCoro::Task<> download(QString url, ProgressCallback onReceiveProgress, QString targetPath);
    // Posts the file as the multipart form the upload endpoints expect. Both transfers may take
    // an hour; a stall ends them sooner.
    QCoro::Task<Json> upload(QString url, ProgressCallback onSendProgress, QString localPath);

    // The last path segment after turning every backslash into a slash.
    static QString uploadFileName(const QString& localPath);

private:
    std::shared_ptr<HttpClient> _dio;
};

}  // namespace framework
