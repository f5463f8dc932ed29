#include <gtest/gtest.h>

#include "velmora/records/chat_message.h"
#include "velmora/records/sent_tools_record.h"
#include "velmora/records/tool_call_record.h"

namespace {

using framework::Json;
using velmora::ChatMessage;

ChatMessage assistantMessage() {
    ChatMessage m;
    m.id = QStringLiteral("1700000000000_3");
    m.role = QStringLiteral("assistant");
    m.content = QStringLiteral("draft");
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 250));
    m.isStreaming = true;
    m.toolCallId = QStringLiteral("call_1");
    m.metadata = Json{{"toolName", "read_file"}};
    m.parts = QList<Json>{Json{{"type", "text"}, {"text", "kept"}}};
    m.reasoningContent = QStringLiteral("thinking");
    m.toolCalls = QList<Json>{Json{{"id", "c1"}, {"type", "function"}}};
    return m;
}

TEST(ChatMessageTest, CopyWithReplacesContentAndKeepsWhatIsNotGiven) {
    const ChatMessage m = assistantMessage();
    const ChatMessage copy = m.copyWith(QStringLiteral("final"));
    EXPECT_EQ(copy.content, QStringLiteral("final"));
    ChatMessage expected = m;
    expected.content = QStringLiteral("final");
    EXPECT_EQ(copy, expected);
}

TEST(ChatMessageTest, CopyWithReplacesTheGivenFieldsOnly) {
    const ChatMessage m = assistantMessage();
    const ChatMessage copy = m.copyWith(QString(), {.isStreaming = false,
                                                    .metadata = Json{{"uiOnly", true}},
                                                    .toolCalls = QList<Json>{},
                                                    .reasoningContent = QString(),
                                                    .isThinking = true});
    EXPECT_FALSE(copy.isStreaming);
    EXPECT_EQ(copy.metadata, Json({{"uiOnly", true}}));
    ASSERT_TRUE(copy.toolCalls.has_value());
    EXPECT_TRUE(copy.toolCalls->isEmpty());
    EXPECT_EQ(copy.reasoningContent, QString());
    EXPECT_TRUE(copy.isThinking);
    // Identity and the carried-over fields never change.
    EXPECT_EQ(copy.id, m.id);
    EXPECT_EQ(copy.role, m.role);
    EXPECT_EQ(copy.timestamp, m.timestamp);
    EXPECT_EQ(copy.toolCallId, m.toolCallId);
    EXPECT_EQ(copy.parts, m.parts);
}

TEST(ChatMessageTest, PartsSurviveRepeatedCopies) {
    ChatMessage m = assistantMessage();
    for (int i = 0; i < 3; ++i) m = m.copyWith(QString::number(i), {.isStreaming = false});
    EXPECT_EQ(m.parts, assistantMessage().parts);
}

TEST(ChatMessageTest, HasReasoningOnlyForNonEmptyText) {
    ChatMessage m = assistantMessage();
    EXPECT_TRUE(m.hasReasoning());
    m.reasoningContent = QString();
    EXPECT_FALSE(m.hasReasoning());
    m.reasoningContent.reset();
    EXPECT_FALSE(m.hasReasoning());
}

TEST(ToolCallRecordTest, JsonHasEveryKeyInOrderWithNulls) {
    velmora::ToolCallRecord r;
    r.id = QStringLiteral("call_9");
    r.input = Json{{"raw_arguments", "{oops"}};
    r.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 250));
    const Json j = r.toJson();
    EXPECT_EQ(j.dump(), R"({"id":"call_9","toolName":"unknown","input":{"raw_arguments":"{oops"},)"
                        R"("output":null,"error":null,"timestamp":"2026-03-01T09:15:02.250",)"
                        R"("isSuccess":false,"messageId":null})");
}

TEST(ToolCallRecordTest, TextFormCutsTheOutputAtFiftyCharacters) {
    velmora::ToolCallRecord r;
    r.id = QStringLiteral("c1");
    r.toolName = QStringLiteral("grep");
    r.input = Json{{"pattern", "x"}, {"paths", {"a", "b"}}};
    r.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2, 250));
    r.isSuccess = true;
    r.output = QStringLiteral("short");
    EXPECT_EQ(
        r.toString(),
        QStringLiteral("ToolCallRecord(id: c1, toolName: grep, input: {pattern: x, paths: [a, "
                       "b]}, output: short..., error: null, timestamp: 2026-03-01 "
                       "09:15:02.250, isSuccess: true)"));
    r.output = QString(60, QLatin1Char('o'));
    EXPECT_TRUE(r.toString().contains(QString(50, QLatin1Char('o')) + QStringLiteral("...,")));
    EXPECT_FALSE(r.toString().contains(QString(51, QLatin1Char('o'))));
}

TEST(SentToolsRecordTest, JsonNamesTheToolsAndTheirCount) {
    velmora::SentToolsRecord r{QStringLiteral("1700000000000_4"),
                               {QStringLiteral("read_file"), QStringLiteral("grep")},
                               2,
                               QDateTime(QDate(2026, 3, 1), QTime(9, 15, 2))};
    EXPECT_EQ(r.toJson().dump(),
              R"({"id":"1700000000000_4","toolNames":["read_file","grep"],"totalTools":2,)"
              R"("timestamp":"2026-03-01T09:15:02.000"})");
}

}  // namespace
