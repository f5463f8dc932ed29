#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "framework/core/json/json.h"

namespace framework::json {
class DomDocument;
}  // namespace framework::json

namespace framework {

// Bytes done and bytes in all (-1 while unknown).
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

// A multipart form: text fields and at most a few files, in order.
struct FormData {
    struct Field {
        QString name;
        QString value;     // the text of a text field
        QString filePath;  // set for a file field
        QString fileName;  // the name the file is sent under
    };
    QList<Field> fields;
    QByteArray boundary;

    void addText(const QString& name, const QString& value);
    void addFile(const QString& name, const QString& filePath, const QString& fileName);
};

// A JSON body, an already encoded text (or its UTF-8 bytes) sent unchanged, or a multipart form.
using RequestBody = std::variant<std::monostate, Json, QString, QByteArray, FormData>;

// text: the body as UTF-8 text, never parsed and passed by the envelope check unread.
// document: a JSON body kept as simdjson's tree (HttpResponse::document), its envelope checked.
enum class ResponseType { json, bytes, text, document };

// Header names compare without regard to case; the first value of a name counts.
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

std::optional<QByteArray> findHeader(const HeaderList& headers, const QByteArray& name);
void setHeader(HeaderList& headers, const QByteArray& name, const QByteArray& value);
void removeHeader(HeaderList& headers, const QByteArray& name);

// Which 3xx answers a request follows: every one; only those to the same scheme, host and port
// (one elsewhere fails the request); none (a 3xx answer is handed back as a bad response).
enum class RedirectPolicy { follow, sameOrigin, none };

// Per-request settings a caller may give.
struct Options {
    HeaderList headers;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> deadline;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    QVariantMap extra;
};

// Everything one request is sent with; interceptors may change it before it goes out.
struct RequestOptions {
    QByteArray method = "GET";
    QString path;  // a full URL, or one relative to the client's base URL
    QString baseUrl;
    QUrlQuery queryParameters;
    HeaderList headers;
    RequestBody data;
    // Time limits; zero, negative or none given: the HTTP layer's own (http_transfer.h). The
    // deadline covers the whole call, body included; a stream has none unless it is given.
    std::chrono::milliseconds connectTimeout{0};
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::chrono::milliseconds receiveTimeout{0};
    std::optional<std::chrono::milliseconds> deadline;
    QVariantMap extra;
    ResponseType responseType = ResponseType::json;
    ProgressCallback onSendProgress;
    ProgressCallback onReceiveProgress;
    RedirectPolicy redirects = RedirectPolicy::follow;
    // The most bytes the body of a fetched answer may have: a longer declared length, or more
    // bytes received, cut the request as they arrive; it then fails as DioExceptionType::cancel.
    std::optional<qint64> maxBodyBytes;
    // The name the TLS certificate must carry (and the name sent for SNI) when the URL's host is
    // an address; empty: the URL's host. Such a request goes out as HTTP/1.1, so that a "Host"
    // header given with it is the one the server sees.
    QString tlsPeerName;

    // The full URI: the path (resolved against the base URL when relative) and the query.
    QUrl uri() const;
};

struct HttpResponse {
    RequestOptions requestOptions;
    int statusCode = 0;
    HeaderList headers;
    // The decoded body for ResponseType::json: JSON when the reply says it is JSON and parses,
    // the body as a JSON string otherwise ("" for an empty body). Bodies above 1 MiB are parsed
    // on a worker thread; the request completes on the thread that sent it.
    Json data;
    // The raw body for ResponseType::bytes and ResponseType::text.
    QByteArray bytes;
    // For ResponseType::document, a JSON reply that parses; `data` is then its envelope without
    // the contents of "data" (json::DomDocument::envelope), and what decodeBody gives otherwise.
    std::shared_ptr<const json::DomDocument> document;
};

}  // namespace framework
