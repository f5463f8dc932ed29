#pragma once

#include <QList>
#include <QString>

#include "devserver/chat_stream_writer.h"
#include "devserver/llm_stand_in.h"
#include "framework/core/json/json.h"

namespace devserver {
class DevServer;
}

namespace testing_support {

using framework::Json;

// Streamed chunks of a scripted OpenAI-style answer.
Json contentChunk(const QString& text);
Json reasoningChunk(const QString& text);
// The first fragment of a call (index, id and name) and its later argument pieces.
Json callStartChunk(int index, const QString& id, const QString& name,
                    const QString& arguments = QString());
Json callArgumentsChunk(int index, const QString& piece);
Json finishChunk(const QString& reason);
Json usageChunk(int prompt, int completion);
// Queues a streamed reply of `chunks` for the vendor's next request, ended as `end`, each chunk
// after `intervalMs`.
void scriptStream(devserver::DevServer& server, const QString& vendor, const QList<Json>& chunks,
                  devserver::BodyEnd end = devserver::BodyEnd::complete, int intervalMs = 0);
void scriptReply(devserver::DevServer& server, const QString& vendor, devserver::LlmReply reply);

// Named streams of whole turns, for the chat views' tests.
namespace streams {

// Reasoning in two pieces, then the content "结论：**两周一次**随访。".
QList<Json> reasoningThenContent();
// Two read_file calls ("call_a" on workspace://a.md, "call_b" on workspace://b.md) whose
// argument texts are both cut in the middle of their JSON and interleaved.
QList<Json> parallelToolCallsSplitMidJson();
// One todowrite call adding the drafts "复查血压" and "预约随访".
QList<Json> todoWriteDrafts();
inline const QList<QString> kTodoDrafts = {QStringLiteral("复查血压"), QStringLiteral("预约随访")};
// A short closing answer after a tool round.
QList<Json> closingAnswer(const QString& text = QStringLiteral("已完成。"));
// Markdown citing two sources ("## 数据来源", markers [^1] and [^2]) followed by a fenced JSON
// output envelope of a text block and a table block, streamed in pieces.
QList<Json> citedAnswerWithEnvelope();
// A short answer followed by a usage chunk of 1200 prompt and 80 completion tokens.
QList<Json> answerWithUsage();
// The provider's answer with HTTP `status` and an OpenAI-style error body.
devserver::LlmReply errorStatus(int status);
// `pieces` small content chunks, each after `intervalMs`, left open at the end so a stop is what
// ends it: "第1段。第2段。…".
devserver::LlmReply longTrickle(int pieces = 400, int intervalMs = 25);

}  // namespace streams

}  // namespace testing_support
