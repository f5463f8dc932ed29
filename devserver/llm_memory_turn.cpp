#include "devserver/llm_memory_turn.h"

#include <QStringList>

#include "devserver/llm_turn_chunks.h"

namespace devserver {

namespace {

constexpr qsizetype kMemoryActivities = 10;

// The first text line under each "### HH:mm · type" heading of the prompt's activity list.
QStringList activityLines(const QString& prompt) {
    const qsizetype start = prompt.indexOf(QStringLiteral("# 近期工作活动"));
    const QStringList lines = prompt.mid(start).split(u'\n');
    QStringList found;
    bool underHeading = false;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("# 任务要求"))) break;
        if (line.startsWith(QStringLiteral("### "))) {
            underHeading = true;
        } else if (underHeading && !line.trimmed().isEmpty()) {
            found.append(line.trimmed());
            underHeading = false;
            if (found.size() == kMemoryActivities) break;
        }
    }
    return found;
}

}  // namespace

std::optional<LlmReply> memoryUpdateTurn(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    const QString prompt = turnLastUserText(body.value("messages", Json()));
    if (!prompt.contains(QStringLiteral("MEMORY.md")) ||
        !prompt.contains(QStringLiteral("# 近期工作活动")))
        return std::nullopt;
    QString memory = QStringLiteral("# 工作记忆\n\n## 重点事项\n");
    const QStringList lines = activityLines(prompt);
    for (const QString& line : lines) memory += QStringLiteral("- 近日：") + line + u'\n';
    if (lines.isEmpty()) memory += QStringLiteral("- 近日：暂无新的工作活动\n");
    memory += QStringLiteral("\n## 待跟进\n- 下次对话时回顾上述事项的进展\n");
    if (body.value("stream", false) == true) {
        QList<QByteArray> events = turnTextChunks(memory, 24);
        events.append(turnChunk(Json::object(), "stop"));
        return LlmReply::events(events);
    }
    const Json whole{
        {"id", "chat_dev"},
        {"model", "stand-in"},
        {"choices",
         Json::array(
             {Json{{"message", {{"role", "assistant"}, {"content", memory.toStdString()}}}}})}};
    return LlmReply::body(200, QByteArray::fromStdString(whole.dump()));
}

}  // namespace devserver
