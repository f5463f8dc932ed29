#include "framework/data/network/http/embedding_api.h"

#include <gtest/gtest.h>

#include "devserver/endpoints/embedding_endpoints.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::IdEmbedding;
using framework::Json;
using testing_support::runTask;

class EmbeddingApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        embeddingApi = std::make_shared<framework::EmbeddingApi>(dioClient);
        login();
    }

    void answerNext(const char* path, const QByteArray& data) {
        server->injectFault(QString::fromLatin1(path),
                            {.body = R"({"code":200,"errorMsg":null,"data":)" + data + "}"});
    }

    std::shared_ptr<framework::EmbeddingApi> embeddingApi;
};

TEST_F(EmbeddingApiTest, QueryEmbeddingPostsTheTextAndAnswersItsVector) {
    const QString text = QStringLiteral("最近总是头痛");
    EXPECT_EQ(runTask(embeddingApi->queryEmbedding(text)), devserver::demoEmbedding(text));
    EXPECT_EQ(server->requestsTo("/item/queryEmbedding").first().body, (Json{{"input", text}}));
}

// A server that writes 0.0 as 0 still sends a valid vector.
TEST_F(EmbeddingApiTest, QueryEmbeddingTakesIntegralElementsAsDoubles) {
    answerNext("/item/queryEmbedding", "[0.25, 0.5]");
    EXPECT_EQ(runTask(embeddingApi->queryEmbedding(QStringLiteral("a"))),
              (QList<double>{0.25, 0.5}));
    answerNext("/item/queryEmbedding", "[1, 0, -2.5]");
    EXPECT_EQ(runTask(embeddingApi->queryEmbedding(QStringLiteral("a"))),
              (QList<double>{1.0, 0.0, -2.5}));
}

TEST_F(EmbeddingApiTest, QueryIdEmbeddingsDecodesTheItemSet) {
    const QList<IdEmbedding> items = runTask(embeddingApi->queryIdEmbeddings(1, 1));
    const auto seeded = devserver::demoEmbeddingItems();
    ASSERT_EQ(items.size(), seeded.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i], (IdEmbedding{seeded[i].id, devserver::demoEmbedding(
                                                           QString::fromUtf8(seeded[i].text))}));
    }
    EXPECT_EQ(server->requestsTo("/item/queryIdEmbeddings").first().body.dump(),
              R"({"type":1,"dataId":1})");
    EXPECT_TRUE(runTask(embeddingApi->queryIdEmbeddings(1, 999)).isEmpty());
}

// A reply of another shape is a decoding failure: reported as a type error, then rethrown.
TEST_F(EmbeddingApiTest, MalformedRepliesFailWithTheDecodingError) {
    const struct {
        const char* path;
        const char* data;
    } cases[] = {
        {"/item/queryEmbedding", R"({"v": 1})"},
        {"/item/queryEmbedding", R"([0.5, "0.5"])"},
        {"/item/queryEmbedding", R"([0.5, null])"},
        {"/item/queryIdEmbeddings", R"({"id": 1, "vector": []})"},
        {"/item/queryIdEmbeddings", R"([{"id": 1, "vector": [0.5, true]}])"},
        {"/item/queryIdEmbeddings", R"([[0.5]])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.data);
        events.clear();
        answerNext(c.path, c.data);
        if (QByteArray(c.path).endsWith("queryEmbedding")) {
            EXPECT_THROW(runTask(embeddingApi->queryEmbedding(QStringLiteral("a"))),
                         framework::JsonTypeError);
        } else {
            EXPECT_THROW(runTask(embeddingApi->queryIdEmbeddings(1, 1)), framework::JsonTypeError);
        }
        const QStringList logs = sentLogs();
        ASSERT_EQ(logs.size(), 1);
        EXPECT_TRUE(logs.first().startsWith(QStringLiteral("TypeError: ")));
    }
}

TEST_F(EmbeddingApiTest, AnErrorEnvelopeIsRethrown) {
    server->injectFault("/item/queryIdEmbeddings",
                        {.envelopeCode = 406, .errorMsg = QStringLiteral("数据集不存在")});
    try {
        runTask(embeddingApi->queryIdEmbeddings(1, 1));
        FAIL() << "the call succeeded";
    } catch (const framework::DriskDioException& e) {
        EXPECT_EQ(e.text(), QStringLiteral("数据集不存在"));
    }
    EXPECT_TRUE(appStore->logs().contains(QStringLiteral("数据集不存在")));
}

}  // namespace
