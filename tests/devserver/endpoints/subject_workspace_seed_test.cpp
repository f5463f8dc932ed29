// The demo account's subject workspace as the stand-in seeds it: a project of 80 subjects, a group
// whose subjects fill three pages, a subject whose task months show every task state, a patient
// with records of every kind, a navigation tree of every flow type, reports of every type and the
// resource library.
#include "devserver/endpoints/subject_workspace_seed.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>

#include "devserver/gateway/exercise_flow_steps.h"
#include "devserver/gateway/media_flow_steps.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class SubjectWorkspaceSeedTest : public testing_support::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        token = server->database().issueToken(server->database().demoAccountId());
    }

    // The reply envelope of a POST with the demo account's token; no body makes it a GET.
    Json send(const QString& apiPath, const std::optional<Json>& body = std::nullopt) {
        return testing_support::runTask(sendAsync(server->apiBaseUrl() + apiPath, body));
    }

    QCoro::Task<Json> sendAsync(QString url, std::optional<Json> body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("token", token.toUtf8());
        // Named locals: g++ 12 destroys temporaries inside a co_await expression twice.
        const QByteArray bytes = body ? framework::json::dumpUtf8(*body) : QByteArray();
        QNetworkReply* sent = body ? nam.post(request, bytes) : nam.get(request);
        std::unique_ptr<QNetworkReply> reply(co_await sent);
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    Json subjectPage(qint64 groupId, qint64 current) {
        return send("/workbench/querySubjectPage", Json{{"current", current},
                                                        {"groupId", groupId},
                                                        {"projectId", -1},
                                                        {"size", 36},
                                                        {"keyword", ""},
                                                        {"researchId", -1},
                                                        {"quality", false}})["data"];
    }

    Json window(const char* path, const char* patient) {
        return send(QString::fromLatin1(path), Json{{"patIdNo", patient},
                                                    {"patIndex", "6"},
                                                    {"startTime", nullptr},
                                                    {"endTime", nullptr}})["data"];
    }

    QString token;
    QNetworkAccessManager nam;
};

// The research bench's sync lists the whole project, 80 subjects over the three enabled groups,
// in three pages of 36.
TEST_F(SubjectWorkspaceSeedTest, TheProjectsThreeGroupsHoldEightySubjectsInThreePages) {
    QMap<qint64, int> byGroup;
    QSet<qint64> ids;
    const qsizetype sizes[] = {36, 36, 8, 0};
    for (qint64 current = 1; current <= 4; ++current) {
        const Json page = subjectPage(0, current);
        EXPECT_EQ(page["page"]["total"], 80) << current;
        EXPECT_EQ(page["result"].size(), std::size_t(sizes[current - 1])) << current;
        for (const Json& s : page["result"]) {
            ids.insert(s["id"].get<qint64>());
            ++byGroup[s["groupId"].get<qint64>()];
        }
    }
    EXPECT_EQ(ids.size(), 80);
    EXPECT_EQ(byGroup, (QMap<qint64, int>{{7, 3}, {devserver::kSubjectPagesGroup, 77}}));
}

