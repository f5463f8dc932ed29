#include "devserver/llm_long_answer_turn.h"

#include <gtest/gtest.h>

namespace {

using devserver::LlmReply;
using devserver::LlmStandIn;
using framework::Json;

Json offeredTool(const char* name) {
    return Json{{"type", "function"}, {"function", {{"name", name}}}};
}

Json askedInStream(const Json& lastContent, const char* lastRole = "user") {
    return Json{{"stream", true},
                {"tools", Json::array({offeredTool("glob"), offeredTool("todowrite")})},
                {"messages", Json::array({Json{{"role", "system"}, {"content", "你是助理"}},
                                          Json{{"role", lastRole}, {"content", lastContent}}})}};
}

devserver::DevRequest postToLlm(const Json& body) {
    devserver::DevRequest request;
    request.path = QStringLiteral("/v1/chat/completions");
    request.method = "POST";
    request.body = body;
    request.rawBody = QByteArray::fromStdString(body.dump());
    request.headers = {{"Authorization", "Bearer dev-key"}};
    return request;
}

// The content pieces of a streamed reply, in order.
QStringList contentPieces(const LlmReply& reply) {
    QStringList pieces;
    for (const auto& segment : reply.segments) {
        const auto chunk = framework::json::tryParse(segment.bytes.mid(6).trimmed());
        if (!chunk || !chunk->contains("choices")) continue;
        const Json delta = (*chunk)["choices"][0]["delta"];
        if (delta.contains("content")) pieces.append(delta["content"].get<QString>());
    }
    return pieces;
}

TEST(LlmLongAnswerTurnTest, ALongMarkdownAnswerStreamsInSmallPiecesOverSeconds) {
    LlmStandIn llm(QStringLiteral("dev-key"));
    const LlmReply reply = llm.answer(postToLlm(askedInStream("请给一个长回答，讲讲心率变异性")));
    const QStringList pieces = contentPieces(reply);
    const QString text = pieces.join(QString());
    EXPECT_GT(text.toUtf8().size(), 4096);
    for (const char* mark : {"# ", "\n## ", "\n### ", "\n```python\n", "\n```\n", "| --- |", "\\[ ",
                             " \\]", "\\(", "\\)", "\n> ", "\n- ", "\n1. "}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(mark))) << mark;
    }
    EXPECT_EQ(text.count(QStringLiteral("```")) % 2, 0);
    EXPECT_GT(pieces.size(), 200);
    int longest = 0;
    for (const QString& piece : pieces) longest = std::max<int>(longest, piece.size());
    EXPECT_LE(longest, 8);

    int totalMs = 0;
    for (const auto& segment : reply.segments) {
        EXPECT_GT(segment.delayMs, 0);
        totalMs += segment.delayMs;
    }
    EXPECT_GE(totalMs, 3000);
    EXPECT_LE(totalMs, 30000);

    QByteArray body;
    for (const auto& segment : reply.segments) body += segment.bytes;
    EXPECT_TRUE(body.contains(R"("finish_reason":"stop")"));
    EXPECT_FALSE(body.contains("tool_calls"));
    EXPECT_TRUE(body.endsWith("data: [DONE]\n\n"));
}

TEST(LlmLongAnswerTurnTest, OnlyAStreamedUserQuestionThatAsksForItGetsIt) {
    const Json parts = Json::array(
        {Json{{"type", "text"}, {"text", "来一个"}}, Json{{"type", "text"}, {"text", "长回答"}}});
    Json unstreamed = askedInStream("长回答");
    unstreamed["stream"] = false;
    const struct {
        const char* name;
        Json body;
        bool longAnswer;
    } cases[] = {
        {"plain text", askedInStream("长回答"), true},
        {"text parts", askedInStream(parts), true},
        {"another question", askedInStream("你好"), false},
        {"a tool result", askedInStream("长回答", "tool"), false},
        {"not streamed", unstreamed, false},
        {"no messages", Json{{"stream", true}}, false},
        {"not an object", Json("长回答"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(devserver::longAnswerTurn(c.body).has_value(), c.longAnswer);
    }
}

}  // namespace
