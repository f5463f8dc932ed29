#include "velmora/core/compact/message_compressor.h"

#include <gtest/gtest.h>

#include "velmora/core/compact/token_counter.h"

namespace {

using velmora::MessageCompressor;
using velmora::SessionMessage;
using velmora::TokenCounter;

SessionMessage at(const QString& role, const QString& content, int second) {
    SessionMessage m;
    m.id = QString::number(second);
    m.role = role;
    m.content = content;
    m.timestamp = QDateTime(QDate(2026, 3, 1), QTime(9, 0)).addSecs(second);
    return m;
}

TEST(TokenCounterTest, CountsNormalisedCharactersPerQuarterPlusRoleAndOverhead) {
    // "a  b\n\nc" becomes "a b c": 5 characters, 2 tokens; "user" 1; 10 per message.
    EXPECT_EQ(TokenCounter::countMessage(QStringLiteral("user"), QStringLiteral("a  b\n\nc")), 13);
    EXPECT_EQ(TokenCounter::countMessage(QStringLiteral("assistant"), QString()), 13);
    EXPECT_EQ(
        TokenCounter::countMessage(QStringLiteral("system"), QStringLiteral("\u3000 x \u00a0")),
        13);
    EXPECT_EQ(TokenCounter::countSessionMessages({at("tool", "abcd", 0), at("user", "abcde", 1)}),
              12 + 13);
}

TEST(MessageCompressorTest, SummaryListsStatisticsFirstFiveQuestionsToolsAndTheTimeRange) {
    QList<SessionMessage> history;
    for (int i = 1; i <= 7; ++i) {
        history.append(at("user", QStringLiteral("Question %1?\nmore").arg(i), i * 10));
        history.append(at("assistant",
                          i <= 3 ? QStringLiteral("Using tool: grep now")
                                 : QStringLiteral("Using tool: read_file"),
                          i * 10 + 1));
    }
    history.append(at("user", QString(99, QLatin1Char('x')) + QLatin1Char('?'), 100));  // too long
    history.append(at("system", QStringLiteral("note"), 200));
    history.append(at("tool", QStringLiteral("out"), 7510));

    const auto compressed = MessageCompressor::compressSessionMessages(history);
    ASSERT_EQ(compressed.size(), 1);
    EXPECT_EQ(compressed[0].role, QStringLiteral("system"));
    EXPECT_TRUE(compressed[0].id.startsWith(QStringLiteral("summary_")));
    EXPECT_EQ(compressed[0].content,
              QStringLiteral("--- Conversation Summary ---\n"
                             "This conversation has been compressed to save tokens.\n\n"
                             "Message Statistics:\n"
                             "  User messages: 8\n  Assistant messages: 7\n  System messages: 1\n"
                             "  Total: 17 messages\n\n"
                             "Key Topics Discussed:\n"
                             "  - Question 1? more\n  - Question 2? more\n  - Question 3? more\n"
                             "  - Question 4? more\n  - Question 5? more\n\n"
                             "Tools Used:\n  - grep\n  - read_file\n\n"
                             "Time Range:\n  From: 2026-03-01T09:00:10.000\n"
                             "  To: 2026-03-01T11:05:10.000\n  Duration: 2h 5m\n"));
    EXPECT_TRUE(MessageCompressor::compressSessionMessages({}).isEmpty());
}

TEST(MessageCompressorTest, DurationsWriteTheRemainders) {
    using std::chrono::seconds;
    EXPECT_EQ(MessageCompressor::_formatDuration(seconds(2 * 3600 + 5 * 60)),
              QStringLiteral("2h 5m"));
    EXPECT_EQ(MessageCompressor::_formatDuration(seconds(90)), QStringLiteral("1m 30s"));
    EXPECT_EQ(MessageCompressor::_formatDuration(seconds(59)), QStringLiteral("59s"));
    EXPECT_EQ(MessageCompressor::_formatDuration(seconds(3600)), QStringLiteral("1h 0m"));
}

}  // namespace
