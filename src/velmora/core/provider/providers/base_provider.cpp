#include "velmora/core/provider/providers/base_provider.h"

#include "velmora/core/provider/providers/provider_errors.h"

namespace velmora {

namespace json = framework::json;

QCoro::AsyncGenerator<Json> BaseProvider::streamChatCompletions(QList<Message> messages,
                                                                QString model, Json options,
                                                                framework::CancelToken cancel) {
    Q_UNUSED(messages);
    Q_UNUSED(model);
    Q_UNUSED(options);
    Q_UNUSED(cancel);
    throw UnimplementedError(QStringLiteral("Streaming not implemented for OpenAI"));
    co_return;
}

Json BaseProvider::convertContent(const QList<ContentPart>& parts) {
    if (parts.size() == 1) {
        if (const auto* text = std::get_if<TextContent>(&parts.first())) return text->text;
    }
    Json out = Json::array();
    for (const ContentPart& part : parts) {
        if (const auto* text = std::get_if<TextContent>(&part)) {
            out.push_back({{"type", "text"}, {"text", text->text}});
        } else if (const auto* image = std::get_if<ImageContent>(&part)) {
            out.push_back({{"type", "image_url"}, {"image_url", {{"url", image->image}}}});
        } else if (const auto* call = std::get_if<ToolCallContent>(&part)) {
            out.push_back({{"type", "tool_call"},
                           {"id", call->id},
                           {"function", {{"name", call->name}, {"arguments", call->arguments}}}});
        } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
            out.push_back({{"type", "tool_result"},
                           {"tool_use_id", result->toolCallId},
                           {"content", result->content}});
        } else {
            throw UnsupportedOperationError(QStringLiteral("Unknown content type: ") +
                                            contentTypeName(contentTypeOf(part)));
        }
    }
    return out;
}

Json BaseProvider::convertToOpenAIFormatWithSystem(const QList<Message>& messages) {
    QStringList systemTexts;
    for (const Message& message : messages) {
        if (message.role != MessageRole::system) continue;
        const std::optional<QString> text = message.text();
        if (text && !text->isEmpty()) systemTexts.append(*text);
    }
    Json out = Json::array();
    const QString system = systemTexts.join(QStringLiteral("\n\n"));
    if (!system.isEmpty()) out.push_back({{"role", "system"}, {"content", system}});
    for (const Message& message : messages) {
        if (message.role == MessageRole::system) continue;
        Json calls = Json::array();
        const ToolResultContent* firstResult = nullptr;
        for (const ContentPart& part : message.content) {
            if (const auto* call = std::get_if<ToolCallContent>(&part)) {
                calls.push_back(
                    {{"id", call->id},
                     {"type", "function"},
                     {"function",
                      {{"name", call->name}, {"arguments", json::dump(call->arguments)}}}});
            } else if (const auto* result = std::get_if<ToolResultContent>(&part)) {
                if (!firstResult) firstResult = result;
            }
        }
        if (message.role == MessageRole::assistant && !calls.empty()) {
            // The text written before the calls goes with them.
            const std::optional<QString> text = message.text();
            out.push_back({{"role", "assistant"},
                           {"content", text ? Json(*text) : Json(nullptr)},
                           {"tool_calls", calls}});
        } else if (message.role == MessageRole::tool && firstResult) {
            out.push_back({{"role", "tool"},
                           {"tool_call_id", firstResult->toolCallId},
                           {"content", firstResult->content}});
        } else {
            out.push_back({{"role", messageRoleName(message.role)},
                           {"content", convertContent(message.content)}});
        }
    }
    return out;
}

}  // namespace velmora
