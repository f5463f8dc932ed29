#include "velmora/widgets/chat_panel/chat_message_tools.h"

#include "velmora/records/chat_message.h"

namespace velmora {

namespace {

using framework::Json;

// True when the text holds a character that is not white space (its trimmed form is not empty).
bool hasVisibleText(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace()) return true;
    }
    return false;
}

const Json* metadataValue(const ChatMessage& message, const char* key) {
    if (!message.metadata || !message.metadata->is_object()) return nullptr;
    const auto it = message.metadata->find(key);
    return it == message.metadata->end() ? nullptr : &*it;
}

bool hasMetadata(const ChatMessage& message) {
    return message.metadata && message.metadata->is_object();
}

bool isList(const Json* value) { return value && value->is_array(); }

bool passesHiddenTest(const ChatMessage& message) {
    const Json* hidden = metadataValue(message, "hiddenFromChat");
    if (!hidden || *hidden != true) return true;
    if (message.role != u"user") return false;
    const Json* display = metadataValue(message, "displayContent");
    return display && display->is_string() &&
           hasVisibleText(framework::json::utf8Text(display->get_ref<const std::string&>()));
}

}  // namespace

bool isRenderableChatMessage(const ChatMessage& message) {
    if (!passesHiddenTest(message)) return false;
    const bool hasText = hasVisibleText(message.content);
    const bool active = message.isStreaming || message.isThinking;
    const bool hasParts = message.parts && !message.parts->isEmpty();
    const QString& role = message.role;
    if (role == u"system") return false;
    if (role == u"assistant") {
        // A call's own row is the timeline; the text written before it stays in the chat.
        if (message.toolCalls && !message.toolCalls->isEmpty()) return hasText;
        if (active || hasText || message.hasReasoning() || hasParts) return true;
        for (const char* key : {"structuredOutput", "scenarioUi", "ui"}) {
            const Json* value = metadataValue(message, key);
            if (value && !value->is_null()) return true;
        }
        return false;
    }
    if (role == u"tool") return hasText || hasParts;
    if (role == u"user") {
        if (active || hasText || hasParts) return true;
        if (!hasMetadata(message)) return false;
        const Json* careInput = metadataValue(message, "careMurnInput");
        if (careInput && careInput->is_object()) {
            const auto attachments = careInput->find("attachments");
            if (attachments != careInput->end() && attachments->is_array()) return true;
        }
        return isList(metadataValue(message, "attachments"));
    }
    return hasText || message.hasReasoning() || hasParts || active;
}

}  // namespace velmora
