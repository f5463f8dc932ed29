#include <gtest/gtest.h>

#include "framework/platform/service_locator.h"
#include "quintarel/core/murn/murn_context_service.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/shared_knowledge_service.h"
#include "quintarel/data/murn_db_migration.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/services/learning/murn_skill_registry.h"
#include "quintarel/services/murn_context_activator.h"
#include "quintarel/stores/murn_asset_store.h"
#include "quintarel/support/murn_db_fixture.h"
#include "quintarel/support/murn_profiles.h"
#include "support/log_capture.h"
#include "support/manual_schedule_clock.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "velmora/core/murn/murn_tool_context.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using models::MurnConfig;
using models::MurnKnowledgeScope;
using testing_support::runTask;

class MurnContextTest : public quintarel_testing::MurnDbTest {
protected:
    void SetUp() override {
        MurnDbTest::SetUp();
        directory = std::make_shared<MurnDirectoryService>(path("accounts/7"));
        auto clock =
            std::make_shared<testing_support::ManualScheduleClock>(QDateTime::currentDateTime());
        shared = std::make_shared<SharedKnowledgeService>(path("accounts/shared"), "t", clock);
        runTask(shared->init());
        runTask(directory->initializeMurnDirectories("m"));
        assets = std::make_shared<MurnAssetStore>(directory);
    }
    void TearDown() override { locator.reset(); }
    QString memoryContext(const MurnConfig& config, const QString& name = "小助",
                          const QString& icon = "person") {
        return runTask(
            MurnContextService::getMemoryContext(icon, name, config, "m", directory, shared));
    }
    static MurnConfig readingAll(std::optional<QString> orgId) {
        MurnConfig config = MurnConfig::defaults(5);
        config.readScopes = {MurnKnowledgeScope::personal, MurnKnowledgeScope::organizational,
                             MurnKnowledgeScope::global};
        config.orgId = std::move(orgId);
        return config;
    }

    framework::ServiceLocator locator;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<SharedKnowledgeService> shared;
    std::shared_ptr<MurnAssetStore> assets;
};

TEST_F(MurnContextTest, RealContentRule) {
    const struct {
        const char* text;
        bool real;
    } cases[] = {
        {"  \n ", false},
        {"# Murn Memory\n\n<!-- 首次创建，等待活动沉淀后自动更新 -->\n", false},
        {"# Murn Memory\n<!-- 等待活动沉淀后自动更新 -->\n## 重点事项\n- 低盐", true},
        {"只有一行普通文字", true},
        {"<!-- 等待平台内容填充 -->## 不在行首", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MurnContextService::hasRealContent(QString::fromUtf8(c.text)), c.real) << c.text;
}

TEST_F(MurnContextTest, AnInitialMurnGivesNoMemoryBlock) {
    EXPECT_EQ(memoryContext(MurnConfig::defaults(5)), "");
    EXPECT_EQ(memoryContext(readingAll(std::nullopt)), "") << "the initial global file neither";
}

TEST_F(MurnContextTest, TheBlockJoinsEveryReadableScopeUnderOneHeading) {
    runTask(directory->writeMemory("m", "个人条目"));
    ASSERT_TRUE(runTask(shared->writeMemory(MurnKnowledgeScope::organizational, "机构条目", "o1")));
    EXPECT_EQ(
        memoryContext(readingAll("o1")),
        "---\n\n## 工作区记忆（person 小助）\n\n> 以下是你在\"person 小助\"工作区积累的专属记忆，"
        "涵盖工作经验、习惯偏好和专业知识。\n> 请结合这些记忆为用户提供更连贯、个性化的支持。\n\n"
        "### 个人记忆\n\n个人条目\n\n### 机构共享知识\n\n机构条目\n\n---\n");
    const QString noOrg = memoryContext(readingAll(QString()), "", "person");
    EXPECT_TRUE(noOrg.startsWith("---\n\n## 工作区记忆（默认助理）")) << noOrg.toStdString();
    EXPECT_FALSE(noOrg.contains("机构条目")) << "an empty orgId reads nothing";
}

TEST_F(MurnContextTest, ActivationRegistersTheToolContextAndBuildsTheContext) {
    runTask(directory->writeMemory("m", "## 重点事项\n- 低盐饮食"));
    MurnDbMigration::run(*db);
    auto registry =
        std::make_shared<MurnSkillRegistry>(directory, std::make_shared<SkillRepository>(db));
    SkillEntry skill;
    skill.name = "bp-check";
    skill.description = "血压复核";
    skill.content = "步骤";
    runTask(registry->create("5", "m", skill));
    locator.registerSingleton<SkillRegistry>(registry);
    QString received;
    locator.registerSingleton(std::make_shared<MurnContextChangedCallback>(
        [&](const QString& text) { received = text; }));

    MurnContextActivator activator(assets, shared, locator);
    const auto profile = quintarel_testing::customMurn(5, "m");
    EXPECT_TRUE(
        runTask(activator.activateForMurn(profile, std::nullopt, activator.beginActivation())));
    EXPECT_EQ(locator.get<velmora::MurnToolContext>()->murnId, "5");
    EXPECT_EQ(locator.get<velmora::MurnToolContext>()->dirName, "m");
    EXPECT_TRUE(received.contains("- 低盐饮食"));
    EXPECT_TRUE(received.contains("## 可用技能"));
    EXPECT_EQ(assets->frozenMemory(), "## 重点事项\n- 低盐饮食");
}

TEST_F(MurnContextTest, WithoutSkillRegistryOrCallbackTheActivationStillCompletes) {
    MurnContextActivator activator(assets, shared, locator);
    testing_support::LogCapture log;
    EXPECT_TRUE(runTask(activator.activateForMurn(quintarel_testing::customMurn(5, "m"),
                                                  readingAll("o1"), activator.beginActivation())));
    EXPECT_FALSE(log.contains("failed to build skill index"));
    EXPECT_TRUE(log.contains("MurnContextActivator: context injected ("));
    EXPECT_TRUE(locator.isRegistered<velmora::MurnToolContext>());
}

TEST_F(MurnContextTest, AnOverlappedActivationLeavesTheLaterMurnsState) {
    runTask(directory->initializeMurnDirectories("n"));
    runTask(directory->writeMemory("m", "m 的记忆"));
    runTask(directory->writeMemory("n", "n 的记忆"));
    MurnContextActivator activator(assets, shared, locator);
    const quint64 first = activator.beginActivation();
    auto earlier =
        activator.activateForMurn(quintarel_testing::customMurn(5, "m"), std::nullopt, first);
    const quint64 second = activator.beginActivation();
    EXPECT_TRUE(runTask(
        activator.activateForMurn(quintarel_testing::customMurn(6, "n"), std::nullopt, second)));
    runTask(std::move(earlier));  // stopped, unless it had finished before the second began
    EXPECT_EQ(locator.get<velmora::MurnToolContext>()->murnId, "6");
    EXPECT_EQ(assets->frozenMemory(), "n 的记忆");
}

}  // namespace
}  // namespace quintarel
