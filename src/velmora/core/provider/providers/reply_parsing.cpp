#include "velmora/core/provider/providers/reply_parsing.h"

#include "velmora/core/provider/provider_logging.h"

namespace velmora::reply_parsing {

using framework::Json;
namespace json = framework::json;

QList<ContentPart> toolCallParts(const Json& message, bool warn) {
    QList<ContentPart> parts;
    const Json* calls = json::optArray(message, "tool_calls");
    if (!calls) return parts;
    for (const Json& entry : *calls) {
        json::expectObject(entry, "tool_calls");
        const Json* function = json::optObject(entry, "function");
        if (!function) continue;
        ToolCallContent call;
        call.id = json::stringOr(entry, "id", QString());
        call.name = json::stringOr(*function, "name", QString());
        const auto arguments = function->find("arguments");
        if (arguments != function->end() && arguments->is_string() &&
            !arguments->get_ref<const std::string&>().empty()) {
            const std::string& text = arguments->get_ref<const std::string&>();
            std::optional<Json> decoded = json::tryParse(QByteArray::fromStdString(text));
            if (decoded && decoded->is_object()) {
                call.arguments = std::move(*decoded);
            } else {
                call.arguments = Json{{"raw", text}};
                if (warn) {
                    qCWarning(lcVelmoraProvider).noquote()
                        << QStringLiteral("Failed to parse tool arguments: ") +
                               (decoded ? QStringLiteral("the arguments are not a JSON object")
                                        : QStringLiteral("the arguments are not valid JSON"));
                }
            }
        } else if (arguments != function->end() && arguments->is_object()) {
            call.arguments = *arguments;
        }
        parts.append(std::move(call));
    }
    return parts;
}

ChatCompletionUsage openAIUsage(const Json& reply) {
    ChatCompletionUsage usage;
    const Json* counts = json::optObject(reply, "usage");
    if (!counts) return usage;
    usage.promptTokens = json::intOr(*counts, "prompt_tokens", 0);
    usage.completionTokens = json::intOr(*counts, "completion_tokens", 0);
    usage.totalTokens = json::intOr(*counts, "total_tokens", 0);
    return usage;
}

ChatCompletionResponse responseHeader(const Json& reply) {
    json::expectObject(reply, "ChatCompletionResponse");
    ChatCompletionResponse response;
    response.id = json::stringOr(reply, "id", QString());
    response.model = json::stringOr(reply, "model", QString());
    return response;
}

}  // namespace velmora::reply_parsing
