#include "models/dataset/dataset_message.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include "framework/core/json/json_dom_document.h"
#include "models/json_literal.h"
#include "support/print_to.h"

namespace {

using framework::Json;
using models_test::j;

TEST(DatasetMessageTest, EachFormatWritesEveryKeyInOrderAndReadsBackEqual) {
    struct Case {
        const char* in;
        const char* written;
        std::function<std::shared_ptr<models::DatasetMessage>(const Json&)> read;
        qint64 dataType;
    };
    const Case cases[] = {
        {R"({})", R"({"content":null})",
         [](const Json& v) { return models::FileText::fromJson(v).clone(); }, 0},
        {R"({"text": "abc"})", R"({"text":"abc"})",
         [](const Json& v) { return models::PreTrainTextJson::fromJson(v).clone(); }, 1},
        {R"({"messages": [{"role": "user", "content": "头痛"}]})",
         R"({"messages":[{"role":"user","content":"头痛","reason":"","mark":""}],"rows":{},"roles":{}})",
         [](const Json& v) { return models::OpenAIJson::fromJson(v).clone(); }, 10},
        {R"({"instruction": "a", "output": "b"})",
         R"({"instruction":"a","input":null,"output":"b","system":null,"history":null})",
         [](const Json& v) { return models::AlpacaJson::fromJson(v).clone(); }, 11},
        {R"({"conversations": [{"from": "human", "value": "hi"}], "tools": "t"})",
         R"({"conversations":[{"from":"human","value":"hi"}],"system":null,"tools":"t"})",
         [](const Json& v) { return models::SharegptJson::fromJson(v).clone(); }, 12},
        {R"({"conversations": [], "chosen": {"from": "gpt", "value": "y"}})",
         R"({"conversations":[],"chosen":{"from":"gpt","value":"y"},"rejected":null})",
         [](const Json& v) { return models::SharegptRlhfJson::fromJson(v).clone(); }, 21},
        {R"({"id": 1, "twinId": 0, "product": 1, "merchant": "m", "code": "kb", "status": 1,
             "tableId": 2.9, "source": "s", "input": "i", "output": "", "vector": "0.1,0.2,0.3"})",
         R"({"id":1,"twinId":0,"product":1,"merchant":"m","code":"kb","prop":"","status":1,)"
         R"("score":0,"tableId":2,"tableType":0,"source":"s","input":"i","output":"",)"
         R"("vector":"0.1,0.2,0.3"})",
         [](const Json& v) { return models::EmbeddingChunk::fromJson(v).clone(); }, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const auto row = c.read(j(c.in));
        EXPECT_EQ(row->dataType(), c.dataType);
        EXPECT_EQ(models::datasetRowText(*row), QString::fromUtf8(c.written));
        EXPECT_TRUE(*c.read(row->toJson()) == *row);
        EXPECT_TRUE(*row->clone() == *row);
    }
}

// Few chat messages carry a reasoning or a mark, and a message holds them apart from its role
// and text: both readers keep them, copies share them and equality tells them apart.
TEST(DatasetMessageTest, AChatMessageKeepsItsReasonAndMark) {
    const QByteArray in =
        R"({"messages": [{"role": "assistant", "content": "答", "reason": "想", "mark": "m"},
                         {"role": "user", "content": "问", "mark": "星"},
                         {"role": "user", "content": "再问", "reason": ""}]})";
    const QString written = QString::fromUtf8(
        R"({"messages":[{"role":"assistant","content":"答","reason":"想","mark":"m"},)"
        R"({"role":"user","content":"问","reason":"","mark":"星"},)"
        R"({"role":"user","content":"再问","reason":"","mark":""}],"rows":{},"roles":{}})");
    const auto document = framework::json::DomDocument::parse(in);
    ASSERT_TRUE(document);
    const models::OpenAIJson read[] = {models::OpenAIJson::fromJson(j(in.constData())),
                                       models::OpenAIJson::fromDom(document->root())};
    for (const models::OpenAIJson& row : read) {
        EXPECT_EQ(models::datasetRowText(row), written);
        ASSERT_TRUE(row.messages);
        EXPECT_EQ(row.messages->at(0).reason(), QStringLiteral("想"));
        EXPECT_EQ(row.messages->at(1).mark(), QStringLiteral("星"));
        EXPECT_TRUE(*row.clone() == row);
    }
    EXPECT_TRUE(read[0] == read[1]);

    models::OpenAIJson unmarked = read[0];
    (*unmarked.messages)[1] =
        models::DatasetChatMessage(QStringLiteral("user"), QStringLiteral("问"));
    EXPECT_FALSE(unmarked == read[0]);
    EXPECT_EQ(read[0].messages->at(1).mark(), QStringLiteral("星")) << "a copy changed alone";
}

