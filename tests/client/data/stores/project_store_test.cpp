#include "client/data/stores/project_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "client/data/project_api.h"
#include "client/data/project_repository.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/errors.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/error_store.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ProjectStoreTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        _languageType = framework::Config::languageType;
        framework::Config::languageType = 9;
        login();
        store = std::make_unique<client::ProjectStore>(std::make_shared<client::ProjectRepository>(
            std::make_shared<client::ProjectApi>(dioClient)));
    }
    void TearDown() override {
        store.reset();
        framework::Config::languageType = _languageType;
        ApiTest::TearDown();
    }

    std::unique_ptr<client::ProjectStore> store;

private:
    int _languageType = 0;
};

TEST_F(ProjectStoreTest, LoadsReplaceTheListsAndQueriesHandOutCopies) {
    QSignalSpy projectsChanged(store.get(), &client::ProjectStore::researchProjectsChanged);
    EXPECT_EQ(runTask(store->getAllProjects()).size(), 3);
    EXPECT_EQ(projectsChanged.count(), 1);
    runTask(store->getAllGroups());
    EXPECT_EQ(store->researchGroups().size(), 3) << "only the groups in use";
    EXPECT_EQ(store->projectId(), 0);
    EXPECT_EQ(store->taskGroupId(), 0);

    QList<models::ResearchGroup> first = store->queryGroups(1);
    ASSERT_EQ(first.size(), 3);
    first.clear();
    EXPECT_EQ(store->queryGroups(1).size(), 3) << "a query hands out a copy";
    EXPECT_TRUE(store->queryGroups(2).isEmpty());
    EXPECT_EQ(store->queryProject(2).dutyMode, 1);

    EXPECT_EQ(store->resetSelectedGroup(10).id, 10);
    EXPECT_EQ(store->taskGroupId(), 10);
    EXPECT_THROW(store->resetSelectedGroup(11), framework::NotFoundError) << "disabled";
    EXPECT_EQ(store->taskGroupId(), 10) << "an unknown id keeps the selection";
    EXPECT_THROW(store->queryProject(99), framework::NotFoundError);
    EXPECT_THROW(store->queryGroup(99), framework::NotFoundError);
}

TEST_F(ProjectStoreTest, SelectingAProjectLoadsItsMembersAndNoneSendsNothing) {
    runTask(store->getAllProjects());
    runTask(store->setSelectedProject(store->queryProject(1)));
    EXPECT_EQ(store->projectId(), 1);
    EXPECT_EQ(store->projectMembers().size(), 2);

    const auto before = server->requestsTo("/workbench/queryResearchMembers/1").size();
    runTask(store->setSelectedProject(std::nullopt));
    EXPECT_FALSE(store->selectedProject().has_value());
    EXPECT_EQ(store->projectId(), 0);
    EXPECT_EQ(store->projectMembers().size(), 2) << "the members stay";
    EXPECT_EQ(server->requestsTo("/workbench/queryResearchMembers/1").size(), before);
}

TEST_F(ProjectStoreTest, AFailedLoadKeepsTheListAndShowsTheLayersTextForAMoment) {
    runTask(store->getAllGroups());
    server->injectFault("/workbench/queryResearchTaskGroup",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    EXPECT_THROW(runTask(store->getAllGroups()), framework::DriskDioException);
    EXPECT_EQ(store->researchGroups().size(), 3);
    EXPECT_EQ(store->errorStore().errorMessage(),
              QStringLiteral("Connection to API server failed due to internet connection"));
    EXPECT_TRUE(waitUntil([&] { return store->errorStore().errorMessage().isEmpty(); }));

    // A reply that does not decode is not the HTTP layer's: the message stays as it is.
    server->injectFault("/workbench/queryResearchTaskGroup",
                        {.body = QByteArray(R"({"code":200,"errorMsg":null,"data":{}})")});
    EXPECT_THROW(runTask(store->getAllGroups()), framework::JsonTypeError);
    EXPECT_TRUE(store->errorStore().errorMessage().isEmpty());
    EXPECT_EQ(store->researchGroups().size(), 3);

    runTask(store->getAllProjects());
    server->injectFault("/workbench/queryResearchMembers/2", {.envelopeCode = 406});
    EXPECT_THROW(runTask(store->setSelectedProject(store->queryProject(2))),
                 framework::DriskDioException);
    EXPECT_EQ(store->projectId(), 2) << "the new project stays selected";
}

TEST_F(ProjectStoreTest, ALateAnswerCompletesItsOwnCallAndWritesNothing) {
    runTask(store->getAllProjects());
    server->injectFault("/workbench/queryResearchMembers/1", {.delayMs = 400});
    QCoro::Task<> slow = store->setSelectedProject(store->queryProject(1));
    runTask(store->setSelectedProject(store->queryProject(2)));
    EXPECT_TRUE(store->projectMembers().isEmpty());
    runTask(std::move(slow));
    EXPECT_EQ(store->projectId(), 2);
    EXPECT_TRUE(store->projectMembers().isEmpty())
        << "the members always belong to the selected project";

    server->injectFault("/workbench/queryResearchMembers/1", {.delayMs = 300});
    QCoro::Task<QList<research::ResearchMember>> own = store->refreshProjectMembers(1);
    runTask(store->refreshProjectMembers(2));
    EXPECT_EQ(runTask(std::move(own)).size(), 2) << "the older call still gets its answer";
    EXPECT_TRUE(store->projectMembers().isEmpty());
}

TEST_F(ProjectStoreTest, AnotherAccountStartsFromAnEmptyStore) {
    runTask(store->getAllProjects());
    runTask(store->getAllGroups());
    runTask(store->setSelectedProject(store->queryProject(1)));
    store->resetSelectedGroup(7);

    server->injectFault("/workbench/queryResearchTaskGroup", {.delayMs = 300});
    QCoro::Task<QList<models::ResearchGroup>> underWay = store->getAllGroups();
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_TRUE(store->researchProjects().isEmpty());
    EXPECT_TRUE(store->researchGroups().isEmpty());
    EXPECT_TRUE(store->projectMembers().isEmpty());
    EXPECT_EQ(store->projectId(), 0);
    EXPECT_EQ(store->taskGroupId(), 0);
    runTask(std::move(underWay));
    EXPECT_TRUE(store->researchGroups().isEmpty())
        << "an answer of the previous account is dropped";
}

TEST_F(ProjectStoreTest, TheTextFormListsTheFieldsInOrder) {
    const QString text = store->toString();
    EXPECT_EQ(text,
              QStringLiteral("researchProjects: [],\nselectedProject: null,\nresearchGroups: [],\n"
                             "selectedGroup: null,\nprojectMembers: [],\nuserSubject: null\n    "));
    runTask(store->getAllProjects());
    EXPECT_TRUE(store->toString().startsWith(QStringLiteral("researchProjects: [{id: 1, ")))
        << store->toString().left(60).toStdString();
}

}  // namespace
