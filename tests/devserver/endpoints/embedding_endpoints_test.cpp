#include "devserver/endpoints/embedding_endpoints.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cmath>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class EmbeddingEndpointsTest : public testing_support::DevServerTest {
protected:
    // The reply envelope of a POST with the given token.
    Json post(const QString& apiPath, const Json& body, const QString& token) {
        return testing_support::runTask(postAsync(server->apiBaseUrl() + apiPath, body, token));
    }

    QCoro::Task<Json> postAsync(QString url, Json body, QString token) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty()) request.setRawHeader("token", token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.post(request, framework::json::dumpUtf8(body)));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    QString token() { return server->database().issueToken(server->database().demoAccountId()); }

    QNetworkAccessManager nam;
};

bool allStrictlyBetweenZeroAndOne(const Json& vector) {
    for (const Json& v : vector) {
        if (!v.is_number_float() || v.get<double>() <= 0 || v.get<double>() >= 1) return false;
    }
    return !vector.empty();
}

TEST_F(EmbeddingEndpointsTest, BothNeedATokenTheStandInIssued) {
    for (const char* path : {"/item/queryEmbedding", "/item/queryIdEmbeddings"}) {
        EXPECT_EQ(post(QString::fromLatin1(path), Json::object(), {})["code"], 401) << path;
        EXPECT_EQ(post(QString::fromLatin1(path), Json::object(), "forged")["code"], 401) << path;
    }
}

TEST_F(EmbeddingEndpointsTest, QueryEmbeddingAnswersAUnitVectorOfNonIntegralNumbers) {
    const Json reply = post("/item/queryEmbedding", Json{{"input", "头痛"}}, token());
    ASSERT_EQ(reply["code"], 200) << reply.dump();
    const Json& vector = reply["data"];
    EXPECT_EQ(vector.size(), 16u);
    EXPECT_TRUE(allStrictlyBetweenZeroAndOne(vector)) << vector.dump();
    double norm = 0;
    for (const Json& v : vector) norm += v.get<double>() * v.get<double>();
    EXPECT_NEAR(norm, 1.0, 1e-9);
    EXPECT_TRUE(allStrictlyBetweenZeroAndOne(
        post("/item/queryEmbedding", Json{{"input", ""}}, token())["data"]));
    EXPECT_EQ(post("/item/queryEmbedding", Json{{"input", 5}}, token())["code"], 500);
}

TEST_F(EmbeddingEndpointsTest, QueryIdEmbeddingsAnswersTheSeededSetOnly) {
    const Json reply = post("/item/queryIdEmbeddings", Json{{"type", 1}, {"dataId", 1}}, token());
    ASSERT_EQ(reply["code"], 200) << reply.dump();
    const auto items = devserver::demoEmbeddingItems();
    ASSERT_EQ(reply["data"].size(), static_cast<size_t>(items.size()));
    EXPECT_EQ(reply["data"][0]["id"], items[0].id);
    EXPECT_TRUE(allStrictlyBetweenZeroAndOne(reply["data"][0]["vector"]));
    EXPECT_EQ(post("/item/queryIdEmbeddings", Json{{"type", 2}, {"dataId", 1}}, token())["data"],
              Json::array());
}

}  // namespace
