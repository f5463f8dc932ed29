#include "velmora/core/provider/providers/vendor_http.h"

#include "framework/config/module/drisk_dio_exception.h"
#include "framework/core/json/json_text_form.h"
#include "framework/data/network/http_client.h"

namespace velmora::vendor_http {

using framework::Json;
namespace json = framework::json;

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
            const QString value = it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                  : json::textForm(*it);
            framework::setHeader(base.headers, QByteArray::fromStdString(it.key()), value.toUtf8());
        }
    }
    return std::make_unique<framework::HttpClient>(std::move(base));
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
    if (failure) throw mapFailure(*failure);
    co_return std::move(response.data);
}

}  // namespace velmora::vendor_http
