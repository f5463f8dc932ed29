#include "models/api/export_api.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "devserver/dev_database.h"
#include "framework/data/network/drisk_dio_exception.h"
#include "models/json_literal.h"
#include "support/network_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;

class ExportApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        api = std::make_shared<models::ExportApi>(dioClient);
    }
    QString lastBody(const char* path) const {
        return framework::json::dump(server->requestsTo(QLatin1String(path)).last().body);
    }
    std::shared_ptr<models::ExportApi> api;
};

TEST_F(ExportApiTest, ReadsMetadataOfFormsQuestionnairesAndTables) {
    const auto forms = runTask(api->queryFormMetadataList({{3, 4}}));
    ASSERT_EQ(forms.size(), 2);
    EXPECT_EQ(forms[1].jsonId, 4);
    EXPECT_EQ(forms[0].categories.size(), 2);
    EXPECT_EQ(lastBody("/user/queryFormMetadataList"), R"({"ids":[3,4]})");
    // The demo groups' forms, one with an item of over 50 characters, read as every form does.
    const auto demoForms = runTask(api->queryFormMetadataList({{801, 803}}));
    ASSERT_EQ(demoForms.size(), 2);
    ASSERT_EQ(demoForms[1].categories.size(), 3);
    EXPECT_GT(demoForms[1].categories[2].text.value_or(QString()).size(), 50);

    const auto quizzes = runTask(api->queryQuizMetadataList({{9}}));
    ASSERT_EQ(quizzes.size(), 1);
    EXPECT_EQ(quizzes[0].quizList[1].text, "无法停止担忧");
    EXPECT_EQ(quizzes[0].dimList[0].dimId, "1");

    const auto device = runTask(api->queryDeviceHealthMetadata());
    ASSERT_EQ(device.size(), 7) << "the seven types the export reads";
    EXPECT_EQ(device[5].type, 9);
    EXPECT_EQ(device[5].headers[1].prop, "spo2");
    EXPECT_TRUE(server->requestsTo("/user/queryDeviceHealthMetadata").last().body.is_null())
        << "no body";
}

TEST_F(ExportApiTest, HospitalRepliesAreLoggedByCountAndSizeOnly) {
    const auto types = runTask(api->queryOraPatientMetadata());
    ASSERT_EQ(types.size(), 4) << "the four clinical record types";
    EXPECT_EQ(types[1].name, "住院记录");

    models::OraPatientsExportRequest request;
    request.pair = {{QStringLiteral(""), QStringLiteral("P001")},
                    {QStringLiteral("IDX2"), QStringLiteral("")}};
    request.startTime = 1;
    request.endTime = 2;
    request.dataTypes = {1, 2};
    const auto patients = runTask(api->queryOraPatientsTableRows(request));
    ASSERT_EQ(patients.size(), 2);
    EXPECT_EQ(patients[0].patIndex, "") << "absent in the reply";
    EXPECT_EQ(patients[0].patIdNo, "P001");
    EXPECT_EQ(patients[1].dataRows[1].rows.size(), 60);
    EXPECT_EQ(lastBody("/workbench/queryOraPatientsTableRows"),
              R"({"pair":[{"patIndex":"","patIdNo":"P001"},{"patIndex":"IDX2","patIdNo":""}],)"
              R"("startTime":1,"endTime":2,"dataTypes":[1,2],"format":null})");

    const QString logs = appStore->logs();
    EXPECT_TRUE(logs.contains(QStringLiteral("queryOraPatientMetadata: 4 rows, ")));
    const QRegularExpression line(
        QStringLiteral("queryOraPatientsTableRows: 2 rows, (\\d+) bytes"));
    const QRegularExpressionMatch m = line.match(logs);
    ASSERT_TRUE(m.hasMatch()) << logs.toStdString();
    EXPECT_GT(m.captured(1).toLongLong(), 10000);
    EXPECT_FALSE(logs.contains(QStringLiteral("失眠障碍"))) << "no patient record in the log";
}

