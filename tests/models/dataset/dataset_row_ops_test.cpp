#include <gtest/gtest.h>

#include "models/dataset/dataset_message.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using models_test::j;

std::shared_ptr<models::DatasetMessage> openAi(const char* messages) {
    return models::OpenAIJson::fromJson(j(messages)).clone();
}

const char* const kChat =
    R"({"messages": [{"role": "system", "content": "你是医生"}, {"role": "user", "content": "头痛"},
        {"role": "assistant", "content": "多久了"}, {"role": "user", "content": "三天"},
        {"role": "assistant", "content": "建议就诊"}, {"role": "user", "content": "未答"}]})";

TEST(DatasetRowOpsTest, SearchAndLengthFilterPerFormat) {
    const auto chat = openAi(kChat);
    const auto alpaca = models::AlpacaJson::fromJson(
                            j(R"({"instruction": "a", "history": [["旧问", "旧答"], ["x"]]})"))
                            .clone();
    const auto chunk = models::EmbeddingChunk::fromJson(
                           j(R"({"id": 1, "twinId": 0, "product": 1, "merchant": "m", "code": "kb",
                  "status": 1, "source": "书", "input": "睡眠", "output": ""})"))
                           .clone();
    struct Case {
        std::shared_ptr<models::DatasetMessage> row;
        const char* keyword;
        bool matches;
    };
    const Case searches[] = {
        {chat, "头痛", true},      {chat, "头痛 三天", false} /* one message holds all */,
        {chat, "建议 就诊", true}, {alpaca, "旧答", true},
        {alpaca, "无", false},     {chunk, "书 无", true},
        {chunk, "kb", true},       {models::FileText().clone(), "a", false} /* null */,
    };
    for (const Case& c : searches) {
        EXPECT_EQ(c.row->contains(QString::fromUtf8(c.keyword)), c.matches) << c.keyword;
    }
    EXPECT_TRUE(chat->filter("user", 2, 2));
    EXPECT_FALSE(chat->filter("user", 3, 9));
    EXPECT_FALSE(alpaca->filter("history", 2, 2)) << "one entry holds one text";
    EXPECT_TRUE(alpaca->filter("history", 1, 2));
    EXPECT_FALSE(alpaca->filter("system", 0, 9)) << "null";
    EXPECT_TRUE(chunk->filter("input", 2, 2));
    EXPECT_FALSE(chunk->filter("source", 0, 9));
}

TEST(DatasetRowOpsTest, CleanRemovesPatternsAndAnInvalidPatternLiterally) {
    models::FileText text(QStringLiteral("a1b22c (x"));
    text.clean(QStringLiteral("\\d+ (x"), false, false, false);
    EXPECT_EQ(text.content, QStringLiteral("abc ")) << "\"(x\" is no pattern, so it is literal";

    auto sentences =
        openAi(R"({"messages": [{"role": "user", "content": "头痛。发烧。头痛加重"}]})");
    sentences->clean(QStringLiteral("头痛"), false, false, true);
    EXPECT_EQ(static_cast<models::OpenAIJson&>(*sentences).messages->at(0).content,
              QStringLiteral("发烧。"));

    auto rows = openAi(R"({"messages": [{"role": "user", "content": "a\nab\nb"}]})");
    rows->clean(QStringLiteral("a"), false, true, false);
    EXPECT_EQ(static_cast<models::OpenAIJson&>(*rows).messages->at(0).content,
              QStringLiteral("ab\nb\n"));
    rows->clean(QStringLiteral("a"), true, false, false);
    EXPECT_EQ(static_cast<models::OpenAIJson&>(*rows).messages->at(0).content,
              QStringLiteral("b\n\n"))
        << "every kept line, the empty one after the last line feed too, ends in a line feed";
}

TEST(DatasetRowOpsTest, ConversionsBetweenFormats) {
    const auto chat = openAi(kChat);
    EXPECT_FALSE(chat->convertible(10));
    EXPECT_FALSE(chat->convertible(21));
    EXPECT_EQ(models::convertRow(chat, 21), chat) << "not convertible: the row itself";

    EXPECT_EQ(models::datasetRowText(*models::convertRow(chat, 11)),
              R"({"instruction":"三天","input":"","output":"建议就诊","system":"你是医生",)"
              R"("history":[["头痛","多久了"]]})");
    EXPECT_EQ(
        models::datasetRowText(*models::convertRow(chat, 12)),
        R"({"conversations":[{"from":"human","value":"头痛"},{"from":"gpt","value":"多久了"},)"
        R"({"from":"human","value":"三天"},{"from":"gpt","value":"建议就诊"},)"
        R"({"from":"human","value":"未答"}],"system":"你是医生","tools":null})");
    const auto chunk = models::convertRow(chat, 30);
    EXPECT_EQ(static_cast<models::EmbeddingChunk&>(*chunk).input, QStringLiteral("头痛"));
    EXPECT_EQ(static_cast<models::EmbeddingChunk&>(*chunk).output, QStringLiteral("多久了"));

    const auto alpaca =
        models::AlpacaJson::fromJson(j(R"({"instruction": "问", "input": "补充", "output": "答",
                                  "history": [["旧问", "旧答"]]})"))
            .clone();
    EXPECT_EQ(
        models::datasetRowText(*models::convertRow(alpaca, 10)),
        R"({"messages":[{"role":"user","content":"旧问","reason":"","mark":""},)"
        R"({"role":"assistant","content":"旧答","reason":"","mark":""},)"
        R"({"role":"user","content":"问补充","reason":"","mark":""},)"
        R"({"role":"assistant","content":"答","reason":"","mark":""}],"rows":{},"roles":{}})");
    EXPECT_TRUE(*models::convertRow(models::convertRow(chat, 11), 10) != *chat)
        << "the unclosed group is dropped";

    // Several user texts before a reply make one turn; a single turn leaves the history empty.
    const auto grouped = openAi(R"({"messages": [{"role": "user", "content": "A"},
        {"role": "user", "content": "B"}, {"role": "tool", "content": "T"},
        {"role": "assistant", "content": "C"}, {"role": "user", "content": "D"}]})");
    EXPECT_EQ(static_cast<models::OpenAIJson&>(*grouped).toHistories(),
              (QList<QList<QString>>{{"A", "B", "C"}}));
    const auto single = models::convertRow(grouped, 11);
    EXPECT_EQ(models::datasetRowText(*single),
              R"({"instruction":"A","input":"","output":"B","system":"","history":[]})");
    const auto text = models::FileText(QStringLiteral("x")).clone();
    EXPECT_TRUE(text->convertible(1));
    EXPECT_EQ(models::convertRow(text, 1), text) << "file text has no conversion of its own";
}

}  // namespace
