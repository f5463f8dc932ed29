#include "models/api/subject_api.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/config/config.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using framework::json::parse;
using models_test::messageOf;
using testing_support::runTask;

class SubjectApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        _savedUploadUrl = framework::Config::uploadUrl;
        framework::Config::uploadUrl = server->uploadBaseUrl();
        login();
        demo = server->database().demoAccountId();
        api = std::make_shared<models::SubjectApi>(dioClient);
    }
    void TearDown() override {
        framework::Config::uploadUrl = _savedUploadUrl;
        ApiTest::TearDown();
    }

    std::shared_ptr<models::SubjectApi> api;
    qint64 demo = 0;

private:
    QString _savedUploadUrl;
};

TEST_F(SubjectApiTest, ReadsASubjectWithAllItsKeysAndRefusesAForeignOne) {
    const models::UserSubject s = runTask(api->querySubjectById(5));
    EXPECT_EQ(s.name, "张晓明");
    EXPECT_EQ(s.clinicalId, 101);
    EXPECT_EQ(s.taskTotal, 12);
    EXPECT_EQ(s.phoneNumberHide(), "138****5678");
    EXPECT_EQ(s.toJson().size(), 39u);
    EXPECT_NE(s.reportActivityMap().first().second, 0) << "today has reports";
    EXPECT_EQ(server->requestsTo("/workbench/querySubjectById/5").last().method, "GET");

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_EQ(messageOf(failure(api->querySubjectById(5))), "被试不存在");
}

