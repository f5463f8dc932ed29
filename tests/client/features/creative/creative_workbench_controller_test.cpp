#include "client/features/creative/kernel/creative_workbench_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "agent_benches/creative/creative_spec_fixtures.h"
#include "agent_benches/creative/drafts/creative_bench_cloud_records.h"
#include "devserver/endpoints/tools_json_endpoints.h"
#include "framework/data/sharedpref/preference_store.h"
#include "models/api/generate_api.h"
#include "support/keyring_double.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace {

using agent_benches::CreativeBenchResourceException;
using agent_benches::CreativeSpec;
using client::CreativeWorkbenchController;
using testing_support::runTask;
namespace fixtures = agent_benches::creative_fixtures;

class CreativeWorkbenchControllerTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        preferences = runTask(framework::PreferenceStore::open(
            _dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        runTask(preferences->credentialsLoaded());
        controller = newController();
    }
    void TearDown() override {
        if (controller) runTask(controller->dispose());
        controller.reset();
        NetworkTest::TearDown();
    }
    std::unique_ptr<CreativeWorkbenchController> newController() {
        return std::make_unique<CreativeWorkbenchController>(
            client::ResearchCreativeCloudServices::over(
                std::make_shared<models::GenerateApi>(dioClient)),
            client::CreativeWorkbenchContext{7, "account:7:supervisor_7", "1.4.0"},
            client::SharedPreferencesCreativeLocalDraftStore(preferences));
    }
    std::optional<QString> stored() const {
        return preferences->getString(controller->localDraftKey());
    }
    static QString canonical(const CreativeSpec& spec) {
        return QString::fromUtf8(spec.canonicalJson());
    }
    // The client request ids the stand-in received on one of its draft endpoints, in order.
    QStringList requestIds(const char* path) const {
        QStringList ids;
        for (const auto& request : server->requestsTo(QLatin1String(path))) {
            ids.append(
                QString::fromStdString(request.body.value("clientRequestId", std::string())));
        }
        return ids;
    }

    std::shared_ptr<framework::PreferenceStore> preferences;
    std::unique_ptr<CreativeWorkbenchController> controller;

private:
    QTemporaryDir _dir;
};

TEST(CreativeLocalDraftKeyTest, TheKeyNamesAuthorScopeAndVersionWithoutPrefix) {
    const client::CreativeLocalDraftKey key{7, "account:7:supervisor_7", "1.0.0"};
    EXPECT_EQ(key.value(), "creative_bench.local.v1.7.YWNjb3VudDo3OnN1cGVydmlzb3JfNw==.1.0.0");
}

TEST_F(CreativeWorkbenchControllerTest, EditsWithinTheDebounceWriteOnceWithTheLastRevision) {
    runTask(controller->flushLocalSave());
    EXPECT_FALSE(stored()) << "nothing to flush on a fresh form";

    const CreativeSpec last = fixtures::workedExampleTitled("第三版");
    controller->replace(fixtures::workedExampleTitled("第一版"));
    controller->replace(fixtures::workedExampleTitled("第二版"));
    controller->replace(last);
    EXPECT_FALSE(stored()) << "the timer has not fired: the event loop did not run";
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored().has_value(); }, 5000));
    EXPECT_EQ(stored(), canonical(last));

    // A flush writes at once, before the timer fires.
    controller->replace(fixtures::workedExampleTitled("第四版"));
    runTask(controller->flushLocalSave());
    EXPECT_EQ(stored(), canonical(fixtures::workedExampleTitled("第四版")));
}

TEST_F(CreativeWorkbenchControllerTest, ARestoredCopyIsANewRevisionAfterTheDefaultForm) {
    controller->replace(fixtures::workedExample());
    runTask(controller->flushLocalSave());
    controller = newController();
    ASSERT_TRUE(runTask(controller->restore()));
    EXPECT_EQ(controller->editor().revisionCount(), 2);
    EXPECT_EQ(controller->editor().index(), 1);
    EXPECT_EQ(controller->editor().current(), fixtures::workedExample());
    controller->undo();
    EXPECT_EQ(controller->editor().current(), CreativeWorkbenchController::defaultForm());

    EXPECT_FALSE(runTask(controller->restoreFromRunSnapshot(framework::Json{{"spec", "  "}})));
    EXPECT_FALSE(runTask(controller->restoreFromRunSnapshot(framework::Json{{"spec", "{"}})));
    const framework::Json snapshot = controller->snapshotForRun();
    EXPECT_EQ(snapshot.value("revision", 0), 1);
    ASSERT_TRUE(runTask(controller->restoreFromRunSnapshot(snapshot)));
    EXPECT_EQ(controller->editor().current(), CreativeWorkbenchController::defaultForm());
}

TEST_F(CreativeWorkbenchControllerTest, ASaveIdBelongsToOneRevisionOfOneScope) {
    controller->replace(fixtures::workedExample());
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    ASSERT_TRUE(controller->cloudSession().draftId);
    EXPECT_FALSE(controller->hasUnsavedChanges());
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    const QStringList created = requestIds("/item/createToolsJson");
    const QStringList updated = requestIds("/item/updateToolsJson");
    ASSERT_EQ(created.size(), 1);
    ASSERT_EQ(updated.size(), 1);
    EXPECT_TRUE(updated[0].startsWith(created[0].left(created[0].lastIndexOf(u'-'))))
        << "the same revision again in the same scope";

    // A delivered form is a new form: the same revision number gets a new id.
    const qint64 revision = controller->editor().revisionNumber();
    controller->undo();
    controller->acceptRuntimeDelivery(fixtures::workedExample());
    ASSERT_EQ(controller->editor().revisionNumber(), revision);
    EXPECT_FALSE(controller->cloudSession().draftId);
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    const QStringList createdAgain = requestIds("/item/createToolsJson");
    ASSERT_EQ(createdAgain.size(), 2);
    EXPECT_NE(createdAgain[1], createdAgain[0]);
}

