#include "velmora/core/provider/providers/anthropic_provider.h"

#include "framework/core/json/json_text_form.h"
#include "framework/data/network/http_client.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/providers/reply_parsing.h"
#include "velmora/core/provider/providers/vendor_http.h"

namespace velmora {

namespace json = framework::json;
using framework::DriskDioException;

Json AnthropicProvider::_convertContent(const ContentPart& part) {
    if (const auto* text = std::get_if<TextContent>(&part)) {
        return {{"type", "text"}, {"text", text->text}};
    }
    if (const auto* image = std::get_if<ImageContent>(&part)) {
        const qsizetype comma = image->image.lastIndexOf(QLatin1Char(','));
        const QString data = comma >= 0 ? image->image.mid(comma + 1) : image->image;
        return {
            {"type", "image"},
            {"source",
             {{"type", "base64"}, {"media_type", json::orNull(image->mediaType)}, {"data", data}}}};
    }
    if (const auto* call = std::get_if<ToolCallContent>(&part)) {
        return {{"type", "tool_use"},
                {"id", call->id},
                {"name", call->name},
                {"input", call->arguments}};
    }
    if (const auto* result = std::get_if<ToolResultContent>(&part)) {
        return {{"type", "tool_result"},
                {"tool_use_id", result->toolCallId},
                {"content", result->content}};
    }
    if (const auto* thinking = std::get_if<ThinkingContent>(&part)) {
        return {{"type", "thinking"}, {"thinking", thinking->text}};
    }
    throw UnsupportedOperationError(QStringLiteral("Unknown content type: ") +
                                    contentTypeName(contentTypeOf(part)));
}

Json AnthropicProvider::_convertToAnthropicFormat(const QList<Message>& messages) {
    Json out = Json::array();
    for (const Message& message : messages) {
        if (message.role == MessageRole::system) continue;
        Json content = Json::array();
        for (const ContentPart& part : message.content) content.push_back(_convertContent(part));
        const QString role = message.role == MessageRole::tool ? QStringLiteral("user")
                                                               : messageRoleName(message.role);
        out.push_back({{"role", role}, {"content", std::move(content)}});
    }
    return out;
}

Json AnthropicProvider::_convertTools(const Json& tools) {
    Json out = Json::array();
    for (const Json& tool : tools) {
        if (!tool.is_object()) {
            throw InvalidArgumentError(QStringLiteral("tools"),
                                       QStringLiteral("tool must be an object"));
        }
        auto name = tool.find("name");
        auto schema = tool.find("input_schema");
        if (name != tool.end() && !name->is_null() && schema != tool.end() && schema->is_object()) {
            out.push_back(tool);
            continue;
        }
        auto function = tool.find("function");
        if (function == tool.end() || !function->is_object()) {
            throw InvalidArgumentError(QStringLiteral("tools"),
                                       QStringLiteral("missing function definition"));
        }
        Json converted = Json::object();
        auto functionName = function->find("name");
        converted["name"] = functionName == function->end() || functionName->is_null()
                                ? QString()
                                : json::textForm(*functionName);
        auto description = function->find("description");
        if (description != function->end() && !description->is_null()) {
            converted["description"] = *description;
        }
        auto parameters = function->find("parameters");
        converted["input_schema"] = parameters != function->end() && parameters->is_object()
                                        ? *parameters
                                        : Json{{"type", "object"}};
        out.push_back(std::move(converted));
    }
    return out;
}

Json AnthropicProvider::buildRequestData(const QList<Message>& messages, const QString& model,
                                         const Json& options) {
    QStringList systemTexts;
    for (const Message& message : messages) {
        if (message.role != MessageRole::system || message.content.isEmpty()) continue;
        if (const auto* text = std::get_if<TextContent>(&message.content.first())) {
            systemTexts.append(text->text);
        }
    }
    Json body = Json::object();
    body["model"] = model;
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty()) body["system"] = system;
    body["messages"] = _convertToAnthropicFormat(messages);
    body["max_tokens"] = options.contains("max_tokens") && !options["max_tokens"].is_null()
                             ? options["max_tokens"]
                             : Json(24576);
    // An absent option is left out: the server refuses a null where it expects a number.
    for (const char* key : {"temperature", "top_p", "stream"}) {
        if (options.contains(key) && !options[key].is_null()) body[key] = options[key];
    }
    if (options.contains("thinking") && !options["thinking"].is_null()) {
        body["thinking"] = options["thinking"];
    }
    auto tools = options.find("tools");
    if (tools != options.end() && tools->is_array() && !tools->empty()) {
        body["tools"] = _convertTools(*tools);
    }
    if (options.contains("tool_choice") && !options["tool_choice"].is_null()) {
        body["tool_choice"] = options["tool_choice"];
    }
    return body;
}

