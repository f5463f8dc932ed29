#include "devserver/endpoints/export_demo_seed.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <algorithm>
#include <limits>
#include <tuple>

#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;

class ExportDemoSeedTest : public testing_support::DevServerTest {
protected:
    // The reply's data of a POST as the demo account; fails the test on another code.
    Json data(const QString& apiPath, const Json& body, int code = 200) {
        const Json reply =
            testing_support::runTask(postAsync(server->apiBaseUrl() + apiPath, body));
        EXPECT_EQ(reply.value("code", Json()), code) << apiPath.toStdString() << reply.dump();
        return reply.value("data", Json());
    }

    QCoro::Task<Json> postAsync(QString url, Json body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader(
            "token", server->database().issueToken(server->database().demoAccountId()).toUtf8());
        std::unique_ptr<QNetworkReply> reply(
            co_await nam.post(request, framework::json::dumpUtf8(body)));
        co_return framework::json::tryParse(reply->readAll()).value_or(Json());
    }

    Json subjectPage(qint64 projectId, qint64 groupId, qint64 current) {
        return data("/workbench/querySubjectPage", Json{{"projectId", projectId},
                                                        {"groupId", groupId},
                                                        {"current", current},
                                                        {"size", 20},
                                                        {"keyword", ""},
                                                        {"researchId", 0},
                                                        {"quality", false}});
    }

    QNetworkAccessManager nam;
};

TEST_F(ExportDemoSeedTest, TheDemoProjectHoldsSixtySubjectsOverThreePagesBesideTheFirstSeed) {
    QStringList names;
    for (const Json& p : data("/workbench/queryResearchProjectList", Json::object())) {
        names.append(QString::fromStdString(p["name"].get<std::string>()));
    }
    EXPECT_TRUE(names.contains("演示项目") && names.contains("演示空项目") &&
                names.contains("演示分页项目"))
        << names.join(u',').toStdString();
    EXPECT_EQ(data("/workbench/queryResearchGroups/41", Json::object()).size(), 2u);
    EXPECT_EQ(data("/workbench/queryResearchGroups/42", Json::object()), Json::array());

    QList<Json> subjects;
    for (qint64 page = 1; page <= 3; ++page) {
        const Json reply = subjectPage(devserver::kExportDemoProjectId, 0, page);
        EXPECT_EQ(reply["page"]["total"], 60);
        EXPECT_EQ(reply["result"].size(), 20u) << page;
        for (const Json& s : reply["result"]) subjects.append(s);
    }
    EXPECT_TRUE(subjectPage(devserver::kExportDemoProjectId, 0, 4)["result"].empty());
    EXPECT_EQ(subjectPage(devserver::kExportDemoProjectId, 43, 1)["page"]["total"], 30);
    // The first project keeps its own: three subjects and the follow-up group's 77.
    EXPECT_EQ(subjectPage(1, 0, 1)["page"]["total"], 80);
    EXPECT_EQ(subjectPage(0, 0, 1)["page"]["total"], 80);

    int withoutAccount = 0;
    int withoutNumber = 0;
    qint64 earliest = std::numeric_limits<qint64>::max();
    qint64 latest = 0;
    for (const Json& s : subjects) {
        withoutAccount += s["userId"] == -1;
        withoutNumber += s["subjectNum"].is_null();
        earliest = std::min(earliest, s["createTime"].get<qint64>());
        latest = std::max(latest, s["createTime"].get<qint64>());
    }
    EXPECT_EQ(withoutAccount, 20);
    EXPECT_GT(withoutNumber, 0);
    EXPECT_GT(latest - earliest, 300LL * 24 * 3600 * 1000) << "enrolments spread over a year";
    // One subject's number is another's index.
    EXPECT_EQ(subjects[2]["subjectNo"], subjects[1]["subjectIndex"]);
    EXPECT_TRUE(subjects[2]["subjectIndex"].is_null());
}

TEST_F(ExportDemoSeedTest, ThePagedProjectsSecondPageFailsOnceThenServesItsTwenty) {
    const Json groups = data("/workbench/queryResearchGroups/45", Json::object());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]["id"], devserver::kExportPagedGroupId);

    const Json first = subjectPage(devserver::kExportPagedProjectId, 0, 1);
    EXPECT_EQ(first["page"]["total"], 45);
    EXPECT_EQ(first["result"].size(), 20u);
    EXPECT_TRUE(data("/workbench/querySubjectPage",
                     Json{{"projectId", devserver::kExportPagedProjectId},
                          {"groupId", devserver::kExportPagedGroupId},
                          {"current", 2},
                          {"size", 20},
                          {"keyword", ""},
                          {"researchId", 0},
                          {"quality", false}},
                     500)
                    .is_null());
    QSet<qint64> ids;
    for (const auto& [page, count] : {std::pair{1, 20u}, std::pair{2, 20u}, std::pair{3, 5u}}) {
        const Json reply = subjectPage(devserver::kExportPagedProjectId, 0, page);
        ASSERT_EQ(reply["result"].size(), count) << page;
        for (const Json& s : reply["result"]) {
            EXPECT_EQ(s["projectId"], devserver::kExportPagedProjectId);
            EXPECT_TRUE(s["subjectIndex"].is_null() && s["subjectNo"].is_null());
            ids.insert(s["id"].get<qint64>());
        }
    }
    EXPECT_EQ(ids.size(), 45);
    // The demo project's second page never fails, and the first project's figures stay its own.
    EXPECT_EQ(subjectPage(devserver::kExportDemoProjectId, 0, 2)["result"].size(), 20u);
    EXPECT_EQ(subjectPage(1, 0, 1)["page"]["total"], 80);
}

