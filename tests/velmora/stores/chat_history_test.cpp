#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "framework/platform/service_locator.h"
#include "support/run_task.h"
#include "velmora/core/provider/providers/base_provider.h"
#include "velmora/stores/agent_execution_store.h"
#include "velmora/stores/attachment_reader.h"
#include "velmora/stores/chat_store.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::AttachmentReader;
using velmora::ChatMessage;
using velmora::ChatStore;
using velmora::Message;
using velmora::MessageRole;

ChatMessage historyMessage(const QString& id, const QString& role, const QString& content,
                           std::optional<Json> metadata = std::nullopt) {
    ChatMessage m;
    m.id = id;
    m.role = role;
    m.content = content;
    m.metadata = std::move(metadata);
    return m;
}

QString partText(const velmora::ContentPart& part) {
    if (const auto* text = std::get_if<velmora::TextContent>(&part)) return text->text;
    return {};
}

class ChatHistoryTest : public ::testing::Test {
protected:
    ChatHistoryTest() { locator.registerSingleton(agents); }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QList<Message> build() { return runTask(store.buildMessageHistory()); }

    QTemporaryDir dir;
    framework::ServiceLocator locator;
    std::shared_ptr<velmora::AgentExecutionStore> agents =
        std::make_shared<velmora::AgentExecutionStore>(locator);
    ChatStore store{locator};
};

TEST_F(ChatHistoryTest, OnlySendableMessagesGoOutAndACompactionSummaryAsUserText) {
    store.pendingRecoveryNote = QStringLiteral("重新调用");
    store.addMessage(historyMessage("s0", "system", "摘要内容", Json{{"compactionSummary", true}}));
    store.addMessage(historyMessage("q", "system", "❓ 问题"));
    store.addMessage(historyMessage("u1", "user", "原文", Json{{"displayContent", "  显示文本 "}}));
    store.addMessage(historyMessage("u2", "user", ""));
    store.addMessage(historyMessage("odd", "narrator", "旁白"));
    store.addMessage(historyMessage("e", "assistant", "出错了", Json{{"uiOnly", true}}));
    store.addMessage(historyMessage("j", "assistant", "已生成结构化结果。",
                                    Json{{"structuredOutput", {{"rawText", " {\"a\":1} "}}}}));
    ChatMessage calling = historyMessage("c", "assistant", "");
    calling.toolCalls = QList<Json>{
        Json{{"id", "bad"}, {"function", {{"name", "glob"}, {"arguments", "[1]"}}}},
        Json{{"id", "good"}, {"function", {{"name", "glob"}, {"arguments", "{\"p\":1}"}}}}};
    store.addMessage(calling);
    ChatMessage result = historyMessage("t", "tool", "结果");
    result.toolCallId = QStringLiteral("good");
    store.addMessage(result);
    ChatMessage streaming = historyMessage("p", "assistant", "半句");
    streaming.isStreaming = true;
    store.addMessage(streaming);

    const QList<Message> history = build();
    ASSERT_EQ(history.size(), 8);
    EXPECT_EQ(history[0].role, MessageRole::system);
    EXPECT_TRUE(history[0].text()->contains(QStringLiteral("<current_time>")));
    EXPECT_EQ(history[1].text(), QStringLiteral("重新调用"));
    EXPECT_EQ(history[2].text(), QStringLiteral("以下是之前对话的压缩摘要：\n\n摘要内容"));
    EXPECT_EQ(history[2].role, MessageRole::user);
    EXPECT_EQ(history[3].text(), QStringLiteral("显示文本"));
    ASSERT_EQ(history[4].content.size(), 1);
    EXPECT_EQ(partText(history[4].content[0]), QString());
    EXPECT_EQ(history[5].text(), QStringLiteral("{\"a\":1}"));
    ASSERT_EQ(history[6].content.size(), 1);
    EXPECT_EQ(std::get<velmora::ToolCallContent>(history[6].content[0]).id, QStringLiteral("good"));
    EXPECT_EQ(std::get<velmora::ToolResultContent>(history[7].content[0]).toolCallId,
              QStringLiteral("good"));
    EXPECT_FALSE(store.pendingRecoveryNote);
    EXPECT_EQ(build().size(), 7);  // the note went once
}

// After a compaction the summary stands in for the calls it replaced: their answers stay in
// the chat for the user, while the request leaves them out, and text written before a call
// goes with it.
TEST_F(ChatHistoryTest, ResultsOfCompactedCallsStayInTheChatButNotInTheRequest) {
    store.addMessage(historyMessage("s0", "system", "摘要", Json{{"compactionSummary", true}}));
    ChatMessage orphan = historyMessage("t-old", "tool", "早先的结果");
    orphan.toolCallId = QStringLiteral("compacted");
    store.addMessage(orphan);
    ChatMessage calling = historyMessage("c", "assistant", "先查一下。");
    calling.toolCalls = QList<Json>{
        Json{{"id", "live"}, {"function", {{"name", "glob"}, {"arguments", "{\"p\":1}"}}}}};
    store.addMessage(calling);
    ChatMessage result = historyMessage("t", "tool", "新结果");
    result.toolCallId = QStringLiteral("live");
    store.addMessage(result);

    const QList<Message> history = build();
    QStringList ids;
    for (const ChatMessage& m : store.messages()) ids.append(m.id);
    EXPECT_EQ(ids, (QStringList{"s0", "t-old", "c", "t"}));
    // The system prompt, the summary, the call and its answer.
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history[2].role, MessageRole::assistant);
    ASSERT_EQ(history[2].content.size(), 2);
    EXPECT_EQ(partText(history[2].content[0]), QStringLiteral("先查一下。"));
    EXPECT_TRUE(std::holds_alternative<velmora::ToolCallContent>(history[2].content[1]));
    EXPECT_EQ(history[3].role, MessageRole::tool);
    const Json sent = velmora::BaseProvider::convertToOpenAIFormatWithSystem(history);
    EXPECT_EQ(sent[2]["content"], "先查一下。");
    EXPECT_EQ(sent[2]["tool_calls"][0]["id"], "live");
}

