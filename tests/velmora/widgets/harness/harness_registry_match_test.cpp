#include "velmora/widgets/harness/widgets/harness_registry_match.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "harness_console_fixture.h"
#include "models/api/harness_api.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/widgets/harness/widgets/harness_registry_badges.h"

namespace {

using velmora::HarnessRegistryKind;
using velmora::RegistryMatchState;
using State = RegistryMatchState;

template <class Package, class IdField>
Package registryPackage(IdField idField, const char* id, const char* version, const char* group) {
    Package package;
    package.*idField = QString::fromUtf8(id);
    if (version) package.version = QString::fromUtf8(version);
    if (group) package.groupId = QString::fromUtf8(group);
    return package;
}

velmora::HarnessRegistryIndex loadedIndex() {
    using models::HarnessPluginPackage;
    const QList<HarnessPluginPackage> plugins = {
        registryPackage<HarnessPluginPackage>(&HarnessPluginPackage::pluginId, " core ", "1.0",
                                              "base"),
        registryPackage<HarnessPluginPackage>(&HarnessPluginPackage::pluginId, "core", "2.0 ",
                                              nullptr),
        registryPackage<HarnessPluginPackage>(&HarnessPluginPackage::pluginId, "Tools", nullptr,
                                              "g"),
    };
    using models::HarnessSkillPackage;
    const QList<HarnessSkillPackage> skills = {
        registryPackage<HarnessSkillPackage>(&HarnessSkillPackage::skillId, "pdf", "1.2", "g")};
    models::HarnessAgentResource named;
    named.agentId = QStringLiteral("helper");
    named.agentName = QStringLiteral(" 助手 ");
    models::HarnessAgentResource bare;
    bare.agentId = QStringLiteral("helper");
    return velmora::HarnessRegistryIndex(plugins, skills, {}, {named, bare});
}

TEST(HarnessRegistryMatchTest, LoadedListsMatchByTrimmedIdVersionAndGroup) {
    const velmora::HarnessRegistryIndex index = loadedIndex();
    const struct {
        const char* id;
        const char* version;
        const char* group;
        State plugin;
    } cases[] = {
        {"core", "", "", State::exact},
        {"core ", "1.0", "base", State::exact},
        {"core", "2.0", "", State::exact},
        {"core", "2.0", "base", State::nameOnly},
        {"core", "3.0", "", State::nameOnly},
        {"core", "", "other", State::nameOnly},
        {"tools", "", "", State::none},
        {"Tools", "", "g", State::exact},
        {"", "", "", State::none},
        {"  ", "1.0", "", State::none},
        {"missing", "", "", State::none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            index.resolvePluginRegistryState(QString::fromUtf8(c.id), QString::fromUtf8(c.version),
                                             QString::fromUtf8(c.group)),
            c.plugin)
            << c.id << "|" << c.version << "|" << c.group;
    }
    EXPECT_EQ(index.resolveSkillRegistryState("pdf", "1.2", "g"), State::exact);
    EXPECT_EQ(index.resolveSkillRegistryState("core", "", ""), State::none);
    EXPECT_EQ(index.resolveScenarioRegistryState("pdf", "", ""), State::none);
    EXPECT_EQ(velmora::HarnessRegistryIndex().resolvePluginRegistryState("core", "", ""),
              State::none);
}

TEST(HarnessRegistryMatchTest, AgentsMatchByIdAndName) {
    const velmora::HarnessRegistryIndex index = loadedIndex();
    EXPECT_EQ(index.resolveAgentRegistryState("helper", ""), State::exact);
    EXPECT_EQ(index.resolveAgentRegistryState(" helper", "助手"), State::exact);
    EXPECT_EQ(index.resolveAgentRegistryState("helper", "其他"), State::nameOnly);
    EXPECT_EQ(index.resolveAgentRegistryState("Helper", ""), State::none);
    EXPECT_EQ(index.resolveAgentRegistryState(" ", ""), State::none);
}

TEST(HarnessRegistryMatchTest, BadgesNameTheItemAndHideWithoutAnId) {
    EXPECT_EQ(velmora::registryBadgeText("core", State::exact, "1.0"),
              QStringLiteral("完全匹配：core@1.0"));
    EXPECT_EQ(velmora::registryBadgeText("a<b>", State::nameOnly, ""),
              QStringLiteral("仅名称匹配：a<b>"));
    EXPECT_EQ(velmora::registryBadgeText("core", State::none, "2"),
              QStringLiteral("未在包注册表登记（core@2），Manifest 编译时将降级使用旧 URL（如有）。"
                             "请前往「包管理」Tab 添加记录。"));
    std::unique_ptr<QWidget> badge(velmora::buildRegistryBadge("a<b>", State::nameOnly, ""));
    const auto* text = badge->findChild<QLabel*>(QStringLiteral("registryBadgeText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_EQ(text->text(), QStringLiteral("仅名称匹配：a<b>"));
    std::unique_ptr<QWidget> hidden(velmora::buildRegistryBadge("", State::none, "1"));
    EXPECT_EQ(hidden->maximumSize(), QSize(0, 0));
    EXPECT_TRUE(hidden->findChildren<QLabel*>().isEmpty());
    std::unique_ptr<QWidget> dot(
        velmora::buildRegistryStateDot(State::none, velmora::registryStateTooltip(State::none)));
    EXPECT_EQ(dot->size(), QSize(8, 8));
    EXPECT_EQ(dot->toolTip(), QStringLiteral("未登记"));
}

class HarnessRegistryLookupsTest : public harness_test::HarnessConsoleTest {};

TEST_F(HarnessRegistryLookupsTest, OneQueryPerKeyAndTheCardsOfThatKeyRepaint) {
    velmora::HarnessRegistryLookups lookups(api);
    QSignalSpy finished(&lookups, &velmora::HarnessRegistryLookups::lookupFinished);
    const auto plugin = HarnessRegistryKind::plugin;
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, "clinical-tools", "1.0.0"), State::none);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, " clinical-tools", "1.0.0 "), State::none);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, "clinical-tools", "9.9"), State::none);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, "", "1.0.0"), State::none);
    ASSERT_TRUE(testing_support::waitUntil([&] { return finished.size() == 2; }));
    EXPECT_EQ(requestCount("queryHarnessPluginPackages"), 2);
    const auto requests =
        server->requestsTo(QStringLiteral("/workbench/queryHarnessPluginPackages"));
    EXPECT_EQ(framework::json::dump(requests.first().body),
              QStringLiteral(R"({"pluginId":"clinical-tools","groupId":null,"status":null,)"
                             R"("pageNo":1,"pageSize":500})"));
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, "clinical-tools", "1.0.0"), State::exact);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(plugin, "clinical-tools", "9.9"), State::nameOnly);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(HarnessRegistryKind::skill, "pdf-reader", ""),
              State::none);
    ASSERT_TRUE(testing_support::waitUntil([&] { return finished.size() == 3; }));
    EXPECT_EQ(finished.last().at(1).toString(), QStringLiteral("pdf-reader|"));
    EXPECT_EQ(lookups.resolveRegistryStateAsync(HarnessRegistryKind::skill, "pdf-reader", ""),
              State::exact);
    EXPECT_EQ(requestCount("queryHarnessPluginPackages"), 2);
}

