#include "quintarel/network/plugin_hub_api.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "support/keyring_double.h"
#include "support/network_fixture.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

constexpr const char* kHubPagePath = "/workbench/queryPluginMarketPage";

class PluginHubApiTest : public testing_support::NetworkTest {
protected:
    void SetUp() override {
        NetworkTest::SetUp();
        login();
        preferences = runTask(framework::PreferenceStore::open(
            dir.filePath("prefs"), {}, std::make_shared<testing_support::KeyringDouble>()));
        hub = std::make_unique<PluginHubApi>(dioClient, preferences);
    }
    void answerPage(const Json& data) {
        server->injectFault(kHubPagePath,
                            devserver::Fault{.body = QByteArray::fromStdString(
                                                 Json{{"code", 200}, {"data", data}}.dump())});
    }

    QTemporaryDir dir;
    std::shared_ptr<framework::PreferenceStore> preferences;
    std::unique_ptr<PluginHubApi> hub;
};

TEST_F(PluginHubApiTest, PagesTheHubWithItsBody) {
    const HubPluginPage first = runTask(hub->queryPlugins(1, std::nullopt, std::nullopt));
    EXPECT_EQ(first.items.size(), 20);
    EXPECT_EQ(first.total, 25);
    EXPECT_TRUE(first.hasMore());
    EXPECT_EQ(server->requestsTo(kHubPagePath).last().body,
              (Json{{"pageNo", 1}, {"pageSize", 20}, {"status", 3}}));
    const HubPluginPage second = runTask(hub->queryPlugins(2, "", std::nullopt));
    EXPECT_EQ(second.items.size(), 5);
    EXPECT_FALSE(second.hasMore());
    EXPECT_FALSE(server->requestsTo(kHubPagePath).last().body.contains("groupId"));

    runTask(hub->queryPlugins(1, "ims", std::nullopt));
    EXPECT_EQ(server->requestsTo(kHubPagePath).last().body["groupId"], "ims");

    server->injectFault(kHubPagePath, devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    testing_support::LogCapture logs;
    EXPECT_ANY_THROW(runTask(hub->queryPlugins(1, std::nullopt, std::nullopt)));
    EXPECT_TRUE(logs.contains("PluginHubApi.queryPlugins failed"));
}

TEST_F(PluginHubApiTest, AKeywordKeepsThisPagesMatchesByIdNameOrGroup) {
    answerPage(
        Json{{"records", Json::array({Json{{"pluginId", "code-review"}},
                                      Json{{"pluginId", "x"}, {"groupId", "peer-review"}},
                                      Json{{"pluginId", "y"}, {"pluginName", "Reviewer Kit"}},
                                      Json{{"pluginId", "z"}, {"description", "review things"}}})},
             {"total", 45},
             {"pageNo", 1},
             {"pageSize", 4}});
    const HubPluginPage found = runTask(hub->queryPlugins(1, std::nullopt, "  Review "));
    QStringList ids;
    for (const auto& item : found.items) ids.append(item.pluginId);
    EXPECT_EQ(ids, (QStringList{"code-review", "x", "y"}));
    EXPECT_EQ(found.total, 3);
    EXPECT_FALSE(found.hasMore());

    const HubPluginPage blank = runTask(hub->queryPlugins(1, std::nullopt, "   "));
    EXPECT_EQ(blank.items.size(), 20) << "blanks leave the server page as it is";
}

TEST_F(PluginHubApiTest, AgentsAreReadFromTheirOwnSegment) {
    const QList<PluginAgent> planned = runTask(hub->getPluginAgents("agent-planner"));
    ASSERT_EQ(planned.size(), 2);
    EXPECT_EQ(planned.first().name, "planner");
    EXPECT_TRUE(planned.first().content.contains("# planner"));

    EXPECT_TRUE(runTask(hub->getPluginAgents("x?y")).isEmpty());
    const auto sent = server->requestsTo("/workbench/getPluginAgents/x?y");
    ASSERT_EQ(sent.size(), 1) << "the id stays one path segment";
    EXPECT_TRUE(sent.first().query.isEmpty());

    const QString path = "/workbench/getPluginAgents/agent-planner";
    server->injectFault(path, devserver::Fault{.body = R"({"code":200,"data":[
        {"name":"","content":"dropped"},{"name":"planner"},7]})"});
    const QList<PluginAgent> read = runTask(hub->getPluginAgents("agent-planner"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().name, "planner");
    EXPECT_EQ(read.first().content, "");

    server->injectFault(path, devserver::Fault{.body = R"({"code":200,"data":[
        {"agentId":5,"name":"planner","content":"x"}]})"});
    testing_support::LogCapture logs;
    EXPECT_TRUE(runTask(hub->getPluginAgents("agent-planner")).isEmpty());
    EXPECT_TRUE(logs.contains("PluginHubApi.getPluginAgents failed"));
}

