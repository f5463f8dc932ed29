#include "support/scripted_streams.h"

#include "devserver/dev_server.h"

namespace testing_support {

Json contentChunk(const QString& text) {
    return Json{{"choices", Json::array({Json{{"index", 0}, {"delta", {{"content", text}}}}})}};
}

Json reasoningChunk(const QString& text) {
    return Json{
        {"choices", Json::array({Json{{"index", 0}, {"delta", {{"reasoning_content", text}}}}})}};
}

Json callStartChunk(int index, const QString& id, const QString& name, const QString& arguments) {
    Json call{{"index", index},
              {"id", id},
              {"type", "function"},
              {"function", {{"name", name}, {"arguments", arguments}}}};
    return Json{{"choices", Json::array({Json{{"index", 0},
                                              {"delta", {{"tool_calls", Json::array({call})}}}}})}};
}

Json callArgumentsChunk(int index, const QString& piece) {
    Json call{{"index", index}, {"function", {{"arguments", piece}}}};
    return Json{{"choices", Json::array({Json{{"index", 0},
                                              {"delta", {{"tool_calls", Json::array({call})}}}}})}};
}

Json finishChunk(const QString& reason) {
    return Json{
        {"choices",
         Json::array({Json{{"index", 0}, {"delta", Json::object()}, {"finish_reason", reason}}})}};
}

Json usageChunk(int prompt, int completion) {
    return Json{{"choices", Json::array()},
                {"usage", {{"prompt_tokens", prompt}, {"completion_tokens", completion}}}};
}

void scriptStream(devserver::DevServer& server, const QString& vendor, const QList<Json>& chunks,
                  devserver::BodyEnd end, int intervalMs) {
    QList<QByteArray> payloads;
    for (const Json& chunk : chunks) payloads.append(QByteArray::fromStdString(chunk.dump()));
    devserver::LlmReply reply =
        devserver::LlmReply::events(payloads, end == devserver::BodyEnd::complete, intervalMs);
    reply.end = end;
    scriptReply(server, vendor, std::move(reply));
}

void scriptReply(devserver::DevServer& server, const QString& vendor, devserver::LlmReply reply) {
    server.llm().script(QStringLiteral("/llm/") + vendor, std::move(reply));
}

namespace streams {

QList<Json> reasoningThenContent() {
    return {
        reasoningChunk(QStringLiteral("先回顾随访指南，")),
        reasoningChunk(QStringLiteral("再结合患者情况。")), contentChunk(QStringLiteral("结论：")),
        contentChunk(QStringLiteral("**两周一次**随访。")), finishChunk(QStringLiteral("stop"))};
}

QList<Json> parallelToolCallsSplitMidJson() {
    return {contentChunk(QStringLiteral("我同时读取两个文件。")),
            callStartChunk(0, QStringLiteral("call_a"), QStringLiteral("read_file"),
                           QStringLiteral(R"({"filePath":"work)")),
            callStartChunk(1, QStringLiteral("call_b"), QStringLiteral("read_file"),
                           QStringLiteral(R"({"fileP)")),
            callArgumentsChunk(0, QStringLiteral(R"(space://a.md"})")),
            callArgumentsChunk(1, QStringLiteral(R"(ath":"workspace://b.md"})")),
            finishChunk(QStringLiteral("tool_calls"))};
}

QList<Json> todoWriteDrafts() {
    const Json operations = Json::array({Json{{"action", "add"}, {"content", "复查血压"}},
                                         Json{{"action", "add"}, {"content", "预约随访"}}});
    const QString arguments = QString::fromStdString(Json{{"operations", operations}}.dump());
    return {contentChunk(QStringLiteral("我把后续事项记下来。")),
            callStartChunk(0, QStringLiteral("call_todo"), QStringLiteral("todowrite"),
                           arguments.left(20)),
            callArgumentsChunk(0, arguments.mid(20)), finishChunk(QStringLiteral("tool_calls"))};
}

QList<Json> closingAnswer(const QString& text) {
    return {contentChunk(text), finishChunk(QStringLiteral("stop"))};
}

QList<Json> citedAnswerWithEnvelope() {
    const QString envelope = QString::fromStdString(
        Json{{"blocks",
              Json::array({Json{{"type", "text"}, {"content", "心率偏高，建议复查。"}},
                           Json{{"type", "table"},
                                {"title", "指标"},
                                {"columns", Json::array({"指标", "数值"})},
                                {"rows", Json::array({Json{{"指标", "心率"}, {"数值", "96"}}})}}})}}
            .dump());
    const QString text = QStringLiteral(
                             "心率偏高[^1]，睡眠不足[^2]。\n\n"
                             "## 数据来源\n"
                             "[^1]: `workspace://hr.csv` | L2-3 | 心率记录\n"
                             "[^2]: `workspace://sleep.md` | L1 | 睡眠日志\n\n"
                             "```json\n") +
                         envelope + QStringLiteral("\n```\n");
    QList<Json> chunks;
    for (qsizetype at = 0; at < text.size(); at += 24)
        chunks.append(contentChunk(text.mid(at, 24)));
    chunks.append(finishChunk(QStringLiteral("stop")));
    return chunks;
}

QList<Json> answerWithUsage() {
    return {contentChunk(QStringLiteral("统计完成。")), finishChunk(QStringLiteral("stop")),
            usageChunk(1200, 80)};
}

devserver::LlmReply errorStatus(int status) {
    const Json body{{"error",
                     {{"message", "upstream error " + std::to_string(status)},
                      {"type", "server_error"},
                      {"code", status}}}};
    return devserver::LlmReply::body(status, QByteArray::fromStdString(body.dump()));
}

devserver::LlmReply longTrickle(int pieces, int intervalMs) {
    QList<QByteArray> payloads;
    for (int i = 1; i <= pieces; ++i)
        payloads.append(
            QByteArray::fromStdString(contentChunk(QStringLiteral("第%1段。").arg(i)).dump()));
    devserver::LlmReply reply = devserver::LlmReply::events(payloads, false, intervalMs);
    reply.end = devserver::BodyEnd::hang;
    return reply;
}

}  // namespace streams

}  // namespace testing_support