TEST_F(ExportDemoSeedTest, TwoPatientsHaveClinicalRowsAndTheCrossedPairsProfileFails) {
    const Json pairs = Json::array({{{"patIndex", "IDX101"}, {"patIdNo", "C101"}},
                                    {{"patIndex", "IDX102"}, {"patIdNo", "C102"}},
                                    {{"patIndex", ""}, {"patIdNo", "IDX102"}}});
    const Json patients =
        data("/workbench/queryOraPatientsTableRows", Json{{"pair", pairs},
                                                          {"startTime", 0},
                                                          {"endTime", 1},
                                                          {"dataTypes", Json::array({1, 2})},
                                                          {"format", nullptr}});
    ASSERT_EQ(patients.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        for (const Json& table : patients[i]["dataRows"]) {
            EXPECT_EQ(table["rows"].size(), i < 2 ? 60u : 0u) << i;
        }
    }
    for (const auto& [patIdNo, patIndex, code] :
         {std::tuple{"C101", "IDX101", 200}, std::tuple{"IDX102", "", 406}}) {
        data("/workbench/queryOraPatientProfileSimple",
             Json{{"patIdNo", patIdNo}, {"patIndex", patIndex}, {"visitNo", ""}}, code);
    }
}

// Each clinical row carries its record time, in epoch milliseconds inside the asked range, and
// its visit time is that moment.
TEST_F(ExportDemoSeedTest, ClinicalRowsCarryARecordTimeInsideTheRange) {
    const qint64 day = QDateTime(QDate(2024, 5, 1), QTime(0, 0)).toMSecsSinceEpoch();
    for (const auto& [start, end] : {std::pair<qint64, qint64>{day, day + 86'400'000},
                                     {day + 86'399'000, day + 86'460'000},
                                     {day, day},
                                     {0, std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(testing::Message() << start << ".." << end);
        const Json patients =
            data("/workbench/queryOraPatientsTableRows",
                 Json{{"pair", Json::array({{{"patIndex", "IDX101"}, {"patIdNo", "C101"}}})},
                      {"startTime", start},
                      {"endTime", end},
                      {"dataTypes", Json::array({1})},
                      {"format", nullptr}});
        ASSERT_EQ(patients.size(), 1u);
        const Json& rows = patients[0]["dataRows"][0]["rows"];
        ASSERT_EQ(rows.size(), 60u);
        qint64 previous = start;
        for (const Json& row : rows) {
            Json cells = Json::object();
            for (const Json& grid : row["grids"])
                cells[grid["prop"].get<std::string>()] = grid["value"];
            ASSERT_TRUE(cells["recordTime"].is_number_integer()) << row.dump();
            const qint64 ms = cells["recordTime"].get<qint64>();
            EXPECT_TRUE(ms >= previous && ms <= end) << ms;
            EXPECT_EQ(
                cells["visitTime"],
                QDateTime::fromMSecsSinceEpoch(ms).toString("yyyy-MM-dd HH:mm").toStdString());
            previous = ms;
        }
    }
}

TEST_F(ExportDemoSeedTest, TheFirstSubjectAnsweredTwiceAndAGroupsFormsHoldTwinZero) {
    const Json single = data("/user/queryUserQuizList", Json{{"userId", 70001},
                                                             {"twinId", 1001},
                                                             {"product", 1},
                                                             {"jsonIds", Json::array({701, 702})},
                                                             {"startTime", 0},
                                                             {"endTime", 1000}});
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0]["jsonId"], 701);
    EXPECT_EQ(single[1]["jsonId"], 701);
    EXPECT_NE(single[0]["createTime"], single[1]["createTime"]);

    const Json forms = data("/user/queryGroupFormList",
                            Json{{"userIds", Json::array({70001, 70002, -1, 70004, 70005})},
                                 {"twinIds", Json::array({1001, 1002, 1003, 1004, 1005})},
                                 {"product", 1},
                                 {"jsonIds", Json::array({801})},
                                 {"startTime", 0},
                                 {"endTime", 1000}});
    ASSERT_EQ(forms.size(), 5u);
    EXPECT_EQ(forms[3]["twinId"], 1004);
    EXPECT_EQ(forms[4]["twinId"], 0);
}

TEST_F(ExportDemoSeedTest, TheGroupsNavigationListsTheTenantsConfigsAndAFormItemRunsLong) {
    for (const Json& group : data("/workbench/queryResearchGroups/41", Json::object())) {
        EXPECT_EQ(group["subjectNavId"], 103);
    }
    QList<qint64> jsonIds;
    for (const Json& category : data("/workbench/queryResearchSchedule/103", Json{{"id", 103}})) {
        for (const Json& entry : category["list"]) jsonIds.append(entry["jsonId"].get<qint64>());
    }
    EXPECT_EQ(jsonIds, (QList<qint64>{701, 702, 801, 803}));

    const Json forms = data("/user/queryFormMetadataList", Json{{"ids", Json::array({801, 803})}});
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms[0]["categories"].size(), 2u);
    ASSERT_EQ(forms[1]["categories"].size(), 3u);
    EXPECT_GT(QString::fromStdString(forms[1]["categories"][2]["text"].get<std::string>()).size(),
              50);
    const Json summaries = data("/user/queryUserFormList", Json{{"userId", 70001},
                                                                {"twinId", 1001},
                                                                {"product", 1},
                                                                {"jsonIds", Json::array({803})},
                                                                {"startTime", 0},
                                                                {"endTime", 1000}});
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(Json::parse(summaries[0]["summary"].get<std::string>()).size(), 3u);
}

}  // namespace