TEST_F(ChatHistoryTest, AttachmentsBecomeImagesDocumentsOrNotices) {
    const QString image = file("scan.png", QByteArray("\x89PNG fake", 9));
    const QString exe = file("tool.exe", "MZ");
    const QString doc = file("old.doc", "legacy");
    const QString rtf =
        file("note.rtf", R"({\rtf1\ansi{\fonttbl\f0 Arial;}\f0\fs24 Hello \b World\b0})");
    const Json attachments = Json::array(
        {Json{{"name", "扫描"}, {"localPath", image}},
         Json{{"name", "丢失"}, {"localPath", dir.filePath("gone.pdf")}, {"status", "expired"}},
         Json{{"name", "程序"}, {"localPath", exe}},
         Json{{"name", "旧文档"}, {"localPath", doc}, {"mimeType", "application/msword"}},
         Json{{"name", "备注"}, {"localPath", rtf}}, Json{{"name", "无路径"}}});
    store.addMessage(historyMessage("u", "user", "看附件", Json{{"attachments", attachments}}));
    const QList<Message> history = build();
    const QList<velmora::ContentPart>& parts = history.last().content;
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(partText(parts[0]), QStringLiteral("看附件"));
    const auto& picture = std::get<velmora::ImageContent>(parts[1]);
    EXPECT_EQ(picture.image, QStringLiteral("data:image/png;base64,") +
                                 QString::fromLatin1(QByteArray("\x89PNG fake", 9).toBase64()));
    EXPECT_EQ(picture.mediaType, QStringLiteral("image/png"));
    EXPECT_EQ(partText(parts[2]),
              QStringLiteral("【附件：丢失】附件已过期或被清理，无法读取内容。\n索引路径：") +
                  dir.filePath("gone.pdf") + QStringLiteral("\n状态：expired"));
    EXPECT_EQ(partText(parts[3]),
              QStringLiteral("【附件：程序】类型：application/octet-stream；路径：") + exe +
                  QStringLiteral("。"));
    EXPECT_TRUE(partText(parts[4]).startsWith(
        QStringLiteral("【附件：旧文档】已识别为文档类型（application/msword）")));
    EXPECT_TRUE(partText(parts[5]).endsWith(QStringLiteral("【正文摘录】\nHello World")));
    EXPECT_TRUE(partText(parts[6]).startsWith(QStringLiteral("【附件：无路径】路径缺失")));
}

TEST_F(ChatHistoryTest, PdfTextIsExtractedAndChangedFilesAreReadAgain) {
    const QString pdf = dir.filePath("report.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        painter.drawText(QPointF(200, 400), QStringLiteral("Blood pressure 120/80"));
    }
    const Json entry{{"name", "报告"}, {"localPath", pdf}};
    AttachmentReader reader;
    const QString first = partText(runTask(reader.prepare(entry)));
    EXPECT_TRUE(first.contains(QStringLiteral("Blood pressure 120/80"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("类型：application/octet-stream\n路径：") + pdf));

    const QString notes = file("notes.txt", "first");
    const Json text{{"name", "笔记"}, {"localPath", notes}};
    EXPECT_TRUE(partText(runTask(reader.prepare(text))).endsWith(QStringLiteral("first")));
    file("notes.txt", "second, longer");
    EXPECT_TRUE(partText(runTask(reader.prepare(text))).endsWith(QStringLiteral("second, longer")));
    EXPECT_FALSE(AttachmentReader::extractPdfText("%PDF-1.4 not really"));
}

TEST(AttachmentTextTest, LongDocumentsAreExcerptedInThreePieces) {
    const QString exact(14000, QLatin1Char('a'));
    EXPECT_EQ(AttachmentReader::excerpt(exact), exact);
    EXPECT_FALSE(AttachmentReader::summarize(exact).contains(QStringLiteral("正文较长")));
    QString longer(14001, QLatin1Char('b'));
    longer[0] = QLatin1Char('S');
    longer[14000] = QLatin1Char('E');
    const QString excerpt = AttachmentReader::excerpt(longer);
    EXPECT_TRUE(excerpt.startsWith(QLatin1Char('S')));
    EXPECT_TRUE(excerpt.endsWith(QLatin1Char('E')));
    EXPECT_EQ(excerpt.size(),
              7000 + 3500 + 3500 +
                  QStringLiteral("\n\n...（中间内容已省略，以下为中段摘录）...\n").size() * 2);
    EXPECT_TRUE(
        AttachmentReader::summarize(longer).endsWith(QStringLiteral("完整内容未全部注入。")));
    EXPECT_EQ(AttachmentReader::normalizeText(QStringLiteral("a\r\nb\t\t c\r\n\n\n\nd ")),
              QStringLiteral("a\nb c\n\nd"));
    EXPECT_EQ(
        AttachmentReader::summarize(QStringLiteral("# 标题\n## Sheet: 血压\n短\n") +
                                    QString(30, QLatin1Char('x'))),
        QStringLiteral("- 文档共 50 个字符，4 个非空行。\n- 结构线索：# 标题 / ## Sheet: 血压\n- "
                       "重点摘录：\n  - ") +
            QString(30, QLatin1Char('x')));
}

}  // namespace
