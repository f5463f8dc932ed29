#include "velmora/core/provider/providers/aliyun_provider.h"

#include <QTimer>

#include "framework/core/json/json_text_form.h"
#include "framework/data/network/http_stream.h"
#include "velmora/core/provider/provider_logging.h"

namespace velmora {

namespace json = framework::json;
using framework::DriskDioException;

namespace {

constexpr qsizetype kAliyunLoggedChars = 500;

const QString kAliyunLabel = QStringLiteral("Aliyun Bailian");

void logError(const QString& line) { qCCritical(lcVelmoraProvider).noquote() << line; }

// The value under `key` when the object holds it and it is not null.
const Json* present(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString toolName(const Json& tool) {
    if (!tool.is_object()) return QStringLiteral("invalid");
    auto function = tool.find("function");
    if (function == tool.end() || !function->is_object()) return QStringLiteral("invalid");
    auto name = function->find("name");
    if (name == function->end() || name->is_null()) return QStringLiteral("unknown");
    return json::textForm(*name);
}

}  // namespace

AliyunProvider::AliyunProvider()
    : OpenAICompatibleProvider(VendorProfile{
          .id = QStringLiteral("aliyun"),
          .name = QStringLiteral("Aliyun Bailian (阿里云百炼)"),
          .label = kAliyunLabel,
          .defaultPath = QStringLiteral("/compatible-mode/v1"),
          .defaultTimeoutMs = 60000,
          .logsModel = true,
          .prefix = SseDecoder::Prefix::lenient,
          .dialect = SseChunkDecoder::Dialect::stopMarker,
          .streamCompletedLog = QStringLiteral("✅ Stream completed"),
          .readsReasoning = false,
          .keepsEmptyContent = false,
          .logsRequestSummary = false,
      }) {}

bool AliyunProvider::_requiresJsonInstruction(const Json& responseFormat) {
    if (!responseFormat.is_object()) return false;
    const QString type = json::textForm(responseFormat.value("type", Json(nullptr)));
    return type == QLatin1String("json_object") || type == QLatin1String("json_schema");
}

bool AliyunProvider::_messagesContainJson(const Json& messages) {
    for (const Json& message : messages) {
        if (json::textForm(message.value("content", Json(nullptr)))
                .toLower()
                .contains(QLatin1String("json"))) {
            return true;
        }
    }
    return false;
}

bool AliyunProvider::_isThinkingModel(const QString& model) {
    const QString id = model.toLower();
    return id.startsWith(QLatin1String("qwen3.")) || id.contains(QLatin1String("thinking")) ||
           id.contains(QLatin1String("reasoning"));
}

void AliyunProvider::_validateModelName(const QString& model) {
    static const QStringList prefixes = {
        QStringLiteral("qwen-"),    QStringLiteral("qwen3"),   QStringLiteral("deepseek-"),
        QStringLiteral("llama-"),   QStringLiteral("yi-"),     QStringLiteral("baichuan-"),
        QStringLiteral("chatglm-"), QStringLiteral("ombrix-"),
    };
    const QString id = model.toLower();
    for (const QString& prefix : prefixes) {
        if (id.startsWith(prefix)) return;
    }
    qCWarning(lcVelmoraProvider).noquote()
        << QStringLiteral("⚠️  Unknown model name format: \"%1\"").arg(model);
    qCWarning(lcVelmoraProvider).noquote()
        << QStringLiteral("   Please verify the model name in your provider configuration.");
}

Json AliyunProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                      const Json& options, bool stream) const {
    Json converted = convertToOpenAIFormatWithSystem(messages);
    auto responseFormat = options.find("response_format");
    if (responseFormat != options.end() && _requiresJsonInstruction(*responseFormat) &&
        !_messagesContainJson(converted)) {
        converted.insert(converted.begin(),
                         Json{{"role", "system"}, {"content", "Return valid JSON only."}});
    }
    Json body = Json::object();
    body["model"] = model;
    body["messages"] = std::move(converted);
    body["stream"] = stream;
    copyPresent(body, options, {"max_tokens", "temperature", "top_p"});
    if (!stream) copyPresent(body, options, {"tools"});
    copyPresent(body, options, {"response_format", "enable_thinking"});
    return body;
}

Json AliyunProvider::buildWholeBody(const QList<Message>& messages, const QString& model,
                                    const Json& options) const {
    return buildRequestData(messages, model, options, false);
}

Json AliyunProvider::buildStreamBody(const QList<Message>& messages, const QString& model,
                                     const Json& options) const {
    Json body = buildRequestData(messages, model, options, true);
    auto tools = options.find("tools");
    if (tools != options.end() && tools->is_array()) {
        if (tools->empty()) {
            qCDebug(lcVelmoraProvider).noquote() << QStringLiteral(
                "🔧 Skipping empty tools array (Aliyun requires non-empty tools or omit the "
                "field)");
        } else {
            body["tools"] = *tools;
            QStringList names;
            for (const Json& tool : *tools) names.append(toolName(tool));
            qCDebug(lcVelmoraProvider).noquote()
                << QStringLiteral("🔧 Sending %1 tools to Aliyun Bailian").arg(tools->size());
            qCDebug(lcVelmoraProvider).noquote()
                << QStringLiteral("📋 Tool names: ") + names.join(QStringLiteral(", "));
        }
    }
    copyPresent(body, options, {"incremental_output"});
    if (options.contains("enable_thinking")) {
        body["enable_thinking"] = options["enable_thinking"];
        qCDebug(lcVelmoraProvider).noquote() << QStringLiteral("🧠 Thinking mode enabled: ") +
                                                    json::textForm(options["enable_thinking"]);
    } else if (_isThinkingModel(model)) {
        body["enable_thinking"] = true;
        qCDebug(lcVelmoraProvider).noquote()
            << QStringLiteral("🧠 Auto-enabled thinking mode for model: ") + model;
    }
    _validateModelName(model);
    return body;
}

QString AliyunProvider::_prettyJson(const Json& value) {
    return QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

QString AliyunProvider::_extractErrorMessage(const Json& map) {
    for (const char* key : {"error", "message", "msg", "detail", "reason", "description"}) {
        if (const Json* value = present(map, key)) return json::textForm(*value);
    }
    return json::textForm(map);
}

QString AliyunProvider::parse400(const Json* data) {
    if (data && data->is_object()) {
        logError(QStringLiteral("  - Response Data: ") +
                 _prettyJson(*data).left(kAliyunLoggedChars));
        if (data->contains("error")) {
            const Json& error = (*data)["error"];
            if (!error.is_object()) return json::textForm(error);
            if (const Json* message = present(error, "message")) return json::textForm(*message);
            if (const Json* type = present(error, "type")) return json::textForm(*type);
            return QStringLiteral("Unknown error");
        }
        if (data->contains("code") || data->contains("message")) {
            const Json* code = present(*data, "code");
            const Json* message = present(*data, "message");
            return QStringLiteral("[%1] %2").arg(
                code ? json::textForm(*code) : QStringLiteral("unknown"),
                message ? json::textForm(*message) : QStringLiteral("No message"));
        }
        if (data->contains("output")) {
            const Json& output = (*data)["output"];
            if (output.is_object() && output.contains("error")) {
                return json::textForm(output["error"]);
            }
            return QStringLiteral("Unknown 400 error");
        }
        return _extractErrorMessage(*data);
    }
    if (data && data->is_string() && !data->get_ref<const std::string&>().empty()) {
        const QString text = framework::json::utf8Text(data->get<std::string>());
        logError(QStringLiteral("  - Response Data (String): ") + text.left(kAliyunLoggedChars));
        return text;
    }
    return QStringLiteral("Unknown 400 error");
}

ProviderException AliyunProvider::handleError(const DriskDioException& failure) const {
    const std::optional<int> status = failure.statusCode();
    const std::optional<Json>& data = failure.responseData();
    logError(QStringLiteral("🔍 Aliyun Bailian Error Details:"));
    logError(QStringLiteral("  - Status Code: ") +
             (status ? QString::number(*status) : QStringLiteral("null")));
    logError(QStringLiteral("  - Response Type: ") +
             (failure.responseStream() ? QStringLiteral("ResponseBody")
              : data                   ? QString::fromLatin1(data->type_name())
                                       : QStringLiteral("null")));
    logError(QStringLiteral("  - Request URI: ") + failure.uri().toString());
    const Json& request = failure.requestData();
    if (request.is_object()) {
        logError(QStringLiteral("  - Request Model: ") +
                 json::textForm(request.value("model", Json(nullptr))));
        const Json messages = request.value("messages", Json::array());
        const Json tools = request.value("tools", Json::array());
        logError(QStringLiteral("  - Request Messages Count: %1")
                     .arg(messages.is_array() ? messages.size() : 0));
        logError(
            QStringLiteral("  - Request Tools Count: %1").arg(tools.is_array() ? tools.size() : 0));
        if (tools.is_array() && !tools.empty()) {
            Json names = Json::array();
            for (const Json& tool : tools) {
                const Json* function = tool.is_object() ? present(tool, "function") : nullptr;
                names.push_back(function && function->is_object()
                                    ? function->value("name", Json(nullptr))
                                    : Json(nullptr));
            }
            logError(QStringLiteral("  - Tool Names: ") + json::textForm(names));
        }
    }
    if (!status) return ProviderException(requestFailed(failure));
    switch (*status) {
        case 400: {
            const QString message = parse400(data ? &*data : nullptr);
            logError(QStringLiteral("  - Parsed Error Message: ") + message);
            return ProviderException(QStringLiteral("Aliyun Bailian API error (400): ") + message);
        }
        case 401:
            return ProviderException(
                QStringLiteral("Invalid API Key for Aliyun Bailian (DashScope)"));
        case 404:
            return ProviderException(QStringList{
                QStringLiteral("Aliyun Bailian endpoint not found (404). Please check:"),
                QStringLiteral(
                    "1. The model name is correct (e.g., qwen-turbo, qwen-plus, qwen-max)"),
                QStringLiteral("2. The API endpoint URL is correct"),
                QStringLiteral("3. The API Key has access to this model"),
                QStringLiteral("Response: ") + responseText(failure),
            }
                                         .join(QLatin1Char('\n')));
        case 429:
            return ProviderException(QStringLiteral("Rate limit exceeded for Aliyun Bailian"));
        case 500:
        case 502:
        case 503:
            return ProviderException(
                QStringLiteral("Aliyun Bailian service error (%1). Please try again later.\n")
                    .arg(*status) +
                QStringLiteral("Response: ") + responseText(failure));
        default:
            return ProviderException(requestFailed(failure));
    }
}

QCoro::Task<QString> AliyunProvider::_readErrorStream(std::shared_ptr<framework::HttpStream> body,
                                                      std::chrono::milliseconds limit,
                                                      framework::CancelToken cancel) {
    if (!body) co_return QStringLiteral("Error reading stream: no response body");
    if (cancel.isCancelled()) co_return QStringLiteral("Error reading stream: cancelled");
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&timedOut, &body] {
        timedOut = true;
        body->abort();
    });
    deadline.start(limit);
    const framework::CancelToken::Subscription onCancel =
        cancel.subscribe([raw = body.get()] { raw->abort(); });
    QByteArray bytes;
    QString failure;
    try {
        for (;;) {
            const std::optional<QByteArray> block = co_await body->next();
            if (!block) break;
            bytes += block->left(kErrorBodyLimit - bytes.size());
            if (bytes.size() >= kErrorBodyLimit) {
                body->abort();
                break;
            }
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (cancel.isCancelled()) co_return QStringLiteral("Error reading stream: cancelled");
    if (timedOut) co_return QStringLiteral("Timeout reading error stream");
    if (!failure.isNull()) co_return QStringLiteral("Failed to read error stream: ") + failure;
    // A body that is not UTF-8 keeps what can be read, with replacement characters.
    co_return QString::fromUtf8(bytes);
}

QString AliyunProvider::_parseStreamError(const QString& text) {
    const QString fallback = text.isEmpty() ? QStringLiteral("Unknown error") : text;
    const qsizetype marker = text.lastIndexOf(QLatin1String("data: "));
    if (marker >= 0) {
        const QString payload = text.mid(marker + 6).trimmed();
        if (payload.isEmpty() || payload == QLatin1String("[DONE]")) {
            return QStringLiteral("Unknown error (empty response)");
        }
        const std::optional<Json> decoded = json::tryParse(payload.toUtf8());
        if (!decoded) return fallback;
        if (decoded->is_object()) {
            if (const Json* error = present(*decoded, "error")) {
                if (!error->is_object()) return json::textForm(*error);
                if (const Json* message = present(*error, "message"))
                    return json::textForm(*message);
                if (const Json* type = present(*error, "type")) return json::textForm(*type);
                return json::textForm(*error);
            }
            if (const Json* message = present(*decoded, "message")) {
                const Json* code = present(*decoded, "code");
                return (code ? json::textForm(*code) : QStringLiteral("error")) +
                       QStringLiteral(": ") + json::textForm(*message);
            }
            if (const Json* code = present(*decoded, "code")) {
                return QStringLiteral("[%1] Unknown error").arg(json::textForm(*code));
            }
        }
    }
    const std::optional<Json> whole = json::tryParse(text.toUtf8());
    if (!whole) return fallback;
    if (!whole->is_object()) return text;
    const Json* found = nullptr;
    if (const Json* error = present(*whole, "error"); error && error->is_object()) {
        found = present(*error, "message");
    }
    if (!found) found = present(*whole, "message");
    if (!found) return json::textForm(*whole);
    return found->is_string() ? framework::json::utf8Text(found->get<std::string>()) : fallback;
}

QCoro::Task<ProviderException> AliyunProvider::streamFailure(DriskDioException failure,
                                                             framework::CancelToken cancel) const {
    if (!failure.responseStream()) co_return handleError(failure);
    const QString text =
        co_await _readErrorStream(failure.responseStream(), kErrorReadLimit, std::move(cancel));
    logError(QStringLiteral("🔴 Aliyun Bailian Error Response Body: ") +
             text.left(kAliyunLoggedChars));
    const QString status =
        failure.statusCode() ? QString::number(*failure.statusCode()) : QStringLiteral("400");
    co_return ProviderException(QStringLiteral("Aliyun Bailian API error (%1): ").arg(status) +
                                _parseStreamError(text));
}

}  // namespace velmora
