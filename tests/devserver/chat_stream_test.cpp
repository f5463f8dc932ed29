#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

class ChatStreamTest : public testing_support::DevServerTest {};

TEST_F(ChatStreamTest, ScriptedEventsArriveOneByOneThenDone) {
    server->llm().script(
        "/v1", devserver::LlmReply::events({R"({"choices":[{"delta":{"content":"你"}}]})",
                                            R"({"choices":[{"delta":{"content":"好"}}]})"},
                                           true, 30));

    QNetworkAccessManager nam;
    QNetworkRequest request{QUrl(server->llmBaseUrl() + "/chat/completions")};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer " + server->llm().apiKey().toUtf8());
    std::unique_ptr<QNetworkReply> reply(nam.post(request, QByteArray(R"({"stream":true})")));

    QList<QByteArray> reads;
    QObject::connect(reply.get(), &QNetworkReply::readyRead,
                     [&] { reads.append(reply->readAll()); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
              QStringLiteral("text/event-stream"));

    EXPECT_GE(reads.size(), 3) << "events are written apart, not as one body";
    EXPECT_EQ(reads.join(), QByteArray("data: {\"choices\":[{\"delta\":{\"content\":\"你\"}}]}\n\n"
                                       "data: {\"choices\":[{\"delta\":{\"content\":\"好\"}}]}\n\n"
                                       "data: [DONE]\n\n"));
    ASSERT_EQ(server->llm().requests().size(), 1);
    EXPECT_EQ(server->llm().requests().first().body()["stream"], true);
}

}  // namespace
