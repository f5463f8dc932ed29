#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMetaObject>
#include <QNetworkReply>
#include <QPointer>
#include <memory>
#include <optional>

#include "framework/data/network/http_transfer.h"
#include "framework/data/network/http_types.h"
#include "framework/platform/cancel_token.h"

namespace framework {

// The body of a streamed response, read as it arrives: each next() hands out the bytes that
// came since the last one, collecting nothing. The receive time-out restarts with every block.
// A cancelled token, or abort(), aborts the reply; a waiting next() then ends with a cancel
// failure. Destroying the stream aborts a reply still running. The HTTP client that opened it
// must outlive it. UI thread only.
class HttpStream {
public:
    HttpStream(QNetworkReply* reply, std::shared_ptr<http_transfer::State> transfer,
               RequestOptions request, CancelToken cancel);
    HttpStream(const HttpStream&) = delete;
    HttpStream& operator=(const HttpStream&) = delete;
    ~HttpStream();

    int statusCode() const;
    // The status line's text ("OK", "Not Found"); empty before the headers.
    QString reasonPhrase() const;
    const HeaderList& headers() const { return _headers; }
    const RequestOptions& request() const { return _request; }

    // The next bytes of the body; none once the body has ended. Throws DriskDioException when
    // the transfer fails, times out or is cancelled.
    QCoro::Task<std::optional<QByteArray>> next();
    // Waits for the status line and headers; throws DriskDioException when the request fails
    // before them.
    QCoro::Task<> waitForHeaders();
    void abort();

private:
    struct Wake;
    QCoro::Task<> nextEvent();
    [[noreturn]] void throwEnded() const;
    bool headersArrived() const;

    QPointer<QNetworkReply> _reply;
    std::shared_ptr<http_transfer::State> _transfer;
    RequestOptions _request;
    std::shared_ptr<Wake> _wake;
    HeaderList _headers;
    bool _cancelled = false;
    CancelToken::Subscription _cancelSubscription;
};

}  // namespace framework
