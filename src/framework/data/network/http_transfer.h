#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <chrono>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_types.h"

namespace framework::http_transfer {

// What the HTTP client tracks of one reply in flight: the transfer phase whose time limit runs,
// and the limit that ran out, if one did.
enum class Phase { connecting, sending, receiving };

struct State {
    Phase phase = Phase::connecting;
    std::optional<DioExceptionType> timedOut;
    std::chrono::milliseconds limit{0};
    // The limit that ran out; the abort that follows may still move the phase on.
    std::chrono::milliseconds timedOutAfter{0};
};

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Arms the time-out of each transfer phase on the reply; a fired limit aborts the reply and
// records which one it was. The receive limit restarts with every block of data.
void watch(QNetworkReply* reply, const RequestOptions& options,
           const std::shared_ptr<State>& state);

QString timeoutMessage(DioExceptionType kind, std::chrono::milliseconds limit);
DioExceptionType transportKind(QNetworkReply::NetworkError error);
bool isJsonContentType(const QByteArray& contentType);
// A whole body as the client hands it out: JSON when the reply says it is JSON and parses, the
// text otherwise ("" for an empty body; malformed UTF-8 becomes replacement characters).
Json decodeBody(const QByteArray& body, const QByteArray& contentType);
// The same body read for ResponseType::document: simdjson's tree when the reply says it is JSON
// and parses (`data` then its envelope), else no tree and decodeBody's value.
struct DecodedDocument {
    Json data;
    std::shared_ptr<const json::DomDocument> document;
};
DecodedDocument decodeDocument(const QByteArray& body, const QByteArray& contentType);
// The request's body as the failure reports it: the JSON or text sent, null otherwise.
Json requestData(const RequestBody& data);

}  // namespace framework::http_transfer
