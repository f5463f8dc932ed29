#include "velmora/core/provider/transform/message_transformer.h"

#include <QRegularExpression>

namespace velmora {

namespace {

bool isBlankText(const ContentPart& part) {
    const auto* text = std::get_if<TextContent>(&part);
    return text && text->text.trimmed().isEmpty();
}

QString mistralId(const QString& id) {
    static const QRegularExpression notAlphanumeric(QStringLiteral("[^a-zA-Z0-9]"));
    QString cleaned = QString(id).remove(notAlphanumeric).left(9);
    return cleaned.leftJustified(9, QLatin1Char('0'));
}

}  // namespace

QList<Message> MessageTransformer::transform(const QList<Message>& messages, const Model& model) {
    QList<Message> shaped = _filterUnsupportedModalities(messages, model);
    shaped = _normalizeForProvider(std::move(shaped), model);
    if (model.providerID == QLatin1String("anthropic") ||
        model.id.contains(QLatin1String("claude"))) {
        shaped = _enableCaching(std::move(shaped));
    }
    return _removeEmptyContent(shaped);
}

QList<Message> MessageTransformer::_filterUnsupportedModalities(QList<Message> messages,
                                                                const Model& model) {
    for (Message& message : messages) {
        if (message.role != MessageRole::user) continue;
        for (ContentPart& part : message.content) {
            if (std::holds_alternative<ImageContent>(part) && !model.capabilities.input.image) {
                part =
                    TextContent{QStringLiteral("ERROR: This model does not support image input.")};
            } else if (contentTypeOf(part) == ContentType::video &&
                       !model.capabilities.input.video) {
                part =
                    TextContent{QStringLiteral("ERROR: This model does not support video input.")};
            }
        }
    }
    return messages;
}

QList<Message> MessageTransformer::_normalizeForProvider(QList<Message> messages,
                                                         const Model& model) {
    if (model.providerID == QLatin1String("anthropic")) {
        for (Message& message : messages) message.content.removeIf(isBlankText);
        return messages;
    }
    if (model.providerID == QLatin1String("mistral") ||
        model.id.contains(QLatin1String("mistral"))) {
        return _normalizeMistralToolCalls(messages);
    }
    return messages;
}

QList<Message> MessageTransformer::_normalizeMistralToolCalls(const QList<Message>& messages) {
    QList<Message> out;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        Message message = messages[i];
        for (ContentPart& part : message.content) {
            if (auto* call = std::get_if<ToolCallContent>(&part)) {
                call->id = mistralId(call->id);
            } else if (auto* result = std::get_if<ToolResultContent>(&part)) {
                result->toolCallId = mistralId(result->toolCallId);
            }
        }
        const bool toolBeforeUser = message.role == MessageRole::tool && i + 1 < messages.size() &&
                                    messages[i + 1].role == MessageRole::user;
        out.append(std::move(message));
        if (toolBeforeUser) {
            Message done;
            done.role = MessageRole::assistant;
            done.content.append(TextContent{QStringLiteral("Done.")});
            out.append(std::move(done));
        }
    }
    return out;
}

QList<Message> MessageTransformer::_enableCaching(QList<Message> messages) {
    QList<Message> selected;
    QList<Message> others;
    for (const Message& message : messages) {
        if (message.role == MessageRole::system) {
            if (selected.size() < 2) selected.append(message);
        } else {
            others.append(message);
        }
    }
    for (qsizetype i = std::max<qsizetype>(0, others.size() - 2); i < others.size(); ++i) {
        selected.append(others[i]);
    }
    for (Message& message : messages) {
        if (!selected.contains(message)) continue;
        Json options = message.providerOptions.value_or(Json::object());
        if (!options.is_object()) options = Json::object();
        options["cache_control"] = Json{{"type", "ephemeral"}};
        message.providerOptions = std::move(options);
    }
    return messages;
}

QList<Message> MessageTransformer::_removeEmptyContent(const QList<Message>& messages) {
    QList<Message> out;
    for (Message message : messages) {
        message.content.removeIf(isBlankText);
        if (!message.content.isEmpty()) out.append(std::move(message));
    }
    return out;
}

}  // namespace velmora