TEST_F(ExportApiTest, ReadsDeviceTablesAndTheRecordsOfAUserAndAGroup) {
    // Subject 5 has the demo account; subject 6 has none (-1).
    const qint64 demo = server->database().demoAccountId();
    const QString demoText = QString::number(demo);
    const auto tables = runTask(api->queryMultiDeviceHealthTableRows({{demo}, 100, 200, {1, 9}}));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].userId, demo);
    EXPECT_EQ(tables[0].dataRows[1].rows[2].getValue(QStringLiteral("spo2")), Json(99));
    EXPECT_EQ(
        lastBody("/user/queryMultiDeviceHealthTableRows"),
        R"({"userIds":[)" + demoText + R"(],"startTime":100,"endTime":200,"dataTypes":[1,9]})");

    const auto forms = runTask(api->queryUserFormList({demo, 5, 1, {3}, 100, 200}));
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].categories().size(), 2);
    EXPECT_EQ(lastBody("/user/queryUserFormList"),
              R"({"userId":)" + demoText +
                  R"(,"twinId":5,"product":1,"jsonIds":[3],"startTime":100,"endTime":200})");
    const auto quizzes = runTask(api->queryGroupQuizList({{demo, -1}, {5, 6}, 1, {9}, 100, 200}));
    ASSERT_EQ(quizzes.size(), 2);
    EXPECT_EQ(quizzes[1].twinId, 6);
    EXPECT_EQ(quizzes[0].twinName, QStringLiteral("张晓明"));
    // The export matches dimensions by text ids.
    ASSERT_TRUE(quizzes[0].results);
    EXPECT_EQ(framework::json::parse(*quizzes[0].results)[0]["dimId"], Json("1"));
    EXPECT_EQ(lastBody("/user/queryGroupQuizList"),
              R"({"userIds":[)" + demoText +
                  R"(,-1],"twinIds":[5,6],"product":1,"jsonIds":[9],)"
                  R"("startTime":100,"endTime":200})");
    EXPECT_EQ(runTask(api->queryUserQuizList({demo, 5, 1, {}, 100, 200})).size(), 0);
    EXPECT_EQ(runTask(api->queryGroupFormList({{}, {}, 1, {3}, 100, 200})).size(), 0);
}

TEST_F(ExportApiTest, AnotherAccountsSubjectsAndUsersAreRefused) {
    const qint64 demo = server->database().demoAccountId();
    const qint64 stranger = demo + 1000;
    const auto refused = [](auto task) {
        try {
            runTask(std::move(task));
        } catch (const framework::DriskDioException& e) {
            return e.message().value_or(QString());
        }
        return QStringLiteral("answered");
    };
    EXPECT_EQ(refused(api->queryMultiDeviceHealthTableRows({{demo, stranger}, 100, 200, {1}})),
              "用户不存在");
    EXPECT_EQ(refused(api->queryUserFormList({demo, 999, 1, {3}, 100, 200})), "被试不存在");
    EXPECT_EQ(refused(api->queryUserQuizList({stranger, 5, 1, {3}, 100, 200})), "用户不存在");
    EXPECT_EQ(refused(api->queryGroupFormList({{demo, -1}, {5, 999}, 1, {3}, 100, 200})),
              "被试不存在");
}

TEST_F(ExportApiTest, FailuresAreReportedAndRethrownAndNeverAnEmptyList) {
    const char* path = "/workbench/queryOraPatientMetadata";
    server->injectFault(path, {.nullData = true});
    EXPECT_THROW(runTask(api->queryOraPatientMetadata()), std::exception);
    server->injectFault(path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[1]})")});
    EXPECT_THROW(runTask(api->queryOraPatientMetadata()), framework::JsonTypeError);
    EXPECT_TRUE(
        appStore->logs().contains(QStringLiteral("queryOraPatientMetadata: 1 rows, 3 bytes")))
        << "logged before the parse";
    server->injectFault("/user/queryFormMetadataList", {.envelopeCode = 500});
    EXPECT_THROW(runTask(api->queryFormMetadataList({{1}})), framework::DriskDioException);
    server->injectFault("/user/queryFormMetadataList",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")});
    EXPECT_TRUE(runTask(api->queryFormMetadataList({{1}})).isEmpty());
}

}  // namespace