// The names samples repeat are one shared text however many rows read them; others are kept as
// they are.
TEST(DatasetMessageTest, RepeatedSpeakerNamesShareOneText) {
    const QByteArray chat =
        R"({"messages": [{"role": "user", "content": "问"}, {"role": "医生", "content": "答"}]})";
    const QByteArray turns =
        R"({"conversations": [{"from": "human", "value": "问"}, {"from": "gpt", "value": "答"}]})";
    const auto chatDocument = framework::json::DomDocument::parse(chat);
    const auto turnsDocument = framework::json::DomDocument::parse(turns);
    ASSERT_TRUE(chatDocument && turnsDocument);
    const models::OpenAIJson chats[] = {models::OpenAIJson::fromJson(j(chat.constData())),
                                        models::OpenAIJson::fromDom(chatDocument->root())};
    const models::SharegptJson conversations[] = {
        models::SharegptJson::fromJson(j(turns.constData())),
        models::SharegptJson::fromDom(turnsDocument->root())};
    EXPECT_EQ(chats[0].messages->at(0).role.constData(), chats[1].messages->at(0).role.constData());
    EXPECT_EQ(chats[1].messages->at(1).role, QStringLiteral("医生"));
    EXPECT_EQ(conversations[0].conversations.at(0).from.constData(),
              conversations[1].conversations.at(0).from.constData());
    EXPECT_EQ(conversations[0].conversations.at(1).from.constData(),
              conversations[1].conversations.at(1).from.constData());
    EXPECT_EQ(conversations[1].conversations.at(1).from, QStringLiteral("gpt"));
}

TEST(DatasetMessageTest, RequiredKeysAndWrongTypesFail) {
    const char* const refused[] = {
        R"({"text": 3})",
        R"({"messages": [{"role": "user"}]})",
    };
    EXPECT_THROW(models::PreTrainTextJson::fromJson(j(refused[0])), framework::JsonTypeError);
    EXPECT_THROW(models::OpenAIJson::fromJson(j(refused[1])), framework::JsonTypeError);
    EXPECT_THROW(models::SharegptJson::fromJson(j(R"({"system": "s"})")), framework::JsonTypeError);
    const Json chunk = j(R"({"id": 1, "twinId": 0, "product": 1, "merchant": "m", "code": "kb",
        "status": 1, "source": "s", "input": "i", "output": ""})");
    for (const char* key : {"twinId", "product", "merchant", "code", "status"}) {
        Json missing = chunk;
        missing.erase(key);
        EXPECT_THROW(models::EmbeddingChunk::fromJson(missing), framework::JsonTypeError) << key;
    }
}

TEST(DatasetMessageTest, EqualityNeedsTheSameClassAndFields) {
    models::FileText text(QStringLiteral("a"));
    models::PreTrainTextJson pre;
    pre.text = QStringLiteral("a");
    EXPECT_FALSE(text == pre);
    models::FileText other(QStringLiteral("b"));
    EXPECT_FALSE(text == other);
    other.content = QStringLiteral("a");
    EXPECT_TRUE(text == other);
}

TEST(DatasetMessageTest, VectorLengthAndTheTwoFileForms) {
    models::EmbeddingChunk chunk(0, "i", "", "s", 0, 0, std::nullopt);
    EXPECT_EQ(chunk.vectorLength(), 0);
    chunk.vector = QString();
    EXPECT_EQ(chunk.vectorLength(), 1);
    chunk.vector = QStringLiteral("1,2,3");
    EXPECT_EQ(chunk.vectorLength(), 3);
    EXPECT_EQ(chunk.status, 1);

    auto pre = std::make_shared<models::PreTrainTextJson>();
    pre->text = QStringLiteral("abc");
    const models::DatasetRows one = {pre};
    EXPECT_EQ(models::datasetRowsToJsonArray(one), R"([{"text":"abc"}])");
    EXPECT_EQ(models::datasetRowsToJsonl(one), "{\"text\":\"abc\"}\n");
    EXPECT_EQ(models::datasetRowsToJsonArray({}), "[]");
    EXPECT_EQ(models::datasetRowsToJsonl({}), "");
    const models::DatasetRows two = {pre, std::make_shared<models::FileText>(QStringLiteral("文"))};
    EXPECT_EQ(QString::fromUtf8(models::datasetRowsToJsonArray(two)),
              QStringLiteral("[{\"text\":\"abc\"},\n{\"content\":\"文\"}]"));
    EXPECT_EQ(models::datasetFormatLabel(13), QStringLiteral("KTO"));
    EXPECT_EQ(models::datasetFormatLabel(99), QStringLiteral("未知"));
}

}  // namespace