TEST_F(CreativeWorkbenchControllerTest, OneRevisionSavedAgainAndAgainIsWrittenEachTime) {
    controller->replace(fixtures::workedExample());
    for (int save = 0; save < 3; ++save) {
        EXPECT_TRUE(runTask(controller->saveCloudDraft())) << "save " << save;
    }
    const QStringList updated = requestIds("/item/updateToolsJson");
    ASSERT_EQ(updated.size(), 2);
    EXPECT_NE(updated[1], updated[0]) << "each update expects another server revision";

    // Saved, then asked for review and not confirmed: the next review saves and prepares again.
    ASSERT_TRUE(runTask(controller->prepareReview()));
    EXPECT_TRUE(runTask(controller->saveCloudDraft()));
    EXPECT_TRUE(runTask(controller->prepareReview()));
    EXPECT_TRUE(runTask(controller->submitPreparedReview()));
}

TEST_F(CreativeWorkbenchControllerTest, AnEditAfterUndoIsSavedUnderItsOwnId) {
    controller->replace(fixtures::workedExampleTitled("第一版"));
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    controller->replace(fixtures::workedExampleTitled("第二版"));
    const qint64 revision = controller->editor().revisionNumber();
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));

    // The same revision number again, with other content.
    controller->undo();
    controller->replace(fixtures::workedExampleTitled("第二版改"));
    ASSERT_EQ(controller->editor().revisionNumber(), revision);
    EXPECT_TRUE(runTask(controller->saveCloudDraft()));
    EXPECT_FALSE(controller->hasUnsavedChanges());
    const QStringList updated = requestIds("/item/updateToolsJson");
    ASSERT_EQ(updated.size(), 2);
    EXPECT_NE(updated[1], updated[0]);

    // What the cloud holds now is the last edit.
    const QString draftId = *controller->cloudSession().draftId;
    runTask(controller->openCloudDraft(draftId));
    EXPECT_EQ(controller->editor().current().title, QStringLiteral("第二版改"));
}

TEST_F(CreativeWorkbenchControllerTest, APublishedDraftIsReadOnlyUntilForked) {
    controller->replace(fixtures::workedExample());
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    controller->replace(fixtures::workedExampleTitled("未保存"));
    EXPECT_FALSE(runTask(controller->prepareReview())) << "the cloud holds another revision";

    const QString draftId = *controller->cloudSession().draftId;
    devserver::publishToolsJson(*server, draftId.toLongLong());
    runTask(controller->openCloudDraft(draftId));
    EXPECT_TRUE(controller->isReadOnly());
    EXPECT_TRUE(controller->canFork());
    const qint64 revisions = controller->editor().revisionCount();
    try {
        controller->replace(fixtures::workedExampleTitled("改动"));
        ADD_FAILURE() << "a published form changed";
    } catch (const CreativeBenchResourceException& e) {
        EXPECT_EQ(e.code(), QStringLiteral("creative_bench.draft.read_only"));
    }
    EXPECT_EQ(controller->editor().revisionCount(), revisions);
    controller->acceptRuntimeDelivery(fixtures::workedExampleTitled("交付"));
    EXPECT_EQ(controller->editor().revisionCount(), revisions) << "a delivery is ignored";

    runTask(controller->forkCloudDraft());
    EXPECT_FALSE(controller->isReadOnly());
    EXPECT_NE(*controller->cloudSession().draftId, draftId);
    EXPECT_EQ(controller->editor().current().title, fixtures::workedExample().title);
}

TEST_F(CreativeWorkbenchControllerTest, APreparedReviewLocksTheForm) {
    controller->replace(fixtures::workedExample());
    ASSERT_TRUE(runTask(controller->saveCloudDraft()));
    ASSERT_TRUE(runTask(controller->prepareReview()));
    ASSERT_TRUE(runTask(controller->submitPreparedReview()));
    EXPECT_TRUE(controller->isReadOnly());
    ASSERT_TRUE(controller->publication());
    EXPECT_EQ(controller->publication()->detail.status, 3);
    EXPECT_FALSE(runTask(controller->submitPreparedReview())) << "nothing prepared any more";
}

TEST_F(CreativeWorkbenchControllerTest, APreviewStartsOnlyForAFormItCanShow) {
    ASSERT_TRUE(runTask(controller->runCurrentPreview()));
    EXPECT_TRUE(controller->previewSession());
    EXPECT_TRUE(controller->previewSessionKey().startsWith("local-preview-1-"));
    EXPECT_FALSE(controller->previewRestartRequired());

    controller->replace(fixtures::specOf({fixtures::inputCard("name", "name"),
                                          fixtures::imageCard("picture"), fixtures::endCard()}));
    EXPECT_TRUE(controller->previewRestartRequired());
    EXPECT_FALSE(runTask(controller->runCurrentPreview()));
    EXPECT_EQ(controller->previewBlockReason(),
              QStringLiteral("creative_asset.resolver_unavailable"));
    EXPECT_TRUE(controller->previewSession()) << "the running preview keeps running";
}

}  // namespace
