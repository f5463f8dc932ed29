#include "client/data/stores/research_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "client/data/research_api.h"
#include "client/data/research_repository.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/stores/error_store.h"
#include "models/api/api_test_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class ResearchStoreTest : public models_test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        login();
        store =
            std::make_unique<client::ResearchStore>(std::make_shared<client::ResearchRepository>(
                std::make_shared<client::ResearchApi>(dioClient)));
    }
    void TearDown() override {
        store.reset();
        ApiTest::TearDown();
    }

    static models::UserSubject subject(qint64 id) {
        models::UserSubject s;
        s.id = id;
        return s;
    }

    std::unique_ptr<client::ResearchStore> store;
};

TEST_F(ResearchStoreTest, AHandOverReplacesTheOpenedSubjectOnlyWhileItIsStillOpen) {
    store->setUserSubject(subject(5));
    QSignalSpy changed(store.get(), &client::ResearchStore::userSubjectChanged);
    EXPECT_EQ(runTask(store->updateAssistantId(5, 42)).assistantId, 42);
    ASSERT_TRUE(store->userSubject().has_value());
    EXPECT_EQ(store->userSubject()->assistantId, 42);
    EXPECT_EQ(changed.count(), 1);

    // The researcher's answer is late: another subject was opened meanwhile.
    server->injectFault("/workbench/updateResearchId", {.delayMs = 300});
    QCoro::Task<models::UserSubject> late = store->updateResearchId(5, 43);
    store->setUserSubject(subject(6));
    EXPECT_EQ(runTask(std::move(late)).researchId, 43) << "the future completes either way";
    EXPECT_EQ(store->userSubject()->id, 6);
}

TEST_F(ResearchStoreTest, AFailedHandOverKeepsTheSubjectAndShowsTheLayersTextForAMoment) {
    store->setUserSubject(subject(5));
    const auto before = store->userSubject();
    server->injectFault("/workbench/updateAssistantId",
                        {.envelopeCode = 500, .errorMsg = QStringLiteral("服务异常")});
    EXPECT_THROW(runTask(store->updateAssistantId(5, 42)), framework::DriskDioException);
    EXPECT_EQ(store->userSubject(), before);
    EXPECT_FALSE(store->errorStore().errorMessage().isEmpty());
    EXPECT_TRUE(waitUntil([&] { return store->errorStore().errorMessage().isEmpty(); }));

    client::ResearchStore detached;
    EXPECT_THROW(runTask(detached.updateResearchId(5, 1)), std::logic_error);
}

TEST_F(ResearchStoreTest, TheTextFormListsEveryFieldInItsOrder) {
    EXPECT_EQ(store->toString(),
              "isLoading: false,\n"
              "createRequestBody: {},\n"
              "adsPatientDetailTmp: null,\n"
              "adsPatientDetail: null,\n"
              "adsPatientInfo: null,\n"
              "recordSelected: null,\n"
              "recordTableIndex: 0,\n"
              "recordProps: [],\n"
              "adsPatientPageQuery: null,\n"
              "userSubject: null,\n"
              "subjectPage: null\n    ");
    store->setLoading(true);
    store->setCreateRequestBody(framework::Json{{"groupId", 7}});
    client::AdsPatientPageQuery query;
    query.name = QStringLiteral("张");
    store->setAdsPatientPageQuery(query);
    const QString text = store->toString();
    EXPECT_TRUE(text.startsWith("isLoading: true,\ncreateRequestBody: {groupId: 7},\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("adsPatientPageQuery: {size: 20, current: 1")) << text.toStdString();
}

TEST_F(ResearchStoreTest, ReloginReturnsEveryFieldToItsInitialValue) {
    const QString initial = store->toString();
    store->setLoading(true);
    store->setCreateRequestBody(framework::Json{{"name", "赵小北"}});
    store->setAdsPatientPageQuery({});
    store->setAdsPatientDetailTmp(models::AdsPatientDetail{});
    store->setUserSubject(subject(5));
    store->setSubjectPage(framework::PageResult<models::UserSubject>{});
    store->setAdsPatientDetailTmp(std::nullopt);
    EXPECT_FALSE(store->adsPatientDetailTmp().has_value()) << "none clears the edited copy";

    // A hand-over under way when the account changes writes nothing afterwards.
    server->injectFault("/workbench/updateAssistantId", {.delayMs = 300});
    QCoro::Task<models::UserSubject> underWay = store->updateAssistantId(5, 42);
    QSignalSpy subjectChanged(store.get(), &client::ResearchStore::userSubjectChanged);
    framework::Application::emit(framework::EventType::relogin);
    EXPECT_EQ(subjectChanged.count(), 1);
    EXPECT_EQ(store->toString(), initial);
    store->setUserSubject(subject(5));
    runTask(std::move(underWay));
    EXPECT_EQ(store->userSubject(), subject(5)) << "the previous account's answer is dropped";
}

}  // namespace
