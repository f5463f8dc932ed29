#include "client/data/project_api.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>

#include "client/data/project_repository.h"
#include "framework/config/config.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using models_test::messageOf;
using testing_support::runTask;

class ProjectApiTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        _languageType = framework::Config::languageType;
        framework::Config::languageType = 9;
        login();
        api = std::make_shared<client::ProjectApi>(dioClient);
    }
    void TearDown() override {
        framework::Config::languageType = _languageType;
        ApiTest::TearDown();
    }

    const devserver::RecordedRequest& last(const QString& path) const {
        _requests = server->requestsTo(path);
        return _requests.last();
    }

    std::shared_ptr<client::ProjectApi> api;

private:
    int _languageType = 0;
    mutable QList<devserver::RecordedRequest> _requests;
};

TEST_F(ProjectApiTest, TheProjectListFollowsTheEditionInItsLastSegment) {
    const auto research = runTask(api->queryResearchProjectList());
    ASSERT_EQ(research.size(), 3);
    EXPECT_EQ(research[0].dutyMode, 0);
    EXPECT_EQ(research[1].dutyMode, 1);
    EXPECT_LT(research[2].endTime, QDateTime::currentMSecsSinceEpoch()) << "an ended project";
    EXPECT_EQ(last("/workbench/queryResearchProjectList/9").method, "GET");

    framework::Config::languageType = 10;
    EXPECT_EQ(runTask(api->queryResearchProjectList()).size(), 1);
    EXPECT_EQ(server->requestsTo("/workbench/queryResearchProjectList/10").size(), 1);
}

TEST_F(ProjectApiTest, ProjectsAreCreatedAndChangedFromTheCallersText) {
    const QString form = QStringLiteral(
        R"({"name":"新项目","description":"","startTime":1,"endTime":2,"dutyMode":1})");
    const qint64 id = runTask(api->createResearchProject(form));
    EXPECT_EQ(last("/workbench/createResearchProject").body.dump(), form.toStdString())
        << "the text goes out unchanged, in its own key order";
    EXPECT_EQ(
        runTask(api->updateResearchProject(QStringLiteral(R"({"id":%1,"name":"改名"})").arg(id))),
        1);
    const auto detail = runTask(api->queryResearchProjectDetail(id));
    EXPECT_EQ(detail.name, QStringLiteral("改名"));
    EXPECT_TRUE(detail.researchGroup.isEmpty());
    EXPECT_EQ(last("/workbench/queryResearchProjectDetail").body.dump(),
              QStringLiteral(R"({"projectId":%1})").arg(id).toStdString());
}

TEST_F(ProjectApiTest, MembersTravelInThePathWithoutABody) {
    const auto members = runTask(api->queryResearchMembers(1));
    ASSERT_EQ(members.size(), 2);
    EXPECT_FALSE(members[1].createTime.has_value());
    EXPECT_TRUE(last("/workbench/queryResearchMembers/1").body.is_null());

    const qint64 admin = server->database().accountByPhone(server->settings().adminPhone)->id;
    const auto added = runTask(api->addResearchMembers(1, admin));
    EXPECT_EQ(added.userId, admin);
    const auto& add = last(QStringLiteral("/workbench/addResearchMember/1/%1").arg(admin));
    EXPECT_EQ(add.method, "GET");
    bool noStore = false;
    for (const auto& [name, value] : add.headers) {
        noStore |= name.compare("Cache-Control", Qt::CaseInsensitive) == 0 && value == "no-store";
    }
    EXPECT_TRUE(noStore) << "a GET that changes state must not come from a cache";

    EXPECT_EQ(runTask(api->deleteResearchMembers(added.id)), 1);
    const auto& removal = last(QStringLiteral("/workbench/deleteResearchMember/%1").arg(added.id));
    EXPECT_EQ(removal.method, "DELETE");
    EXPECT_TRUE(removal.body.is_null());
    EXPECT_EQ(runTask(api->queryResearchMembers(1)).size(), 2);
}

TEST_F(ProjectApiTest, GroupsAreListedByStatusAndChangedOneByOne) {
    EXPECT_EQ(runTask(api->queryResearchGroups(1)).size(), 3);
    EXPECT_EQ(last("/workbench/queryResearchTaskGroup").body.dump(),
              R"({"scoringTask":false,"dialogTask":false,"status":1})");
    EXPECT_EQ(runTask(api->queryResearchGroups(-1)).size(), 4);

    const auto created = runTask(
        api->createResearchGroup(QStringLiteral(R"({"projectId":1,"name":"新组","status":1})")));
    EXPECT_EQ(created.name, QStringLiteral("新组"));
    EXPECT_EQ(runTask(api->changeGroupName(created.id, QStringLiteral("改名组"))).name,
              QStringLiteral("改名组"));
    EXPECT_EQ(last("/workbench/changeGroupName").body.dump(),
              QStringLiteral(R"({"id":%1,"content":"改名组"})").arg(created.id).toStdString());
    EXPECT_EQ(runTask(api->changeResearchGroupStatus(created.id, 0)).status, 0);
    EXPECT_EQ(last("/workbench/changeTaskGroupStatus").body.dump(),
              QStringLiteral(R"({"id":%1,"status":0})").arg(created.id).toStdString());
    EXPECT_TRUE(runTask(api->changeResearchGroupDefault(created.id)).selected);
    const auto updated = runTask(api->updateResearchGroup(
        QStringLiteral(R"({"id":%1,"description":"说明"})").arg(created.id)));
    EXPECT_EQ(updated.description, QStringLiteral("说明"));
}

