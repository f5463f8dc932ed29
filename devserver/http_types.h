#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <functional>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

using framework::Json;

// One request as an endpoint handler sees it. `body` is the parsed JSON body (null when the body
// is empty or not JSON); `accountId` is set when the "token" header names a token this server
// issued. `pathId` is the percent-decoded last path segment when the endpoint was registered with a
// trailing "/{id}" ("/session/delete/{id}" answers "/session/delete/42" with pathId "42"); an
// endpoint registered with a trailing "/{path}" answers any deeper path, its segments below the
// prefix percent-decoded in `pathSegments`; `query` holds the URL's query parameters.
struct DevRequest {
    QString path;
    QString pathId;
    QStringList pathSegments;
    QUrlQuery query;
    QByteArray method;
    QByteArray rawBody;
    Json body;
    QString token;
    std::optional<qint64> accountId;
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const;
};

// A handler returns the reply envelope (see envelope.h) or throws EnvelopeError.
using EndpointHandler = std::function<Json(const DevRequest&)>;

enum class Access { Public, Token };

// How late a request is answered, decided from the request itself (0: at once), so one seeded
// record of an endpoint can answer late while the others answer at once.
using LateAnswerRule = std::function<int(const DevRequest&)>;

// A reply that is not an envelope (a downloaded file); nullopt answers HTTP 404.
struct RawReply {
    QByteArray body;
    QByteArray contentType = "application/octet-stream";
    int status = 200;
};
using RawHandler = std::function<std::optional<RawReply>(const DevRequest&)>;

// A fault a test sets on a path: it replaces (or delays) the next `times` answers there.
struct Fault {
    std::optional<int> envelopeCode;  // answer {code, errorMsg, data: null}
    QString errorMsg;
    bool nullData = false;           // answer {code: 200, errorMsg: null, data: null}
    std::optional<int> httpStatus;   // a bare HTTP status without an envelope
    std::optional<QByteArray> body;  // this JSON-typed body instead (empty, a list, no envelope)
    int delayMs = 0;                 // answer late (with the fault's answer or the normal one)
    bool closeSocket = false;        // drop the connection without answering
    int times = 1;                   // -1: every request until cleared
    int after = 0;                   // let this many requests through first (a mid-way failure)
};

// What a request looked like, for tests that assert on what the client sent.
struct RecordedRequest {
    QString path;
    QByteArray method;
    Json body;
    QString token;
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrlQuery query;
};

}  // namespace devserver
