// The data screen's detail lists as the stand-in answers them: the slow configurations answer
// after the others, with their data.
#include "devserver/endpoints/user_data_fixtures.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class UserDataFixturesTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        token = server->database().issueToken(server->database().demoAccountId());
    }

    // Posts a detail-list query for `configId`; its id and rows land in `arrived` on answer.
    void query(const char* path, qint64 configId) {
        QNetworkRequest request{QUrl(server->apiBaseUrl() + QString::fromLatin1(path))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", token.toUtf8());
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const Json body{{"id", configId},
                        {"productLine", 1},
                        {"startTime", now - 30LL * 86'400'000},
                        {"endTime", now},
                        {"groupId", 1}};
        QNetworkReply* reply = nam.post(request, framework::json::dumpUtf8(body));
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, configId] {
            const Json answer = framework::json::tryParse(reply->readAll()).value_or(Json());
            arrived.append(QPair<qint64, Json>(configId, answer));
            reply->deleteLater();
        });
    }

    qsizetype arrivalOf(qint64 configId) const {
        for (qsizetype i = 0; i < arrived.size(); ++i) {
            if (arrived[i].first == configId) return i;
        }
        return -1;
    }

    QString token;
    QNetworkAccessManager nam;
    QList<QPair<qint64, Json>> arrived;
};

TEST_F(UserDataFixturesTest, TheSlowConfigurationsAnswerAfterTheOthersWithTheirData) {
    // A seed, not a fault: clearing the faults keeps the slow variants slow.
    server->http().clearFaults();
    query("/workbench/querySubjectQuizDetailList", devserver::kSlowQuizConfigId);
    query("/workbench/querySubjectSummaryDetailList", devserver::kSlowSummaryConfigId);
    query("/workbench/querySubjectQuizDetailList", 701);
    query("/workbench/querySubjectSummaryDetailList", 801);
    ASSERT_TRUE(testing_support::waitUntil([this] { return arrived.size() == 4; },
                                           std::chrono::seconds(30)));

    EXPECT_LT(arrivalOf(701), arrivalOf(devserver::kSlowQuizConfigId));
    EXPECT_LT(arrivalOf(801), arrivalOf(devserver::kSlowSummaryConfigId));
    const Json quiz = arrived[arrivalOf(devserver::kSlowQuizConfigId)].second;
    EXPECT_EQ(quiz["code"], 200);
    EXPECT_FALSE(quiz["data"]["userQuizList"].empty());
    const Json summaries = arrived[arrivalOf(devserver::kSlowSummaryConfigId)].second;
    EXPECT_EQ(summaries["code"], 200);
    EXPECT_FALSE(summaries["data"].empty());
}

TEST(DetailListDelayTest, OnlyTheSlowConfigurationsAnswerLate) {
    const struct {
        Json body;
        int delayMs;
    } cases[] = {
        {Json{{"id", devserver::kSlowQuizConfigId}}, devserver::kSlowDetailListMs},
        {Json{{"id", devserver::kSlowSummaryConfigId}}, devserver::kSlowDetailListMs},
        {Json{{"id", 701}}, 0},
        {Json{{"id", 0}}, 0},
        {Json{{"groupId", 703}}, 0},
        {Json::array({703}), 0},
        {Json(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devserver::detailListDelayMs(c.body), c.delayMs) << c.body.dump();
    }
}

}  // namespace
