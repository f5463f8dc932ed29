#include "devserver/llm_turn_chunks.h"

namespace devserver {

QByteArray turnChunk(const Json& delta, const Json& finish) {
    Json choice{{"index", 0}, {"delta", delta}};
    if (!finish.is_null()) choice["finish_reason"] = finish;
    return QByteArray::fromStdString(Json{{"choices", Json::array({choice})}}.dump());
}

QByteArray turnCallChunk(int index, const QString& id, const QString& name, const Json& arguments) {
    const Json call{{"index", index},
                    {"id", id.toStdString()},
                    {"type", "function"},
                    {"function", {{"name", name.toStdString()}, {"arguments", arguments.dump()}}}};
    return turnChunk(Json{{"tool_calls", Json::array({call})}});
}

QList<QByteArray> turnTextChunks(const QString& text, int size) {
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + size);
        if (end < text.size() && text.at(end).isLowSurrogate()) ++end;
        chunks.append(turnChunk(Json{{"content", text.mid(at, end - at).toStdString()}}));
        at = end;
    }
    return chunks;
}

QString turnLastUserText(const Json& messages) {
    if (!messages.is_array() || messages.empty() || !messages.back().is_object()) return {};
    const Json& last = messages.back();
    if (last.value("role", Json()) != "user") return {};
    const Json content = last.value("content", Json());
    if (content.is_string()) return QString::fromStdString(content.get<std::string>());
    QString text;
    if (!content.is_array()) return text;
    for (const Json& part : content) {
        if (!part.is_object()) continue;
        const Json piece = part.value("text", Json());
        if (piece.is_string()) text += QString::fromStdString(piece.get<std::string>());
    }
    return text;
}

}  // namespace devserver