TEST_F(ProjectApiTest, TheScheduleTreeCarriesTheNavigationIdTwice) {
    const auto categories = runTask(api->queryResearchSchedule(101));
    ASSERT_EQ(categories.size(), 3);
    EXPECT_TRUE(categories[2].list.isEmpty());
    EXPECT_FALSE(categories[1].list.first().jsonId.has_value());
    EXPECT_EQ(last("/workbench/queryResearchSchedule/101").body.dump(), R"({"id":101})");
    EXPECT_TRUE(runTask(api->queryResearchSchedule(5)).isEmpty());
}

TEST_F(ProjectApiTest, OneSubjectsRecordsComeBackDecoded) {
    auto details = runTask(api->querySubjectDataDetail(3, 5, 7));
    EXPECT_EQ(last("/workbench/querySubjectDataDetail").body.dump(),
              R"({"userId":3,"twinId":5,"groupId":7})");
    details.resetList();
    EXPECT_EQ(details.navList.size(), 5);  // today, yesterday and three report days
    EXPECT_TRUE(runTask(api->querySubjectDataSimple(3, 5, 7, 101)).isEmpty());
    EXPECT_EQ(last("/workbench/querySubjectDataSimple").body.dump(),
              R"({"userId":3,"twinId":5,"groupId":7,"jsonId":101})");
}

// The physiological reports of the data list, one per case the review handles.
TEST_F(ProjectApiTest, TheDataListHoldsThePhysiologicalReportFixtures) {
    const auto details = runTask(api->querySubjectDataDetail(3, 5, 7));
    QStringList contents;
    for (const models::UserReport& r : details.reportList) {
        if (r.type == 102) contents << r.contents.value_or(QStringLiteral("<none>"));
    }
    ASSERT_EQ(contents.size(), 4);
    const auto seeded = framework::json::parse(contents[0]);
    ASSERT_TRUE(seeded.is_object());
    const QString session = QString::fromStdString(seeded["localPath"].get<std::string>());
    EXPECT_TRUE(QDir::fromNativeSeparators(session).endsWith(
        QStringLiteral("/5_3_无编号_1/20261219120000000000")))
        << session.toStdString();
    EXPECT_EQ(contents[1], QString());
    EXPECT_TRUE(contents[2].contains(QDir::tempPath())) << "a folder outside the recordings";
    EXPECT_FALSE(framework::json::parse(contents[3]).is_object());
}

TEST_F(ProjectApiTest, EveryFailureIsReportedOnceAndRethrown) {
    const QString path = QStringLiteral("/workbench/queryResearchMembers/1");
    const struct {
        const char* name;
        devserver::Fault fault;
    } faults[] = {
        {"401 after the refresh",
         {.envelopeCode = 401, .errorMsg = QStringLiteral("登录已过期"), .times = 2}},
        {"406", {.envelopeCode = 406, .errorMsg = QStringLiteral("项目不存在")}},
        {"500", {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")}},
        {"data null", {.nullData = true}},
        {"an object for a list", {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{}})")}},
        {"a list with a number",
         {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":[2]})")}},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        server->injectFault(path, f.fault);
        failure(api->queryResearchMembers(1));
    }
    server->injectFault("/workbench/deleteResearchMember/1",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":1.0})")});
    EXPECT_THROW(runTask(api->deleteResearchMembers(1)), framework::JsonTypeError)
        << "an integer result must be a JSON integer";
    EXPECT_TRUE(runTask(api->queryResearchProjectList()).size() == 3) << "nothing stays broken";
}

TEST_F(ProjectApiTest, AnAccountOutsideTheProjectSeesNoneOfIt) {
    server->database().addAccount(QStringLiteral("13700000009"), QStringLiteral("other123456"), 1,
                                  200, QStringLiteral("外人"));
    loginAs(QStringLiteral("13700000009"), QStringLiteral("other123456"));
    EXPECT_TRUE(runTask(api->queryResearchProjectList()).isEmpty());
    EXPECT_TRUE(runTask(api->queryResearchGroups(-1)).isEmpty());
    EXPECT_EQ(messageOf(failure(api->queryResearchMembers(1))), QStringLiteral("项目不存在"));
    EXPECT_EQ(messageOf(failure(api->changeGroupName(7, QStringLiteral("x")))),
              QStringLiteral("分组不存在"));

    loginAs(server->settings().adminPhone, server->settings().adminPassword);
    EXPECT_EQ(runTask(api->queryResearchMembers(1)).size(), 2)
        << "administrators see every project";
}

TEST_F(ProjectApiTest, TheRepositoryAsksForTheGroupsInUse) {
    client::ProjectRepository repository(api);
    EXPECT_EQ(runTask(repository.queryResearchGroups()).size(), 3);
    EXPECT_EQ(last("/workbench/queryResearchTaskGroup").body["status"], 1);
    EXPECT_EQ(runTask(repository.queryProjectMembers(1)).size(), 2);
    EXPECT_EQ(runTask(repository.queryResearchProjects()).size(), 3);
    server->injectFault("/workbench/queryResearchMembers/2", {.envelopeCode = 500});
    EXPECT_THROW(runTask(repository.queryProjectMembers(2)), framework::DriskDioException);
}

}  // namespace
