#include "devserver/endpoints/subject_media_seed.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

TEST(SubjectMediaSeedTest, TopsASubjectUpToTenWithOneBrokenDownloadForTheDemoSubject) {
    EXPECT_EQ(devserver::subjectMediaTopUp(7, 0).size(), 10);
    EXPECT_EQ(devserver::subjectMediaTopUp(7, 4).size(), 6);
    EXPECT_TRUE(devserver::subjectMediaTopUp(7, 10).isEmpty());
    EXPECT_TRUE(devserver::subjectMediaTopUp(7, 12).isEmpty());
    const auto broken = [](const QList<devserver::SubjectMediaSeed>& seeds) {
        return std::count_if(seeds.begin(), seeds.end(), [](const auto& s) {
            return s.download == devserver::SubjectMediaSeed::Download::serverError;
        });
    };
    EXPECT_EQ(broken(devserver::subjectMediaTopUp(5, 4)), 1);
    EXPECT_EQ(broken(devserver::subjectMediaTopUp(7, 0)), 0);
}

struct FileAnswer {
    int status = 0;
    QByteArray length;
    QByteArray body;
};

class SubjectMediaEndpointsTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        token = server->database().issueToken(server->database().demoAccountId());
    }
    QNetworkRequest request(const QString& url) const {
        QNetworkRequest r{QUrl(url)};
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        r.setRawHeader("token", token.toUtf8());
        return r;
    }
    Json page(qint64 subjectId, qint64 current) {
        return testing_support::runTask(pageAsync(subjectId, current));
    }
    QCoro::Task<Json> pageAsync(qint64 subjectId, qint64 current) {
        const QByteArray body = framework::json::dumpUtf8(
            Json{{"subjectId", subjectId}, {"current", current}, {"size", 9}});
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.post(request(server->apiBaseUrl() + "/workbench/queryCollectPage"), body));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json())["data"];
    }
    FileAnswer download(const Json& file) {
        return testing_support::runTask(downloadAsync(server->apiBaseUrl() +
                                                      "/workbench/downloadSubjectCollect/" +
                                                      QString::number(file["id"].get<qint64>())));
    }
    QCoro::Task<Json> createSubject() {
        const QByteArray body = framework::json::dumpUtf8(
            Json{{"name", "新来访"}, {"groupId", 7}, {"subjectNum", "S900"}});
        std::unique_ptr<QNetworkReply> reply(co_await nam.post(
            request(server->apiBaseUrl() + "/workbench/createUserSubject"), body));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json())["data"];
    }
    QCoro::Task<FileAnswer> downloadAsync(QString url) {
        std::unique_ptr<QNetworkReply> reply(co_await nam.get(request(url)));
        co_return FileAnswer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                             reply->rawHeader("Content-Length"), reply->readAll()};
    }

    QString token;
    QNetworkAccessManager nam;
};

TEST_F(SubjectMediaEndpointsTest, EverySubjectHasTenFilesWhoseDownloadsSayTheirLength) {
    QSet<QString> names[3];
    for (const qint64 subjectId : {5, 6, 7}) {
        SCOPED_TRACE(subjectId);
        const Json first = page(subjectId, 1);
        EXPECT_EQ(first["page"]["total"], 10);
        EXPECT_EQ(first["result"].size(), 9u);
        EXPECT_EQ(page(subjectId, 2)["result"].size(), 1u);
        for (const Json& c : first["result"]) {
            names[subjectId - 5].insert(QString::fromStdString(c["name"].get<std::string>()));
        }
    }
    EXPECT_TRUE(names[0].intersects(names[1]) && names[1].intersects(names[2]))
        << "names collide across subjects";
    EXPECT_TRUE(names[2].contains(QStringLiteral("..")));
    EXPECT_TRUE(names[2].contains(QStringLiteral("a\\..\\b.jpg")));

    const Json picture = page(7, 1)["result"][0];
    const FileAnswer bytes = download(picture);
    EXPECT_EQ(bytes.status, 200);
    EXPECT_EQ(bytes.length, QByteArray::number(picture["size"].get<qint64>()));
    EXPECT_EQ(bytes.body.size(), picture["size"].get<qint64>());

    const Json broken = page(5, 2)["result"][0];
    EXPECT_EQ(broken["name"], "损坏的录音.wav");
    EXPECT_EQ(download(broken).status, 500);
}

// The files are made at the first request that touches them, for the subjects there were at the
// start: a subject enrolled before that request has none, as it had when they were made at once.
TEST_F(SubjectMediaEndpointsTest, ASubjectEnrolledBeforeTheFirstFileRequestHasNoFiles) {
    const Json enrolled = testing_support::runTask(createSubject());
    ASSERT_TRUE(enrolled.contains("id")) << enrolled.dump();
    const qint64 id = enrolled["id"].get<qint64>();
    EXPECT_EQ(page(id, 1)["page"]["total"], 0);
    EXPECT_EQ(page(5, 1)["page"]["total"], 10);
    EXPECT_EQ(page(id, 1)["page"]["total"], 0);
}

}  // namespace