QCoro::Task<ChatCompletionResponse> AnthropicProvider::chatCompletions(
    QList<Message> messages, QString model, Json options, framework::CancelToken cancel) {
    Json body = buildRequestData(messages, model, options);
    // The call's time-out bounds sending and each silence while receiving too, so a stalled
    // reply cannot hold the call for ever.
    const std::unique_ptr<framework::HttpClient> http =
        vendor_http::client(options, ProviderHosts::defaultProviderBaseUrl(id()), kDefaultTimeoutMs,
                            {{"x-api-key", json::stringOr(options, "apiKey", QString()).toUtf8()},
                             {"anthropic-version", "2023-06-01"},
                             {"content-type", "application/json"}});
    QCoro::Task<Json> call =
        vendor_http::post(*http, QStringLiteral("/v1/messages"), std::move(body),
                          &AnthropicProvider::handleError, std::move(cancel));
    const Json reply = co_await std::move(call);
    co_return parseResponse(reply);
}

QList<ContentPart> AnthropicProvider::_parseResponseContent(const Json& content) {
    QList<ContentPart> parts;
    if (content.is_string()) {
        parts.append(TextContent{framework::json::utf8Text(content.get<std::string>())});
        return parts;
    }
    if (!content.is_array()) return parts;
    for (const Json& block : content) {
        if (block.is_string()) {
            parts.append(TextContent{framework::json::utf8Text(block.get<std::string>())});
            continue;
        }
        const QString type =
            block.is_object() ? json::stringOr(block, "type", QString()) : QString();
        if (type == QLatin1String("text")) {
            parts.append(TextContent{json::stringOr(block, "text", QString())});
        } else if (type == QLatin1String("thinking")) {
            parts.append(
                ThinkingContent{json::stringOr(block, "thinking", QString()), std::nullopt});
        } else if (type == QLatin1String("tool_use")) {
            ToolCallContent call;
            call.id = json::stringOr(block, "id", QString());
            call.name = json::stringOr(block, "name", QString());
            if (const Json* input = json::optObject(block, "input")) call.arguments = *input;
            parts.append(std::move(call));
        } else {
            parts.append(TextContent{json::textForm(block)});
        }
    }
    return parts;
}

ChatCompletionResponse AnthropicProvider::parseResponse(const Json& reply) {
    ChatCompletionResponse response = reply_parsing::responseHeader(reply);
    Message answer;
    answer.role = MessageRole::assistant;
    auto content = reply.find("content");
    if (content != reply.end()) answer.content = _parseResponseContent(*content);
    response.messages.append(std::move(answer));
    if (const Json* usage = json::optObject(reply, "usage")) {
        response.usage.promptTokens = json::intOr(*usage, "input_tokens", 0);
        response.usage.completionTokens = json::intOr(*usage, "output_tokens", 0);
        response.usage.totalTokens = response.usage.promptTokens + response.usage.completionTokens;
        response.usage.promptCacheReadTokens = json::intOr(*usage, "cache_read_input_tokens", 0);
        response.usage.promptCacheWriteTokens =
            json::intOr(*usage, "cache_creation_input_tokens", 0);
    }
    return response;
}

ProviderException AnthropicProvider::handleError(const DriskDioException& failure) {
    const std::optional<int> status = failure.statusCode();
    if (status == 401) return ProviderException(QStringLiteral("Invalid API Key for Anthropic"));
    if (status == 429)
        return ProviderException(QStringLiteral("Rate limit exceeded for Anthropic"));
    const std::optional<Json>& data = failure.responseData();
    if (status == 400 && data && data->is_object() && data->contains("error")) {
        const Json& error = (*data)["error"];
        QString message = QStringLiteral("Unknown error");
        if (error.is_object()) {
            auto it = error.find("message");
            if (it != error.end() && !it->is_null()) message = json::textForm(*it);
        }
        return ProviderException(QStringLiteral("Anthropic API error: ") + message);
    }
    // The HTTP client's own text of a refused answer names the host; the status says it all.
    if (status) {
        return ProviderException(
            QStringLiteral("Anthropic API request failed: HTTP %1").arg(*status));
    }
    return ProviderException(QStringLiteral("Anthropic API request failed: ") + failure.text());
}

QCoro::AsyncGenerator<Json> AnthropicProvider::streamChatCompletions(
    QList<Message> messages, QString model, Json options, framework::CancelToken cancel) {
    options["stream"] = false;
    QCoro::Task<ChatCompletionResponse> call = chatCompletions(
        std::move(messages), std::move(model), std::move(options), std::move(cancel));
    const ChatCompletionResponse response = co_await std::move(call);
    Json delta = Json::object();
    QString finishReason = QStringLiteral("stop");
    if (!response.messages.isEmpty()) {
        const Message& message = response.messages.first();
        if (const std::optional<QString> text = message.text()) delta["content"] = *text;
        Json calls = Json::array();
        for (const ContentPart& part : message.content) {
            const auto* call = std::get_if<ToolCallContent>(&part);
            if (!call) continue;
            calls.push_back(
                {{"index", calls.size()},
                 {"id", call->id},
                 {"function", {{"name", call->name}, {"arguments", json::dump(call->arguments)}}}});
        }
        if (!calls.empty()) {
            delta["tool_calls"] = std::move(calls);
            finishReason = QStringLiteral("tool_calls");
        }
    }
    Json choice = Json::object();
    choice["delta"] = std::move(delta);
    choice["finish_reason"] = finishReason;
    Json chunk = Json::object();
    chunk["choices"] = Json::array({std::move(choice)});
    co_yield chunk;
}

}  // namespace velmora
