#include "velmora/core/provider/providers/openai_provider.h"

#include "framework/core/errors.h"
#include "framework/core/json/json_text_form.h"
#include "framework/data/network/http_client.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/providers/reply_parsing.h"
#include "velmora/core/provider/providers/vendor_http.h"

namespace velmora {

namespace json = framework::json;
using framework::DriskDioException;

Json OpenAIProvider::_convertToOpenAIFormat(const QList<Message>& messages) {
    Json out = Json::array();
    for (const Message& message : messages) {
        Json converted = Json::object();
        converted["role"] = messageRoleName(message.role);
        Json parts = Json::array();
        for (const ContentPart& part : message.content) {
            if (const auto* text = std::get_if<TextContent>(&part)) {
                parts.push_back({{"type", "text"}, {"text", text->text}});
            } else if (const auto* image = std::get_if<ImageContent>(&part)) {
                parts.push_back({{"type", "image_url"}, {"image_url", {{"url", image->image}}}});
            } else if (const auto* call = std::get_if<ToolCallContent>(&part)) {
                parts.push_back(
                    {{"id", call->id},
                     {"type", "function"},
                     {"function", {{"name", call->name}, {"arguments", call->arguments}}}});
            } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
                parts.push_back({{"role", "tool"},
                                 {"tool_call_id", result->toolCallId},
                                 {"content", result->content}});
            }
        }
        if (!parts.empty()) converted["content"] = std::move(parts);
        out.push_back(std::move(converted));
    }
    return out;
}

QCoro::Task<ChatCompletionResponse> OpenAIProvider::chatCompletions(QList<Message> messages,
                                                                    QString model, Json options,
                                                                    framework::CancelToken cancel) {
    const std::unique_ptr<framework::HttpClient> http = vendor_http::client(
        options, ProviderHosts::llmHost(id()) + QStringLiteral("/v1"), 60000,
        {{"Authorization",
          QStringLiteral("Bearer %1").arg(json::stringOr(options, "apiKey", QString())).toUtf8()},
         {"Content-Type", "application/json"}});
    Json body = Json::object();
    body["model"] = model;
    body["messages"] = _convertToOpenAIFormat(messages);
    body["max_tokens"] = options.contains("max_tokens") ? options["max_tokens"] : Json(24576);
    for (const char* key : {"temperature", "top_p", "stream", "response_format"}) {
        if (options.contains(key)) body[key] = options[key];
    }
    QCoro::Task<Json> call =
        vendor_http::post(*http, QStringLiteral("/chat/completions"), std::move(body),
                          &OpenAIProvider::handleError, std::move(cancel));
    const Json reply = co_await std::move(call);
    co_return parseResponse(reply);
}

QList<ContentPart> OpenAIProvider::_parseResponseContent(const Json& content) {
    QList<ContentPart> parts;
    if (content.is_string()) {
        parts.append(TextContent{framework::json::utf8Text(content.get<std::string>())});
        return parts;
    }
    if (!content.is_array()) return parts;
    for (const Json& item : content) {
        if (item.is_string()) {
            parts.append(TextContent{framework::json::utf8Text(item.get<std::string>())});
            continue;
        }
        const QString type = item.is_object() ? json::stringOr(item, "type", QString()) : QString();
        if (type == QLatin1String("text")) {
            parts.append(TextContent{json::stringOr(item, "text", QString())});
        } else if (type == QLatin1String("function_call")) {
            ToolCallContent call;
            call.id = json::stringOr(item, "id", QString());
            if (const Json* function = json::optObject(item, "function")) {
                call.name = json::stringOr(*function, "name", QString());
                if (const Json* arguments = json::optObject(*function, "arguments")) {
                    call.arguments = *arguments;
                }
            }
            parts.append(std::move(call));
        } else {
            parts.append(TextContent{json::textForm(item)});
        }
    }
    return parts;
}

ChatCompletionResponse OpenAIProvider::parseResponse(const Json& reply) {
    ChatCompletionResponse response = reply_parsing::responseHeader(reply);
    Message answer;
    answer.role = MessageRole::assistant;
    if (const Json* choices = json::optArray(reply, "choices")) {
        if (choices->empty()) throw framework::StateError(QStringLiteral("Bad state: No element"));
        const Json& choice = choices->front();
        json::expectObject(choice, "choices");
        if (const Json* message = json::optObject(choice, "message")) {
            auto content = message->find("content");
            if (content != message->end() && !content->is_null()) {
                answer.content.append(_parseResponseContent(*content));
            }
            answer.content.append(reply_parsing::toolCallParts(*message, false));
        }
    }
    response.messages.append(std::move(answer));
    response.usage = reply_parsing::openAIUsage(reply);
    return response;
}

ProviderException OpenAIProvider::handleError(const DriskDioException& failure) {
    if (failure.statusCode() == 401) {
        return ProviderException(QStringLiteral("Invalid API Key for OpenAI"));
    }
    if (failure.statusCode() == 429) {
        return ProviderException(QStringLiteral("Rate limit exceeded for OpenAI"));
    }
    return ProviderException(QStringLiteral("OpenAI API request failed: ") + failure.text());
}

}  // namespace velmora