TEST_F(HarnessRegistryLookupsTest, AFailedLookupShowsNoneUntilTheCacheIsCleared) {
    velmora::HarnessRegistryLookups lookups(api);
    QSignalSpy finished(&lookups, &velmora::HarnessRegistryLookups::lookupFinished);
    const auto skill = HarnessRegistryKind::skill;
    failWith("queryHarnessSkillPackages", QStringLiteral("registry down"), 0, 1);
    lookups.resolveRegistryStateAsync(skill, "pdf-reader", "1.2.0");
    ASSERT_TRUE(
        testing_support::waitUntil([&] { return requestCount("queryHarnessSkillPackages") == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(skill, "pdf-reader", "1.2.0"), State::none);
    EXPECT_EQ(requestCount("queryHarnessSkillPackages"), 1);
    EXPECT_TRUE(finished.isEmpty());

    lookups.clear();
    lookups.resolveRegistryStateAsync(skill, "pdf-reader", "1.2.0");
    // A reply for the cleared generation is dropped: only the newest lookup stores its state.
    lookups.clear();
    lookups.resolveRegistryStateAsync(skill, "pdf-reader", "1.2.0");
    ASSERT_TRUE(testing_support::waitUntil([&] { return finished.size() == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(requestCount("queryHarnessSkillPackages"), 3);
    EXPECT_EQ(lookups.resolveRegistryStateAsync(skill, "pdf-reader", "1.2.0"), State::exact);
}

}  // namespace

namespace {

TEST_F(HarnessRegistryLookupsTest, AReplyAfterTheLookupsAreGoneIsDropped) {
    auto lookups = std::make_unique<velmora::HarnessRegistryLookups>(api);
    lookups->resolveRegistryStateAsync(HarnessRegistryKind::scenario, "any", "1");
    lookups.reset();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return requestCount("queryHarnessScenarioPackages") == 1; }));
    QTest::qWait(100);
}

}  // namespace
