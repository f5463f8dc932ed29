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
    // The whole call's deadline ran out, in the phase timedOut names.
    bool pastDeadline = false;
};

// The limits a request has when its caller gives none (a zero or negative limit counts as none
// given). Connecting, and waiting for the answer's first byte, may take the connect and the
// receive limit together: Qt does not always say when a request has gone out.
inline constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
inline constexpr std::chrono::milliseconds kDefaultReceiveTimeout{30'000};
// The whole-call deadline of a fetched (not streamed) answer; a stream has none unless its
// caller sets one, and keeps its first-byte and receive limits.
inline constexpr std::chrono::milliseconds kDefaultDeadline{300'000};

enum class Call { whole, streamed };

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Arms the time-out of each transfer phase on the reply, and the whole call's deadline; a fired
// limit aborts the reply and records which one it was. The send and receive limits restart with
// every block of data; the first byte of the answer must come within the connect and the receive
// limit together, or within the receive limit of the request's last byte going out.
void watch(QNetworkReply* reply, const RequestOptions& options, const std::shared_ptr<State>& state,
           Call call);

// What a fired limit tells the caller.
QString timeoutMessage(const State& state);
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
