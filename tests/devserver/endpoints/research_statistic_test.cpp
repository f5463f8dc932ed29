#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "devserver/dev_database.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class ResearchStatisticTest : public testing_support::DevServerTest {
protected:
    // The reply's data as that account; GET without a body.
    Json data(qint64 accountId, const QString& apiPath, const Json& body = Json()) {
        const Json reply = testing_support::runTask(callAsync(accountId, apiPath, body));
        EXPECT_EQ(reply.value("code", Json()), 200) << apiPath.toStdString() << reply.dump();
        return reply.value("data", Json());
    }

    QCoro::Task<Json> callAsync(qint64 accountId, QString apiPath, Json body) {
        QNetworkRequest request{QUrl(server->apiBaseUrl() + apiPath)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", server->database().issueToken(accountId).toUtf8());
        std::unique_ptr<QNetworkReply> reply(
            body.is_null() ? co_await nam.get(request)
                           : co_await nam.post(request, framework::json::dumpUtf8(body)));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    // The subject page's total for the project.
    qint64 subjectTotal(qint64 accountId, qint64 projectId) {
        const Json page = data(accountId, QStringLiteral("/workbench/querySubjectPage"),
                               Json{{"projectId", projectId},
                                    {"groupId", 0},
                                    {"current", 1},
                                    {"size", 20},
                                    {"keyword", ""},
                                    {"researchId", 0},
                                    {"quality", false}});
        return page["page"].value("total", qint64(-1));
    }

    QNetworkAccessManager nam;
};

TEST_F(ResearchStatisticTest, TheDashboardsCountsAreWhatTheProjectAndSubjectPagesList) {
    devserver::DevDatabase& db = server->database();
    const qint64 studio = db.accountByPhone(server->settings().studioPhone)->id;
    const struct {
        qint64 account;
        const char* languageType;
        qint64 projects;
        qint64 groups;
        bool subjects;
    } cases[] = {{db.demoAccountId(), "9", 3, 3, true},
                 {db.demoAccountId(), "10", 1, 3, true},
                 {studio, "9", 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.account) + " " + c.languageType);
        const Json projects = data(
            c.account, QStringLiteral("/workbench/queryResearchProjectList/") + c.languageType);
        qint64 subjects = 0;
        for (const Json& p : projects) subjects += subjectTotal(c.account, p["id"].get<qint64>());
        const Json figures =
            data(c.account, QStringLiteral("/workbench/researchStatistic/") + c.languageType);
        EXPECT_EQ(figures["projectCount"], qint64(projects.size()));
        EXPECT_EQ(figures["projectCount"], c.projects);
        EXPECT_EQ(figures["groupCount"], c.groups) << "the groups in use the subject page lists";
        EXPECT_EQ(figures["subjectCount"], subjects);
        EXPECT_EQ(subjects > 0, c.subjects);
    }
}

// A project created in an edition shows in that edition's list and counts on its dashboard,
// and stays out of the other editions'.
TEST_F(ResearchStatisticTest, ACreatedProjectIsListedInTheEditionItWasCreatedIn) {
    const qint64 demo = server->database().demoAccountId();
    const auto names = [&](const char* languageType) {
        QStringList listed;
        for (const Json& p :
             data(demo, QStringLiteral("/workbench/queryResearchProjectList/") + languageType))
            listed << QString::fromStdString(p.value("name", std::string()));
        return listed;
    };
    const QStringList research = names("9");
    const QStringList screening = names("10");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    data(demo, QStringLiteral("/workbench/createResearchProject"),
         Json{{"name", "筛查新项目"},
              {"description", "新建"},
              {"dutyMode", 0},
              {"startTime", now},
              {"endTime", now + 86'400'000},
              {"language", 10}});
    EXPECT_EQ(names("10"), screening + QStringList{QStringLiteral("筛查新项目")});
    EXPECT_EQ(names("9"), research);
    EXPECT_EQ(data(demo, QStringLiteral("/workbench/researchStatistic/10"))["projectCount"],
              qint64(screening.size() + 1));
}

}  // namespace