TEST_F(SubjectWorkspaceSeedTest, TheFollowUpGroupFillsThreePagesOfVariedSubjects) {
    Json all = Json::array();
    const std::size_t sizes[] = {36, 36, 5};
    for (qint64 current = 1; current <= 3; ++current) {
        const Json page = subjectPage(devserver::kSubjectPagesGroup, current);
        EXPECT_EQ(page["page"]["total"], 77);
        ASSERT_EQ(page["result"].size(), sizes[current - 1]) << current;
        for (const Json& s : page["result"]) all.push_back(s);
    }
    QSet<qint64> genders;
    QSet<qsizetype> phoneLengths;
    int withoutAccount = 0, clinicalZero = 0, notEnrolled = 0, foreign = 0, calendar = 0;
    for (const Json& s : all) {
        EXPECT_EQ(s["groupId"], devserver::kSubjectPagesGroup);
        genders.insert(s["gender"].get<qint64>());
        phoneLengths.insert(s["phoneNumber"].is_string()
                                ? qsizetype(s["phoneNumber"].get<std::string>().size())
                                : -1);
        withoutAccount += s["userId"] == 0;
        clinicalZero += s["clinicalId"] == 0;
        notEnrolled += s["status"] == 0;
        foreign += s["researchId"] != server->database().demoAccountId();
        calendar += s["userId"] == devserver::kCalendarSubjectUserId;
        EXPECT_TRUE(s.contains("reportActivity") && s.contains("taskTotal")) << s["id"];
    }
    EXPECT_EQ(genders, (QSet<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(phoneLengths, (QSet<qsizetype>{11, 8, -1}));
    EXPECT_EQ(withoutAccount, 1);
    EXPECT_EQ(clinicalZero, 1);
    EXPECT_EQ(notEnrolled, 1);
    EXPECT_EQ(foreign, 1);
    EXPECT_EQ(calendar, 1);

    EXPECT_EQ(subjectPage(7, 1)["page"]["total"], 3) << "the older group keeps its subjects";

    const Json enrolled =
        send("/workbench/createUserSubject",
             Json{{"name", "新被试"}, {"groupId", devserver::kSubjectPagesGroup}});
    EXPECT_EQ(enrolled["code"], 200);
    EXPECT_EQ(subjectPage(devserver::kSubjectPagesGroup, 3)["result"].size(), 6u);
}

TEST_F(SubjectWorkspaceSeedTest, TheCalendarSubjectsTasksShowEveryStateAndLeaveAMonthEmpty) {
    const Json page =
        send("/user/queryUserTaskPage", Json{{"userId", devserver::kCalendarSubjectUserId},
                                             {"productLine", 1},
                                             {"groupId", devserver::kSubjectPagesGroup},
                                             {"current", 1},
                                             {"size", 20},
                                             {"startTime", -1},
                                             {"endTime", -1},
                                             {"orderByUserId", false}})["data"];
    EXPECT_GT(page["page"]["total"].get<qint64>(), 20);
    EXPECT_EQ(page["result"].size(), 20u);

    const Json tasks =
        send("/user/queryTaskStatusList", Json{{"type", nullptr},
                                               {"startTime", 0},
                                               {"endTime", 0},
                                               {"productLine", 1},
                                               {"userId", devserver::kCalendarSubjectUserId},
                                               {"groupId", devserver::kSubjectPagesGroup}})["data"];
    QSet<qint64> statuses;
    QSet<QString> states;
    QSet<int> monthsBack;
    const QDate today = QDate::currentDate();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const Json& t : tasks) {
        const qint64 status = t["status"].get<qint64>();
        const qint64 deadline = t["deadlineTime"].get<qint64>();
        const qint64 finished = t["latelyFinishTime"].get<qint64>();
        const bool late = deadline > 0 && deadline < finished;
        statuses.insert(status);
        states.insert(status == 3            ? (late ? "late" : "done")
                      : status == 2 && !late ? "open"
                                             : "undone");
        EXPECT_LE(t["createTime"].get<qint64>(), now);
        const QDate day = QDateTime::fromMSecsSinceEpoch(t["createTime"].get<qint64>()).date();
        monthsBack.insert((today.year() - day.year()) * 12 + today.month() - day.month());
    }
    EXPECT_EQ(statuses, (QSet<qint64>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(states, (QSet<QString>{"done", "late", "open", "undone"}));
    EXPECT_TRUE(monthsBack.contains(0));
    EXPECT_TRUE(monthsBack.contains(3));
    EXPECT_FALSE(monthsBack.contains(2)) << "an empty month";
}

TEST_F(SubjectWorkspaceSeedTest, SubjectSixsPatientHasRecordsOfEveryKind) {
    QSet<qint64> visitTypes, diagnosisTypes;
    for (const Json& v : window("/workbench/queryOraPatientVisitsSimple", "P0002")) {
        visitTypes.insert(v["visitType"].get<qint64>());
    }
    EXPECT_EQ(visitTypes, (QSet<qint64>{1, 2, 3}));
    for (const Json& d : window("/workbench/queryOraPatientDiagnosesSimple", "P0002")) {
        diagnosisTypes.insert(d["diagnosisType"].get<qint64>());
    }
    EXPECT_EQ(diagnosisTypes, (QSet<qint64>{1, 2, 3}));
    QStringList orderTypes;
    for (const Json& o : window("/workbench/queryOraPatientOrdersSimple", "P0002")) {
        orderTypes << (o["orderType"].is_string()
                           ? QString::fromStdString(o["orderType"].get<std::string>())
                           : QStringLiteral("none"));
    }
    EXPECT_EQ(orderTypes, QStringList({"1", "2", "3", "4", "5", "9", "none"}));

    // The lists carry the short form; the full record has the long texts where it has them.
    const struct {
        const char* list;
        const char* single;
        const char* longText;
    } kinds[] = {
        {"/workbench/queryOraOutPatientRecordsSimple", "/workbench/queryOutPatientRecord/",
         "hisPresent"},
        {"/workbench/queryOraPatientAdmissionsSimple", "/workbench/queryOraPatientAdmission/",
         "exaPhysical"},
        {"/workbench/queryOraPatientDischargesSimple", "/workbench/queryOraPatientDischarge/",
         "process"},
        {"/workbench/queryOraPatientProcessesSimple", "/workbench/queryOraPatientProcess/",
         "recordContent"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.list);
        const Json list = window(k.list, "P0002");
        ASSERT_EQ(list.size(), 2u);
        QList<bool> full;
        for (const Json& e : list) {
            EXPECT_TRUE(e[k.longText].is_null());
            const Json record =
                send(QString::fromLatin1(k.single) + QString::number(e["id"].get<qint64>()),
                     Json::object())["data"];
            full << record[k.longText].is_string();
        }
        EXPECT_EQ(full, QList<bool>({true, false}));
    }
    EXPECT_EQ(window("/workbench/queryOraPatientExamsSimple", "P0002").size(), 1u);

    QStringList details;
    for (const Json& t : window("/workbench/queryOraPatientTestsSimple", "P0002")) {
        if (!t["testId"].is_string()) {
            details << QStringLiteral("no test id");
            continue;
        }
        const Json answer = send("/workbench/queryOraPatientTestDetail/" +
                                     QString::fromStdString(t["testId"].get<std::string>()),
                                 Json::object());
        details << QString::fromStdString(answer["data"].get<std::string>());
    }
    EXPECT_EQ(details, QStringList({"甲状腺功能：结果均在参考范围内", "", "no test id"}));

    EXPECT_EQ(window("/workbench/queryOraPatientVisitsSimple", "P0001").size(), 1u)
        << "the other patient keeps its records";
}

TEST_F(SubjectWorkspaceSeedTest, TheFlowTreeReachesEveryFlowType) {
    const Json tree = send("/workbench/queryResearchSchedule/104", Json{{"id", 104}})["data"];
    ASSERT_EQ(tree.size(), 1u);
    QList<qint64> tableTypes;
    for (const Json& e : tree[0]["list"]) {
        tableTypes << (e.contains("tableType") ? e["tableType"].get<qint64>() : -1);
        EXPECT_TRUE(e["jsonId"].is_number_integer()) << e["nodeId"];
    }
    EXPECT_EQ(tableTypes, QList<qint64>({3, 4, 7, 10, 13, 14, 21, 25, 29, 41, -1}));
    EXPECT_EQ(send("/workbench/queryResearchSchedule/101", Json{{"id", 101}})["data"].size(), 3u)
        << "the older trees stay as they were";
}

TEST_F(SubjectWorkspaceSeedTest,
       SubjectDataDetailsCarrySummariesAndReportsOfEveryTypeOnSeveralDays) {
    const Json details = send("/workbench/querySubjectDataDetail",
                              Json{{"userId", 9001}, {"twinId", 5}, {"groupId", 7}})["data"];
    QSet<qint64> types;
    QSet<QDate> days;
    for (const Json& r : details["reportList"]) {
        if (!r.contains("type")) continue;
        const qint64 type = r["type"].get<qint64>();
        types.insert(type);
        if (type != 102) {
            days.insert(QDateTime::fromMSecsSinceEpoch(r["createTime"].get<qint64>()).date());
        }
    }
    EXPECT_EQ(types, (QSet<qint64>{100, 101, 102, 103}));
    EXPECT_EQ(days.size(), 3);
    ASSERT_EQ(details["quizList"].size(), 1u);
    const Json& quiz = details["quizList"][0];
    const Json answers = send("/user/queryUserQuizDataDetails",
                              Json{{"quizId", quiz["id"]}, {"jsonId", quiz["jsonId"]}});
    EXPECT_EQ(answers["code"], 200) << "the listed result's answers can be opened";
    EXPECT_FALSE(answers["data"]["questionList"].empty());

    QSet<QString> phases;
    for (const Json& s : details["summaryList"]) {
        EXPECT_EQ(s["twinId"], 5);
        EXPECT_EQ(s["groupId"], 7);
        EXPECT_EQ(Json::parse(s["summary"].get<std::string>()).size(), 2u);
        phases.insert(s["phase"].is_string() ? QString::fromStdString(s["phase"].get<std::string>())
                                             : QStringLiteral("none"));
        days.remove(QDateTime::fromMSecsSinceEpoch(s["createTime"].get<qint64>()).date());
    }
    EXPECT_EQ(phases, (QSet<QString>{"4W", "none"}));
    EXPECT_TRUE(days.isEmpty()) << "the summaries fall on the reports' days";
}

TEST_F(SubjectWorkspaceSeedTest, TheLibraryHoldsEveryNodeTypeInEveryLanguage) {
    const auto entriesByType = [this](qint64 language) {
        QMap<qint64, QSet<qint64>> languages;
        const Json categories =
            send(QStringLiteral("/item/queryConfigResources/1/%1").arg(language))["data"];
        for (const Json& c : categories) {
            for (const Json& e : c["list"]) {
                languages[c["nodeType"].get<qint64>()].insert(e["language"].get<qint64>());
            }
        }
        return languages;
    };
    const QMap<qint64, QSet<qint64>> all = entriesByType(0);
    for (const qint64 nodeType : {326, 325, 324, 346}) {
        EXPECT_EQ(all.value(nodeType), (QSet<qint64>{1, 2, 9, 6})) << nodeType;
    }
    for (const qint64 language : {1, 2, 9, 6}) {
        const QMap<qint64, QSet<qint64>> one = entriesByType(language);
        for (const qint64 nodeType : {326, 325, 324, 346}) {
            EXPECT_EQ(one.value(nodeType), QSet<qint64>{language}) << nodeType << " " << language;
        }
    }
    EXPECT_EQ(entriesByType(1).value(330), QSet<qint64>{1}) << "the evaluator's quizzes stay";
}

// Started from the library or the evaluator, a training, an audio or a video entry joins a
// template the gateway scripts, not an empty conversation.
TEST_F(SubjectWorkspaceSeedTest, TheLibrarysTrainingsAndClipsOpenScriptedQuestionnaires) {
    const QMap<qint64, qint64> scripted{{326, devserver::exercise_flow::kQuizId},
                                        {325, devserver::media_flow::kQuizId},
                                        {324, devserver::media_flow::kQuizId}};
    const Json categories = send(QStringLiteral("/item/queryConfigResources/1/0"))["data"];
    int checked = 0;
    for (const Json& c : categories) {
        const qint64 nodeType = c["nodeType"].get<qint64>();
        if (!scripted.contains(nodeType)) continue;
        for (const Json& e : c["list"]) {
            EXPECT_EQ(e["jsonId"], scripted.value(nodeType)) << e["text"];
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 * 8);
}

}  // namespace
