#include "velmora/core/provider/providers/vendor_http.h"

#include <QHash>

#include "framework/core/json/json_text_form.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "framework/data/network/http_client.h"
#include "velmora/core/provider/providers/failure_class.h"

namespace velmora::vendor_http {

using framework::Json;
namespace json = framework::json;

namespace {

// A status an error event names, as a number or a text of one.
std::optional<int> httpStatus(const Json& value) {
    qint64 number = 0;
    if (value.is_number_integer()) {
        number = value.is_number_unsigned() ? qint64(std::min<quint64>(value.get<quint64>(), 1000))
                                            : value.get<qint64>();
    } else if (value.is_string()) {
        number = QString::fromStdString(value.get<std::string>()).toLongLong();
    }
    if (number >= 100 && number <= 599) return int(number);
    return std::nullopt;
}

// The status an error event's kind stands for, where the event names no number: the vendors'
// error types and codes of rate limits, keys, permissions and server faults.
std::optional<int> statusOfKind(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    static const QHash<QString, int> statuses{
        {QStringLiteral("rate_limit_error"), 429},    {QStringLiteral("rate_limit_exceeded"), 429},
        {QStringLiteral("insufficient_quota"), 429},  {QStringLiteral("authentication_error"), 401},
        {QStringLiteral("invalid_api_key"), 401},     {QStringLiteral("permission_error"), 403},
        {QStringLiteral("api_error"), 500},           {QStringLiteral("server_error"), 500},
        {QStringLiteral("service_unavailable"), 503}, {QStringLiteral("overloaded_error"), 529},
    };
    const auto it =
        statuses.constFind(framework::json::utf8Text(value.get<std::string>()).toLower());
    if (it == statuses.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace

QString baseUrl(const Json& options, const QString& fallback) {
    const QString given = json::stringOr(options, "baseUrl", QString());
    return given.isEmpty() ? fallback : given;
}

std::unique_ptr<framework::HttpClient> client(const Json& options, const QString& defaultBaseUrl,
                                              qint64 defaultTimeoutMs,
                                              framework::HeaderList headers) {
    const std::chrono::milliseconds timeout(
        json::optWholeInt(options, "timeout").value_or(defaultTimeoutMs));
    framework::BaseOptions base;
    base.baseUrl = baseUrl(options, defaultBaseUrl);
    base.connectTimeout = timeout;
    base.receiveTimeout = timeout;
    base.sendTimeout = timeout;
    base.headers = std::move(headers);
    if (const Json* given = json::optObject(options, "headers")) {
        for (auto it = given->begin(); it != given->end(); ++it) {
            const QString value = it->is_string()
                                      ? framework::json::utf8Text(it->get<std::string>())
                                      : json::textForm(*it);
            framework::setHeader(base.headers, QByteArray::fromStdString(it.key()), value.toUtf8());
        }
    }
    return std::make_unique<framework::HttpClient>(std::move(base));
}

ProviderException classified(ProviderException error, const framework::DriskDioException& failure) {
    error.classify(failureKindOf(failure.type()), failure.statusCode());
    return error;
}

std::optional<ProviderException> streamError(const Json& chunk, const QString& label) {
    if (!chunk.is_object()) return std::nullopt;
    const auto error = chunk.find("error");
    if (error == chunk.end() || error->is_null()) return std::nullopt;
    QString message;
    std::optional<int> status;
    if (error->is_object()) {
        for (const char* key : {"message", "type"}) {
            const auto it = error->find(key);
            if (it != error->end() && !it->is_null()) {
                message = json::textForm(*it);
                break;
            }
        }
        if (message.isEmpty()) message = json::textForm(*error);
        for (const char* key : {"status", "code", "http_code"}) {
            const auto it = error->find(key);
            if (it == error->end()) continue;
            if ((status = httpStatus(*it))) break;
        }
        for (const char* key : {"type", "code"}) {
            if (status) break;
            const auto it = error->find(key);
            if (it != error->end()) status = statusOfKind(*it);
        }
    } else {
        message = json::textForm(*error);
    }
    return ProviderException(label + QStringLiteral(" stream error: ") + message.left(500),
                             ProviderFailureKind::response, status);
}

ProviderException streamTimedOut(const QString& label, std::chrono::milliseconds limit) {
    return ProviderException(
        label + QStringLiteral(" stream timed out: no end after %1 ms").arg(limit.count()),
        ProviderFailureKind::timeout);
}

QCoro::Task<Json> post(
    framework::HttpClient& http, QString path, Json body,
    std::function<ProviderException(const framework::DriskDioException&)> mapFailure,
    framework::CancelToken cancel) {
    std::optional<framework::DriskDioException> failure;
    framework::HttpResponse response;
    try {
        QCoro::Task<framework::HttpResponse> sending =
            http.fetch(http.compose("POST", std::move(path), std::move(body)), cancel);
        response = co_await std::move(sending);
    } catch (const framework::DriskDioException& e) {
        failure = e;
    }
    if (failure && cancel.isCancelled()) throw *failure;
    if (failure) throw classified(mapFailure(*failure), *failure);
    co_return std::move(response.data);
}

}  // namespace velmora::vendor_http
