#include <gtest/gtest.h>

#include <QDir>

#include "framework/core/json/json.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/murn_cloud_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class MurnStoreCreateTest : public quintarel_testing::MurnCloudTest {
protected:
    std::optional<models::MurnProfile> create(const QString& dir) {
        return runTask(store->createMurn(QString::number(userId), cloud,
                                         {.name = QStringLiteral("随访助理"), .dir = dir}));
    }
};

TEST_F(MurnStoreCreateTest, ACreatedMurnIsTheServersProfileWithItsFoldersAndIsNotActivated) {
    runTask(store->initialize({}));
    const auto created = create(QStringLiteral("followup"));
    ASSERT_TRUE(created);
    EXPECT_GT(created->id, 0);
    EXPECT_EQ(store->murns(), QList<models::MurnProfile>{*created});
    EXPECT_FALSE(store->activeMurnId());
    EXPECT_EQ(store->workspaceSummaries().value(created->id),
              models::MurnWorkspaceSummary::empty(QString::number(created->id)));
    EXPECT_TRUE(QDir(directory->murnDir(created->dir)).exists());
    EXPECT_EQ(server->requestsTo("/workbench/saveMurnConfig").last().body["configJson"],
              R"({"auto_memory":true,"privacy_level":"standard","preferred_model":null})");
    EXPECT_FALSE(store->errorMessage());
}

TEST_F(MurnStoreCreateTest, RefusalsLandInTheErrorMessage) {
    const struct {
        QString dir;
        std::optional<QByteArray> reply;
        const char* message;
    } cases[] = {
        {QStringLiteral("../escape"), std::nullopt,
         "创建助理失败：unsafe directory name: ../escape"},
        {QStringLiteral("zero"), QByteArray(R"({"code":200,"errorMsg":null,"data":{"id":0}})"),
         "创建助理失败：云端返回无效的 Murn ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const int saves = int(server->requestsTo("/workbench/saveMurnProfile").size());
        if (c.reply) server->injectFault("/workbench/saveMurnProfile", {.body = *c.reply});
        EXPECT_FALSE(create(c.dir));
        EXPECT_EQ(store->errorMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(store->murns().isEmpty());
        if (!c.reply) {
            EXPECT_EQ(server->requestsTo("/workbench/saveMurnProfile").size(), saves);
        }
    }
    EXPECT_FALSE(QDir(directory->murnsRoot() + "/../escape").exists());
}

}  // namespace
}  // namespace quintarel
