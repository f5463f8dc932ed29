#include "velmora/widgets/chat_panel/chat_panel_detail.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "velmora/records/chat_message.h"

namespace velmora {

namespace {

bool metadataIs(const ChatMessage& message, const char* key, const char* text) {
    if (!message.metadata || !message.metadata->is_object()) return false;
    const auto it = message.metadata->find(key);
    return it != message.metadata->end() && it->is_string() &&
           it->get_ref<const std::string&>() == text;
}

// A todo tool's JSON output names its item count. Other tools' outputs can be large and every
// frame asks again, so eight characters at a time are tested for the word's underscore, and only
// where one stands with the word's quotes around it is the word compared whole.
bool mentionsItemCount(QStringView text) {
    static constexpr QStringView word = u"\"item_count\"";
    constexpr qsizetype underscore = 5;
    const char16_t* units = text.utf16();
    const auto matchesAt = [&](qsizetype start) {
        return QStringView(units + start, word.size()) == word;
    };
    const qsizetype last = text.size() - word.size();
    qsizetype start = 0;
#if defined(__SSE2__)
    // Four blocks of eight per step; most steps of ordinary text hold no underscore.
    const __m128i wanted = _mm_set1_epi16(u'_');
    const __m128i quote = _mm_set1_epi16(u'"');
    const auto loadAt = [&](qsizetype at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
    };
    const auto hitsAt = [&](qsizetype at) {
        return _mm_cmpeq_epi16(loadAt(at + underscore), wanted);
    };
    for (; start + 32 <= last + 1; start += 32) {
        const __m128i a = hitsAt(start), b = hitsAt(start + 8), c = hitsAt(start + 16),
                      d = hitsAt(start + 24);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) == 0) continue;
        // Some underscore: test the quotes around each block's underscores too, without a
        // branch per underscore, since snake-case keys put many in a row.
        for (qsizetype at = start; at < start + 32; at += 8) {
            const __m128i candidates =
                _mm_and_si128(_mm_and_si128(hitsAt(at), _mm_cmpeq_epi16(loadAt(at), quote)),
                              _mm_cmpeq_epi16(loadAt(at + word.size() - 1), quote));
            // Each character sets two mask bits.
            for (int mask = _mm_movemask_epi8(candidates); mask != 0;) {
                const int lane = __builtin_ctz(unsigned(mask)) / 2;
                if (matchesAt(at + lane)) return true;
                mask &= ~(3 << (2 * lane));
            }
        }
    }
#endif
    for (; start <= last; ++start) {
        if (units[start + underscore] == u'_' && matchesAt(start)) return true;
    }
    return false;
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
           (startsWithJsonObject(c) && mentionsItemCount(c));
}

QList<ChatListItem> _groupToolMessages(const QList<const ChatMessage*>& renderable) {
    QList<ChatListItem> items;
    // Where the card goes: after the latest run that used the todo tools, so the answer the user
    // reads last shows the list it changed.
    qsizetype todoAt = -1;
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
        if (runHasTodo) todoAt = items.size();
    }
    if (todoAt >= 0) items.insert(todoAt, TodoGroup{});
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
