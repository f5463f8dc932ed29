// How streamed pieces and recognition frames grow the message a receiver keeps.
#include "models/messages/stream_messages.h"

#include <gtest/gtest.h>

#include "models/messages/status_messages.h"
#include "models/messages/text_messages.h"

namespace {

TEST(StreamTextMessageTest, RemovesFenceMarksThatLieWholeInOnePiece) {
    const struct {
        const char* name;
        std::vector<const char*> pieces;
        const char* content;
    } cases[] = {
        {"fenced markdown", {"```markdown\n# 标题", "\n```"}, "\n# 标题\n"},
        {"a fence split over pieces stays", {"``", "`"}, "```"},
        {"several marks in one piece", {"a```b```markdownc"}, "abc"},
        {"plain text", {"a", "b"}, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        models::StreamTextMessage m;
        EXPECT_FALSE(m.isNotEmpty());
        for (const char* piece : c.pieces) m.append(QString::fromUtf8(piece));
        EXPECT_EQ(m.content, QString::fromUtf8(c.content));
    }
}

TEST(StreamReasonMessageTest, KeepsFenceMarksAndStartsExpanded) {
    models::StreamReasonMessage m;
    m.append("```markdown x");
    m.append("```");
    EXPECT_EQ(m.content, "```markdown x```");
    EXPECT_TRUE(m.expanded);
    EXPECT_FALSE(m.toJson().contains("expanded"));
}

TEST(StreamAsrMessageTest, FinalSegmentsCommitAndOthersReplaceTheProvisionalText) {
    models::StreamAsrMessage m = models::StreamAsrMessage::fromJson(framework::Json::parse(
        R"({"author": {"id": 1}, "id": "a", "recentContent": "R", "tempContent": "T",
            "state": 1, "isStop": false})"));
    EXPECT_EQ(m.content(), "T");
    m.update("R", "ignored", 2);
    EXPECT_EQ(m.committedContent, "R");
    EXPECT_TRUE(m.tempContent.isEmpty());
    EXPECT_EQ(m.content(), "R");
    m.update("R", "T2", 1);
    EXPECT_EQ(m.content(), "RT2");
    EXPECT_FALSE(m.toJson().contains("committedContent"));

    const models::TextMessage text = models::TextMessage::fromPartial(m.author, m.content(), m.id);
    EXPECT_EQ(text.type, 100);
    EXPECT_EQ(text.ttsVoice, 0);
    EXPECT_FALSE(text.timestamp);
    EXPECT_EQ(text.content, "RT2");
}

TEST(EnteringMessageTest, ThePlaceholderOfAMessageList) {
    const models::EnteringMessage m = models::EnteringMessage::placeholder();
    EXPECT_EQ(m.id, "-1");
    EXPECT_EQ(m.robotId, -1);
    EXPECT_EQ(m.type, 103);
    EXPECT_EQ(m.author, models::MessageUser::anonymous());
    EXPECT_EQ(models::EnteringMessage::fromJson(m.toJson()).toJson(), m.toJson());
}

}  // namespace
