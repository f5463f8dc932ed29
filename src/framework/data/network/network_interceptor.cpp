#include "framework/data/network/network_interceptor.h"

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/log_redaction.h"
#include "framework/data/network/dio_error_util.h"
#include "framework/data/network/endpoints.h"
#include "framework/data/network/http_client.h"
#include "framework/data/network/http_logging.h"
#include "framework/data/network/in_app_log.h"
#include "framework/data/network/network_module.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/app/log_info.h"

namespace framework {

namespace {

const QString kRetried = QStringLiteral("_retried");
constexpr qsizetype kLoggedBodyChars = 300;

void sendNetworkLog(SlsLevel level, SlsEvent event, const QString& content) {
    Application::emit(EventType::sendLog, QVariant::fromValue(LogInfo{level, event, content}));
}

void emitNetworkError(const std::optional<QString>& text) {
    Application::emit(EventType::networkError, text ? QVariant(*text) : QVariant());
}

// A body for a log line: secrets redacted, cut short.
QString bodyForLog(const Json& body) {
    return truncatedForLog(json::dump(redactSecrets(body)), kLoggedBodyChars);
}

// The envelope's numeric code; none when it is absent, not a number or beyond the integer range.
std::optional<qint64> envelopeCode(const Json& body) {
    const auto value = body.find("code");
    if (value == body.end() || !value->is_number()) return std::nullopt;
    try {
        return json::toInt(*value, "code");
    } catch (const JsonTypeError&) {
        return std::nullopt;
    }
}

// The requests that start a new session, which a refused one must not hold back.
bool startsASession(const QString& path) {
    for (const QString& login :
         {Endpoints::sendSms(), Endpoints::verifySms(), Endpoints::loginByPwd(),
          Endpoints::loginByAccount(), Endpoints::registerByPwd()}) {
        if (path == login) return true;
    }
    return false;
}

}  // namespace

NetworkInterceptor::NetworkInterceptor(std::shared_ptr<SharedPreferenceHelper> prefs,
                                       std::shared_ptr<InAppLog> inAppLog, HttpClient& dio)
    : _prefs(std::move(prefs)), _inAppLog(std::move(inAppLog)), _dio(dio) {}

void NetworkInterceptor::appendLog(const QString& line) const {
    if (_inAppLog) _inAppLog->appendLog(line);
}

QCoro::Task<RequestOptions> NetworkInterceptor::onRequest(RequestOptions options) {
    const std::optional<QString> token = co_await _prefs->authToken();
    if (!findHeader(options.headers, "Content-Type")) {
        setHeader(options.headers, "Content-Type", "application/json");
    }
    if (!findHeader(options.headers, "dataType")) setHeader(options.headers, "dataType", "json");
    if (!token) {
        qCDebug(lcHttp) << "Auth token is null";
    } else if (NetworkModule::_refreshRefused && !token->isEmpty()) {
        // The stored token is the refused session's until a new login stores its own: nothing
        // more goes out with it while that session is torn down; a new login goes without it.
        if (!startsASession(options.path)) {
            throw DriskDioException(options.method, options.uri(), QStringLiteral("登录已过期"));
        }
    } else {
        setHeader(options.headers, "token", token->toUtf8());
    }
    co_return options;
}

QCoro::Task<HttpResponse> NetworkInterceptor::onResponse(HttpResponse response) {
    const ResponseType type = response.requestOptions.responseType;
    if (type != ResponseType::json && type != ResponseType::document) co_return response;
    const Json& body = response.data;
    if (body.is_string() && body.get_ref<const std::string&>().empty()) {
        qCDebug(lcHttp) << "http resp is empty";
        sendNetworkLog(SlsLevel::warning, SlsEvent::http, QStringLiteral("http resp is empty"));
        co_return response;
    }
    const QString path = response.requestOptions.path;
    if (!body.is_object()) {
        // Passed on as it is; the caller that expects an envelope fails on its shape.
        qCWarning(lcHttp).noquote() << "reply is not an envelope:" << path << bodyForLog(body);
        co_return response;
    }

    const std::optional<qint64> code = envelopeCode(body);
    if (!code) {
        qCWarning(lcHttp).noquote()
            << "reply has no numeric code, taken as a failure:" << path << bodyForLog(body);
    }
    if (code != 200) {
        const Json* msgValue = body.contains("errorMsg") ? &body["errorMsg"] : nullptr;
        const std::optional<QString> msg =
            msgValue && msgValue->is_string()
                ? std::optional<QString>(framework::json::utf8Text(msgValue->get<std::string>()))
                : std::nullopt;
        const QString line = QStringLiteral("http_err_code: %1, %2 %3")
                                 .arg(code ? QString::number(*code) : QStringLiteral("null"),
                                      msg.value_or(QStringLiteral("null")), path);
        qCDebug(lcHttp).noquote() << line;
        appendLog(line);
        const RequestOptions& request = response.requestOptions;
        if (code == 401) co_return co_await onUnauthorized(std::move(response), msg);
        if (code == 406) throw DriskDioException(request.method, request.uri(), msg);
        emitNetworkError(msg);
        sendNetworkLog(SlsLevel::error, SlsEvent::http,
                       QStringLiteral("网络异常：") + msg.value_or(QStringLiteral("null")));
        // The envelope goes along, so a caller that knows the server's own error codes can read
        // them; the message alone is the user's text.
        DriskDioException refusal(request.method, request.uri(), msg);
        refusal.setResponseData(body);
        throw refusal;
    }
    if (!body.contains("data") || body["data"].is_null()) {
        const QString dataIsNull = QStringLiteral("data is null");
        emitNetworkError(dataIsNull);
        sendNetworkLog(SlsLevel::error, SlsEvent::http, QStringLiteral("数据异常：data is null"));
        DriskDioException refusal(response.requestOptions.method, response.requestOptions.uri(),
                                  dataIsNull);
        refusal.setResponseData(body);
        throw refusal;
    }
    co_return response;
}

QCoro::Task<HttpResponse> NetworkInterceptor::onUnauthorized(HttpResponse response,
                                                             std::optional<QString> msg) {
    RequestOptions request = std::move(response.requestOptions);
    const QString refused = msg.value_or(QStringLiteral("鉴权失败"));
    // A request that went out before the current token was stored was refused for its own,
    // older token: the current one answers for it without another refresh.
    const std::optional<QString> current = co_await _prefs->authToken();
    const bool sentAnOlderToken =
        current && !current->isEmpty() && findHeader(request.headers, "token") != current->toUtf8();
    if (request.path.contains(QStringLiteral("/auth/refreshToken")) ||
        request.extra.value(kRetried).toBool()) {
        // An older session's refresh or repeat says nothing of the session that followed it.
        if (!sentAnOlderToken) {
            Application::emit(EventType::tokenExpired);
            sendNetworkLog(SlsLevel::warning, SlsEvent::auth,
                           QStringLiteral("刷新Token后仍鉴权失败，需重新登录"));
        }
        throw DriskDioException(request.method, request.uri(), refused);
    }
    if (!sentAnOlderToken) {
        const quint64 session = NetworkModule::_session;
        const std::optional<QString> token = co_await NetworkModule::_refreshTokenOnce();
        if (!token) {
            // A login while the refresh ran started a session that this refusal does not end.
            if (session == NetworkModule::_session) {
                Application::emit(EventType::tokenExpired);
                sendNetworkLog(SlsLevel::warning, SlsEvent::auth, QStringLiteral("鉴权失败"));
            }
            throw DriskDioException(request.method, request.uri(), refused);
        }
    }
    const QByteArray method = request.method;
    const QUrl uri = request.uri();
    request.extra.insert(kRetried, true);
    removeHeader(request.headers, "token");
    try {
        co_return co_await _dio.fetch(std::move(request));
    } catch (...) {
        throw DriskDioException(method, uri, QStringLiteral("重试请求失败"));
    }
}

void NetworkInterceptor::onError(const DriskDioException& error) {
    const QString message = error.message().value_or(QString());
    const auto reportTimeout = [&](const QString& kind) {
        QString line = kind + QStringLiteral(": ") + error.requestInfo();
        if (!message.isEmpty()) line += QStringLiteral(", ") + message;
        emitNetworkError(kind);
        sendNetworkLog(SlsLevel::error, SlsEvent::http, line);
        appendLog(line);
    };
    const auto report = [&](const QString& text, const QString& logged) {
        emitNetworkError(text);
        sendNetworkLog(SlsLevel::error, SlsEvent::http, logged);
    };
    switch (error.type()) {
        case DioExceptionType::connectionTimeout:
            reportTimeout(QStringLiteral("连接超时"));
            break;
        case DioExceptionType::receiveTimeout:
            reportTimeout(QStringLiteral("接收超时"));
            break;
        case DioExceptionType::sendTimeout:
            reportTimeout(QStringLiteral("发送超时"));
            break;
        case DioExceptionType::badResponse:
            if (error.statusCode() == 503) {
                const QString text = QStringLiteral("服务暂不可用，请稍后再试");
                report(text, text + QLatin1Char(' ') + message);
            } else {
                const QString text = QStringLiteral("服务异常");
                report(text, text + QLatin1Char(' ') + message);
            }
            break;
        case DioExceptionType::cancel:
            report(QStringLiteral("请求取消"), QStringLiteral("请求取消 ") + message);
            break;
        case DioExceptionType::connectionError:
            // An unreachable server is the caller's to report.
            break;
        case DioExceptionType::badCertificate:
        case DioExceptionType::unknown:
            report(QStringLiteral("网络异常,请稍后重试"), QStringLiteral("未知错误 ") +
                                                              DioErrorUtil::handleError(error) +
                                                              QLatin1Char(' ') + message);
            break;
    }
}

}  // namespace framework
