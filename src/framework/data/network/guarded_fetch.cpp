#include "framework/data/network/guarded_fetch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/fetch_address_policy.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_stream.h"
#include "framework/platform/completer.h"

Q_LOGGING_CATEGORY(lcGuardedFetch, "framework.fetch")

namespace framework {

namespace {

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Every address of `host`, each allowed, the first IPv4 one (else the first) to connect to.
QCoro::Task<QHostAddress> checkedAddress(QUrl url, bool allowLoopback) {
    const QString host = url.host();
    QList<QHostAddress> addresses;
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        addresses.append(literal);
    } else {
        // The lookup answers through a receiver that goes with the application, which also ends
        // the wait: a lookup still running at exit leaves no coroutine suspended for ever.
        auto* receiver = new QObject(QCoreApplication::instance());
        const QPointer<QObject> held(receiver);
        Completer<QHostInfo> lookup;
        QObject::connect(receiver, &QObject::destroyed, [lookup]() mutable {
            QHostInfo gone;
            gone.setError(QHostInfo::UnknownError);
            gone.setErrorString(QStringLiteral("the application closed during the lookup"));
            lookup.complete(gone);
        });
        QHostInfo::lookupHost(host, receiver,
                              [lookup](const QHostInfo& info) mutable { lookup.complete(info); });
        // Named: g++ 12 destroys a temporary awaiter of a co_await expression twice.
        auto answer = lookup.future();
        const QHostInfo info = co_await answer;
        if (held) held->deleteLater();
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            throw DriskDioException("GET", url, info.errorString(),
                                    DioExceptionType::connectionError);
        }
        addresses = info.addresses();
    }
    for (const QHostAddress& address : addresses) {
        if (!isFetchAddressAllowed(address, allowLoopback))
            throw FetchRefusal("address not allowed (" + address.toString() + ")");
    }
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) co_return address;
    }
    co_return addresses.first();
}

QCoro::Task<QByteArray> readBody(std::shared_ptr<HttpStream> stream, GuardedFetchOptions options) {
    const std::optional<QByteArray> length = findHeader(stream->headers(), "Content-Length");
    bool known = false;
    const qint64 total = length ? length->trimmed().toLongLong(&known) : -1;
    const QString tooLarge =
        options.maxBodyBytes % (1024 * 1024) == 0
            ? QStringLiteral("response larger than %1 MiB").arg(options.maxBodyBytes / 1024 / 1024)
            : QStringLiteral("response larger than %1 bytes").arg(options.maxBodyBytes);
    if (known && total > options.maxBodyBytes) throw FetchRefusal(tooLarge);
    QByteArray body;
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> reading = stream->next();
        const std::optional<QByteArray> block = co_await std::move(reading);
        if (!block) break;
        if (body.size() + block->size() > options.maxBodyBytes) throw FetchRefusal(tooLarge);
        body += *block;
        if (options.onProgress) options.onProgress(body.size(), known ? total : -1);
    }
    co_return body;
}

}  // namespace

QCoro::Task<FetchedPage> guardedFetch(HttpClient& client, QUrl url, GuardedFetchOptions options) {
    const QDeadlineTimer whole(options.timeout);
    for (int redirects = 0;; ++redirects) {
        const QString scheme = url.scheme();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            throw FetchRefusal("redirect to a scheme other than http or https (" + scheme + ")");
        QCoro::Task<QHostAddress> checking = checkedAddress(url, options.allowLoopback);
        const QHostAddress address = co_await std::move(checking);

        QUrl target = url;
        target.setHost(address.toString());
        Options request;
        request.headers = {
            {"User-Agent", options.userAgent},
            {"Host", url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toUtf8()}};
        // The time limit holds for the whole fetch, redirects and body included.
        const std::chrono::milliseconds left = std::max(
            std::chrono::milliseconds(whole.remainingTime()), std::chrono::milliseconds(1));
        request.connectTimeout = left;
        request.sendTimeout = left;
        request.receiveTimeout = left;
        request.deadline = left;
        RequestOptions composed =
            client.compose("GET", target.toString(QUrl::FullyEncoded), {}, std::move(request));
        composed.responseType = ResponseType::bytes;
        composed.redirects = RedirectPolicy::none;
        if (scheme == QLatin1String("https")) composed.tlsPeerName = url.host();

        std::shared_ptr<HttpStream> stream;
        try {
            QCoro::Task<std::shared_ptr<HttpStream>> opening =
                client.stream(std::move(composed), options.cancel);
            stream = co_await std::move(opening);
        } catch (const DriskDioException& error) {
            if (error.type() != DioExceptionType::badResponse || !error.responseStream()) throw;
            stream = error.responseStream();
        }
        const int status = stream->statusCode();
        const std::optional<QByteArray> location = findHeader(stream->headers(), "Location");
        if (isRedirectStatus(status) && location) {
            if (redirects == kMaxGuardedRedirects) {
                throw DriskDioException(
                    "GET", url, QStringLiteral("more than %1 redirects").arg(kMaxGuardedRedirects));
            }
            url = url.resolved(QUrl::fromEncoded(location->trimmed()));
            qCDebug(lcGuardedFetch).noquote() << "Redirect to " + url.host();
            continue;
        }
        FetchedPage page{status, stream->reasonPhrase(), stream->headers(), {}};
        QCoro::Task<QByteArray> reading = readBody(stream, options);
        page.body = co_await std::move(reading);
        co_return page;
    }
}

}  // namespace framework