TEST_F(SubjectApiTest, EnvelopeFailuresAreReportedOnceAndRethrown) {
    const QString path = QStringLiteral("/workbench/querySubjectById/6");
    const struct {
        const char* name;
        devserver::Fault fault;
    } faults[] = {
        // The first 401 is answered by a refresh and one retry.
        {"401", {.envelopeCode = 401, .errorMsg = QStringLiteral("登录已过期"), .times = 2}},
        {"500", {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")}},
        {"data null", {.nullData = true}},
        {"bare 503", {.httpStatus = 503}},
        {"a list as data", {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")}},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        server->injectFault(path, f.fault);
        failure(api->querySubjectById(6));
    }
    server->injectFault(path, {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[]})")});
    EXPECT_THROW(runTask(api->querySubjectById(6)), framework::JsonTypeError);
}

TEST_F(SubjectApiTest, PagesSubjectsWithTheBodyInItsOrder) {
    const auto page = runTask(api->querySubjectPage(1, 7));
    ASSERT_TRUE(page.result);
    EXPECT_EQ(page.result->size(), 3);
    EXPECT_EQ(lastBodyText("/workbench/querySubjectPage"),
              R"({"projectId":-1,"groupId":7,"current":1,"size":36,"keyword":"",)"
              R"("researchId":-1,"quality":false})");

    const auto found = runTask(api->querySubjectPage(
        1, 7, {.keyword = QStringLiteral("思雨"), .projectId = 1, .quality = true, .size = 2}));
    ASSERT_TRUE(found.result);
    ASSERT_EQ(found.result->size(), 1);
    EXPECT_EQ(found.result->first().id, 6);
    EXPECT_EQ(lastBodyText("/workbench/querySubjectPage"),
              R"({"projectId":1,"groupId":7,"current":1,"size":2,"keyword":"思雨",)"
              R"("researchId":-1,"quality":true})");
}

TEST_F(SubjectApiTest, EnrolsUpdatesAndBindsSubjects) {
    const QString form = QStringLiteral(R"({"name":"赵一","groupId":8,"gender":2,"age":22})");
    const models::UserSubject created = runTask(api->createSubject(form));
    EXPECT_EQ(created.name, "赵一");
    EXPECT_EQ(created.groupId, 8);
    EXPECT_EQ(created.gender, 2);
    EXPECT_EQ(server->requestsTo("/workbench/createUserSubject").last().body, parse(form))
        << "the text is sent unchanged";

    const models::UserSubject updated = runTask(
        api->updateUserSubject(QStringLiteral(R"({"id":%1,"remark":"已随访"})").arg(created.id)));
    EXPECT_EQ(updated.remark, "已随访");
    EXPECT_EQ(runTask(api->querySubjectById(created.id)), updated);

    const models::UserSubject bound = runTask(api->bindClinicalToSubject(1, 7, 6, 202));
    EXPECT_EQ(bound.clinicalId, 202);
    EXPECT_EQ(lastBodyText("/workbench/bindClinicalToSubject"),
              R"({"projectId":1,"groupId":7,"subjectId":6,"clinicalId":202})");
    const models::UserSubject fresh = runTask(api->bindClinicalToSubject(1, 8, -1, 202));
    EXPECT_GT(fresh.id, created.id) << "-1 enrols a new subject for the patient";

    const QList<models::UserSubject> linked = runTask(api->queryClinicalSubjects(202));
    ASSERT_EQ(linked.size(), 2);
    EXPECT_EQ(linked[0].id, 6);
    EXPECT_EQ(lastBodyText("/workbench/queryClinicalSubjects"), R"({"id":202})");
}

TEST_F(SubjectApiTest, ListsProjectsAndGroupsOfTheAccountOnly) {
    const QList<framework::UserProject> projects = runTask(api->queryResearchProjectList());
    ASSERT_EQ(projects.size(), 5) << "three of the export demo";
    EXPECT_EQ(projects[0].dutyMode, 0);
    EXPECT_EQ(projects[0].totalCount, 12);
    EXPECT_EQ(projects[1].dutyMode, 1);
    EXPECT_EQ(projects[1].totalCount, 0);
    EXPECT_EQ(projects[2].totalCount, 60);
    EXPECT_TRUE(runTask(api->queryResearchGroups(projects[3].id)).isEmpty());

    // A project's groups are those the subject pages list, the follow-up group's forty too.
    QStringList names;
    for (const auto& g : runTask(api->queryResearchGroups(1))) names << g.name;
    EXPECT_EQ(names, (QStringList{"干预组", "随访组", "对照组", "停用组"}));
    EXPECT_TRUE(runTask(api->queryResearchGroups(2)).isEmpty());

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_TRUE(runTask(api->queryResearchProjectList()).isEmpty());
    EXPECT_EQ(messageOf(failure(api->queryResearchGroups(1))), "项目不存在");
}

TEST_F(SubjectApiTest, ChangesTaskStatusOverPutWithoutABody) {
    EXPECT_EQ(runTask(api->changeUserTaskStatusAll(42)), 0);
    const auto all = server->requestsTo("/user/changeUserTaskStatusAll/42/0/1");
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.last().method, "PUT");
    EXPECT_TRUE(all.last().body.is_null());

    EXPECT_EQ(runTask(api->changeUserTaskStatus(999, 2)), 0) << "no such task";
    EXPECT_EQ(server->requestsTo("/user/changeUserTaskStatus/999/2").last().method, "PUT");
}

TEST_F(SubjectApiTest, RegistersUploadsAndTransfersFilesOnTheUploadHost) {
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("录音 1.wav"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3000, 'a'));
    file.close();

    const models::SubjectCollect c =
        runTask(api->createSubjectCollect(5, QStringLiteral("录音 1.wav"), local, 12));
    EXPECT_EQ(c.subjectId, 5);
    EXPECT_EQ(c.stat, 12);
    EXPECT_EQ(c.type, 2);
    const auto registered = server->uploadRequestsTo("/workbench/createSubjectCollect");
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(framework::json::dump(registered.last().body),
              QStringLiteral(R"({"subjectId":5,"fileName":"录音 1.wav","path":"%1","stat":12})")
                  .arg(local));
    EXPECT_TRUE(server->requestsTo("/workbench/createSubjectCollect").isEmpty());

    qint64 sent = 0;
    const framework::FileUploadResp uploaded = runTask(api->uploadSubjectAudio(
        QStringLiteral("test"), c.id, local, [&sent](qint64 done, qint64) { sent = done; }));
    EXPECT_FALSE(uploaded.url.isEmpty());
    EXPECT_EQ(uploaded.resId, c.id) << "the reply names the file record";
    EXPECT_EQ(uploaded.status, 2);
    EXPECT_GT(sent, 3000);
    const QString uploadPath =
        QStringLiteral("/workbench/uploadSubjectAudio/test/") + QString::number(c.id);
    EXPECT_EQ(server->uploadRequestsTo(uploadPath).size(), 1);
    EXPECT_TRUE(server->requestsTo(uploadPath).isEmpty());

    runTask(api->uploadSubjectPicture(QStringLiteral("prod"), 5, local, {}));
    EXPECT_EQ(server->uploadRequestsTo("/workbench/uploadSubjectPicture/prod/5").size(), 1);

    const framework::FileUploadResp moved =
        runTask(api->transferSubjectAudio(QStringLiteral("test"), c.id));
    EXPECT_EQ(moved.recordId, c.id);
    EXPECT_EQ(moved.status, 2) << "parsing has started";
    EXPECT_EQ(runTask(api->transferSubjectAudio(QStringLiteral("test"), c.id)).status, 3)
        << "and has finished at the next request";
    const auto transfers = server->uploadRequestsTo(
        QStringLiteral("/workbench/transferSubjectAudio/test/") + QString::number(c.id));
    ASSERT_EQ(transfers.size(), 2);
    EXPECT_EQ(transfers.last().method, "PUT");
}

TEST_F(SubjectApiTest, PagesRemarksHidesAndDownloadsFiles) {
    const auto page = runTask(api->queryCollectPage(1, 5));
    ASSERT_TRUE(page.result);
    ASSERT_EQ(page.result->size(), 9);
    EXPECT_EQ(page.total(), 10);
    EXPECT_EQ(lastBodyText("/workbench/queryCollectPage"),
              R"({"subjectId":5,"current":1,"size":9})");
    const models::SubjectCollect picture = page.result->at(0);
    const models::SubjectCollect recording = page.result->at(1);
    const models::SubjectCollect lost = page.result->at(2);
    EXPECT_TRUE(picture.isPicture());

    const models::SubjectCollect remarked =
        runTask(api->updateCollectRemark(recording.id, QStringLiteral("清晰")));
    EXPECT_EQ(remarked.remark, "清晰");
    EXPECT_EQ(lastBodyText("/workbench/updateCollectRemark"),
              QStringLiteral(R"({"id":%1,"content":"清晰"})").arg(recording.id));

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.jpg"));
    qint64 announced = 0;
    runTask(api->downloadSubjectCollect(picture.id, target,
                                        [&announced](qint64, qint64 total) { announced = total; }));
    EXPECT_EQ(announced, picture.size) << "the download announces its length";
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), picture.size);
    EXPECT_TRUE(saved.readAll().startsWith("\xFF\xD8")) << "a JPEG";

    const QString missing = dir.filePath(QStringLiteral("b.wav"));
    failure(api->downloadSubjectCollect(lost.id, missing, {}));
    EXPECT_FALSE(QFile::exists(missing)) << "a failed download leaves nothing";
    const auto second = runTask(api->queryCollectPage(2, 5));
    ASSERT_TRUE(second.result);
    ASSERT_EQ(second.result->size(), 1);
    const QString broken = dir.filePath(QStringLiteral("c.wav"));
    failure(api->downloadSubjectCollect(second.result->at(0).id, broken, {}));
    EXPECT_FALSE(QFile::exists(broken)) << "nor does one the server fails";

    runTask(api->hideSubjectCollect(lost.id));
    EXPECT_EQ(runTask(api->queryCollectPage(1, 5)).total(), 9);

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_EQ(messageOf(failure(api->queryCollectPage(1, 5))), "被试不存在");
    failure(api->updateCollectRemark(recording.id, QStringLiteral("x")));
}

}  // namespace
