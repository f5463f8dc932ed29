#include "velmora/widgets/chat_panel_detail.h"

#include "velmora/stores/chat_message.h"

namespace velmora {

namespace {

bool metadataIs(const ChatMessage& message, const char* key, const char* text) {
    if (!message.metadata || !message.metadata->is_object()) return false;
    const auto it = message.metadata->find(key);
    return it != message.metadata->end() && it->is_string() &&
           it->get_ref<const std::string&>() == text;
}

bool startsWithJsonObject(const QString& text) {
    for (const QChar c : text) {
        if (!c.isSpace()) return c == u'{';
    }
    return false;
}

}  // namespace

bool _isTodoToolMsg(const ChatMessage& message) {
    if (metadataIs(message, "kind", "todo") || metadataIs(message, "tool", "todowrite") ||
        metadataIs(message, "tool", "todoread")) {
        return true;
    }
    const QString& c = message.content;
    return c == QLatin1StringView("No todo items.") || c.startsWith(u"Todo List (") ||
           c.startsWith(u"Added todo item:") || c.startsWith(u"Updated todo item:") ||
           c.startsWith(u"Deleted todo item:") ||
           (c.startsWith(u"Cleared ") && c.contains(QLatin1StringView("todo item"))) ||
           (startsWithJsonObject(c) && c.contains(QLatin1StringView("\"item_count\"")));
}

QList<ChatListItem> _groupToolMessages(const QList<const ChatMessage*>& renderable) {
    QList<ChatListItem> items;
    bool todoPlaced = false;
    for (qsizetype i = 0; i < renderable.size();) {
        if (renderable[i]->role != u"tool") {
            items.append(SingleMessage{renderable[i]->id});
            ++i;
            continue;
        }
        ToolGroup group;
        bool runHasTodo = false;
        for (; i < renderable.size() && renderable[i]->role == u"tool"; ++i) {
            if (_isTodoToolMsg(*renderable[i])) {
                runHasTodo = true;
            } else {
                group.messageIds.append(renderable[i]->id);
            }
        }
        if (!group.messageIds.isEmpty()) items.append(std::move(group));
        if (runHasTodo && !todoPlaced) {
            items.append(TodoGroup{});
            todoPlaced = true;
        }
    }
    return items;
}

QList<ChatListItem> _groupToolMessages(const QList<ChatMessage>& renderable) {
    QList<const ChatMessage*> rows;
    rows.reserve(renderable.size());
    for (const ChatMessage& message : renderable) rows.append(&message);
    return _groupToolMessages(rows);
}

QColor _parseAgentColor(const std::optional<QString>& text) {
    const QColor blue(0xFF2196F3);
    if (!text || text->isEmpty()) return blue;
    QString digits = *text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const qulonglong value = (QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    if (!ok) return blue;
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

}  // namespace velmora
