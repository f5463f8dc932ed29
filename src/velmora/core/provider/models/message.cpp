#include "velmora/core/provider/models/message.h"

#include "framework/core/json/json_fields.h"

namespace velmora {

namespace json = framework::json;

QString messageRoleName(MessageRole role) {
    switch (role) {
        case MessageRole::system:
            return QStringLiteral("system");
        case MessageRole::user:
            return QStringLiteral("user");
        case MessageRole::assistant:
            return QStringLiteral("assistant");
        case MessageRole::tool:
            break;
    }
    return QStringLiteral("tool");
}

QString contentTypeName(ContentType type) {
    switch (type) {
        case ContentType::text:
            return QStringLiteral("text");
        case ContentType::image:
            return QStringLiteral("image");
        case ContentType::audio:
            return QStringLiteral("audio");
        case ContentType::video:
            return QStringLiteral("video");
        case ContentType::pdf:
            return QStringLiteral("pdf");
        case ContentType::toolCall:
            return QStringLiteral("toolCall");
        case ContentType::toolResult:
            return QStringLiteral("toolResult");
        case ContentType::thinking:
            break;
    }
    return QStringLiteral("thinking");
}

Json TextContent::toJson() const { return Json{{"type", contentTypeName(type)}, {"text", text}}; }

Json ImageContent::toJson() const {
    return Json{
        {"type", contentTypeName(type)}, {"image", image}, {"mediaType", json::orNull(mediaType)}};
}

Json ToolCallContent::toJson() const {
    return Json{
        {"type", contentTypeName(type)}, {"id", id}, {"name", name}, {"arguments", arguments}};
}

Json ToolResultContent::toJson() const {
    return Json{{"type", contentTypeName(type)},
                {"toolCallId", toolCallId},
                {"content", content},
                {"isError", json::orNull(isError)}};
}

Json ThinkingContent::toJson() const {
    return Json{{"type", contentTypeName(type)},
                {"text", text},
                {"reasoningType", json::orNull(reasoningType)}};
}

ContentType contentTypeOf(const ContentPart& part) {
    return std::visit([](const auto& p) { return std::decay_t<decltype(p)>::type; }, part);
}

Json contentPartToJson(const ContentPart& part) {
    return std::visit([](const auto& p) { return p.toJson(); }, part);
}

Message Message::text(const QString& text) {
    Message message;
    message.content.append(TextContent{text});
    return message;
}

Message Message::system(const QString& text) {
    Message message;
    message.role = MessageRole::system;
    message.content.append(TextContent{text});
    return message;
}

std::optional<QString> Message::text() const {
    QStringList texts;
    for (const ContentPart& part : content) {
        const auto* t = std::get_if<TextContent>(&part);
        if (t && !t->text.isEmpty()) texts.append(t->text);
    }
    if (texts.isEmpty()) return std::nullopt;
    return texts.join(QLatin1Char('\n'));
}

Json Message::toJson() const {
    Json parts = Json::array();
    for (const ContentPart& part : content) parts.push_back(contentPartToJson(part));
    Json j = Json::object();
    j["role"] = messageRoleName(role);
    j["content"] = std::move(parts);
    j["system"] = json::orNull(isSystem);
    j["providerOptions"] = providerOptions.value_or(Json(nullptr));
    return j;
}

namespace {

constexpr auto kUsageFields = json::fields<ChatCompletionUsage>(
    "ChatCompletionUsage", json::field("promptTokens", &ChatCompletionUsage::promptTokens),
    json::field("completionTokens", &ChatCompletionUsage::completionTokens),
    json::field("totalTokens", &ChatCompletionUsage::totalTokens),
    json::field("promptCacheReadTokens", &ChatCompletionUsage::promptCacheReadTokens),
    json::field("promptCacheWriteTokens", &ChatCompletionUsage::promptCacheWriteTokens));

}  // namespace

Json ChatCompletionUsage::toJson() const { return kUsageFields.encode(*this); }

Json ChatCompletionResponse::toJson() const {
    Json list = Json::array();
    for (const Message& message : messages) list.push_back(message.toJson());
    Json j = Json::object();
    j["id"] = id;
    j["model"] = model;
    j["messages"] = std::move(list);
    j["usage"] = usage.toJson();
    j["thinking"] = json::orNull(thinking);
    j["extra"] = extra.value_or(Json(nullptr));
    return j;
}

}  // namespace velmora