TEST_F(PluginHubApiTest, InstalledIdsLiveInTheMurnsPreferenceEntry) {
    runTask(hub->saveInstalledIds("7", {"b"}));
    EXPECT_EQ(preferences->getString(framework::Preferences::murnPluginHub("7")), "[\"b\"]");
    EXPECT_EQ(runTask(hub->loadInstalledIds("7")), QSet<QString>{"b"});
    EXPECT_TRUE(runTask(hub->loadInstalledIds("8")).isEmpty());

    runTask(preferences->setString(framework::Preferences::murnPluginHub("7"), "[1,2]"));
    EXPECT_EQ(runTask(hub->loadInstalledIds("7")), (QSet<QString>{"1", "2"}));

    runTask(preferences->setString(framework::Preferences::murnPluginHub("7"), "{\"a\":1}"));
    testing_support::LogCapture logs;
    EXPECT_TRUE(runTask(hub->loadInstalledIds("7")).isEmpty());
    EXPECT_TRUE(logs.contains("PluginHubApi.loadInstalledIds failed: "));

    const QString agentsKey = framework::Preferences::murnPluginAgents("7", "p");
    runTask(preferences->setString(agentsKey, "[\"one\",\"two\"]"));
    EXPECT_EQ(runTask(hub->loadPluginAgentNames("7", "p")), (QList<QString>{"one", "two"}));
    runTask(hub->clearPluginAgentNames("7", "p"));
    EXPECT_FALSE(preferences->getString(agentsKey));
    EXPECT_TRUE(runTask(hub->loadPluginAgentNames("7", "p")).isEmpty());
}

TEST(HubPluginRecordsTest, PagesReadEitherSpellingAndTolerantNumbers) {
    const Json items = Json::array({Json{{"pluginId", "a"}}, "skipped", Json{{"pluginId", 42}}});
    const auto records = HubPluginPage::fromJson(
        Json{{"records", items}, {"pageNo", "2"}, {"pageSize", 20}, {"total", "many"}});
    const auto aliased = HubPluginPage::fromJson(
        Json{{"records", nullptr}, {"items", items}, {"page", 2}, {"size", "20"}});
    for (const HubPluginPage& page : {records, aliased}) {
        ASSERT_EQ(page.items.size(), 2);
        EXPECT_EQ(page.items.at(1).pluginId, "42");
        EXPECT_EQ(page.pageNo, 2);
        EXPECT_EQ(page.pageSize, 20);
        EXPECT_EQ(page.total, 0);
    }
    const HubPluginPage empty;
    EXPECT_EQ(empty.pageNo, 1);
    EXPECT_EQ(empty.pageSize, 20);
    EXPECT_FALSE(empty.hasMore());

    struct MoreCase {
        int items;
        qint64 pageNo;
        qint64 total;
        bool hasMore;
    };
    for (const MoreCase& c :
         {MoreCase{20, 1, 45, true}, MoreCase{20, 3, 60, false}, MoreCase{19, 1, 1000, false}}) {
        HubPluginPage page{.items = QList<HubPluginItem>(c.items),
                           .total = c.total,
                           .pageNo = c.pageNo,
                           .pageSize = 20};
        EXPECT_EQ(page.hasMore(), c.hasMore) << c.items << " items, page " << c.pageNo;
    }
}

TEST(HubPluginRecordsTest, ItemsTakeDefaultsAndShowTheirNamesAndSizes) {
    const HubPluginItem bare = HubPluginItem::fromJson(
        Json{{"pluginId", "code-review_tools"}, {"pluginName", ""}, {"sizeBytes", "2048"}});
    EXPECT_EQ(bare.version, "1.0.0");
    EXPECT_EQ(bare.status, 1);
    EXPECT_EQ(bare.displayName(), "Code Review Tools");
    EXPECT_EQ(bare.sizeBytes, 2048);
    EXPECT_EQ(HubPluginItem::fromJson(Json{{"pluginId", "a--b"}}).displayName(), "A B");
    EXPECT_EQ(
        HubPluginItem::fromJson(Json{{"pluginId", "a"}, {"pluginName", "工具"}}).displayName(),
        "工具");
    EXPECT_EQ(bare.copyWithState(InstallState::installing).installState, InstallState::installing);

    const QList<QPair<std::optional<qint64>, QString>> sizes = {
        {std::nullopt, "-"},   {0, "-"},
        {1023, "1023B"},       {1536, "1.5KB"},
        {1048575, "1024.0KB"}, {1048576 * 3 / 2, "1.5MB"}};
    for (const auto& [size, label] : sizes) {
        HubPluginItem item;
        item.sizeBytes = size;
        EXPECT_EQ(item.sizeLabel(), label);
    }

    const QList<QPair<std::optional<QString>, QList<QString>>> lists = {
        {std::nullopt, {}},
        {"", {}},
        {"not json", {}},
        {"{\"a\":1}", {}},
        {"[\"shell\", 3]", {"shell", "3"}}};
    for (const auto& [text, expected] : lists) {
        HubPluginItem item;
        item.requiredCapabilitiesJson = text;
        item.allowedPlatformsJson = text;
        EXPECT_EQ(item.requiredCapabilities(), expected);
        EXPECT_EQ(item.allowedPlatforms(), expected);
    }
}

}  // namespace
}  // namespace quintarel
