// The debug dialog's skill panels over a real registry loaded from skill files: which
// namespaces each scope lists and in what order, folding a group, the flat list's source
// badges, and the test button.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "framework/platform/virtual_list_view.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/test_files.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/stores/resource_registry_store.h"
#include "velmora/support/home_dir_fixture.h"
#include "velmora/widgets/debug/skills/namespace_skills_panel.h"
#include "velmora/widgets/debug/skills/skill_available_panel.h"
#include "velmora/widgets/debug/skills/skill_info_card.h"
#include "velmora/widgets/debug/skills/skill_list_rows.h"

namespace {

using testing_support::runTask;
using testing_support::writeFile;
using velmora::DebugSkillScope;
using velmora::NamespaceSkillsPanel;
using velmora::SkillListRow;

class SkillDebugPanelsTest : public velmora_testing::HomeDirTest {
protected:
    void SetUp() override {
        velmora_testing::HomeDirTest::SetUp();
        registry = std::make_shared<velmora::ResourceRegistry>(
            velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    }
    static void skillAt(const QString& folder, const QString& name) {
        writeFile(folder + "/" + name + "/SKILL.md", "---\nname: " + name.toUtf8() +
                                                         "\ndescription: 读取并总结 " +
                                                         name.toUtf8() + "\n---\nbody");
    }
    QString systemDir() { return velmora::UnifiedPathService::instance().getSystemDir() + "/zh"; }
    QString accountDir() { return velmora::UnifiedPathService::instance().getAccountDir("7"); }
    void load() { runTask(registry->preloadAll(QStringLiteral("7"), QString())); }

    static QStringList shown(const velmora::SkillListModel& model) {
        QStringList rows;
        for (const SkillListRow& row : model.rows()) {
            rows << (row.kind == SkillListRow::Kind::groupHeader ? "# " + row.namespaceKey
                                                                 : row.skill.name);
        }
        return rows;
    }

    std::shared_ptr<velmora::ResourceRegistry> registry;
};

TEST_F(SkillDebugPanelsTest, ScopesListTheirNamespacesSystemFirstThenAccountThenTheRest) {
    skillAt(systemDir() + "/skills", "pdf-reader");
    skillAt(accountDir() + "/skills", "triage");
    skillAt(accountDir() + "/murns/b/skills", "b-notes");
    skillAt(accountDir() + "/murns/a/skills", "a-notes");
    skillAt(accountDir() + "/murns/a/workspace/skills", "a-draft");
    QDir().mkpath(accountDir() + "/murns/c/skills");  // a Murn without skills
    load();

    NamespaceSkillsPanel all(*registry, DebugSkillScope::all, {});
    EXPECT_EQ(shown(all.model()),
              QStringList({"# system:zh", "pdf-reader", "# account", "triage", "# murn:a",
                           "a-notes", "a-draft", "# murn:b", "b-notes"}));
    EXPECT_EQ(all.total(), 5);
    EXPECT_EQ(all.model().rows()[6].source, velmora::SkillSourceType::murnDraft);
    EXPECT_EQ(all.findChild<QLabel*>("skillPanelTitle")->text(), "已注册技能");
    EXPECT_EQ(all.findChild<QLabel*>("skillPanelCount")->text(), "5");

    NamespaceSkillsPanel noMurn(*registry, DebugSkillScope::murn, {});
    EXPECT_EQ(noMurn.total(), 0);
    EXPECT_TRUE(noMurn.model().rows().isEmpty());
    EXPECT_EQ(noMurn.findChild<QLabel*>("skillPanelTitle")->text(), "Murn 技能");

    registry->activateMurn("a");
    NamespaceSkillsPanel murn(*registry, DebugSkillScope::murn, {});
    EXPECT_EQ(shown(murn.model()), QStringList({"# murn:a", "a-notes", "a-draft"}));
    NamespaceSkillsPanel system(*registry, DebugSkillScope::system, {});
    EXPECT_EQ(shown(system.model()), QStringList({"# system:zh", "pdf-reader"}));
    EXPECT_EQ(NamespaceSkillsPanel::titleFor(DebugSkillScope::system), "系统技能");
}

TEST_F(SkillDebugPanelsTest, AGroupFoldsAndUnfoldsFromItsHeader) {
    skillAt(systemDir() + "/skills", "pdf-reader");
    skillAt(accountDir() + "/skills", "triage");
    load();
    NamespaceSkillsPanel panel(*registry, DebugSkillScope::all, {});
    panel.resize(600, 500);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.list()->relayout();
    QWidget* header = panel.list()->liveWidget("ns:system:zh");
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(shown(panel.model()), QStringList({"# system:zh", "# account", "triage"}));
    EXPECT_FALSE(panel.model().rows()[0].expanded);
    panel.list()->relayout();
    header = panel.list()->liveWidget("ns:system:zh");
    ASSERT_NE(header, nullptr);
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_EQ(shown(panel.model()),
              QStringList({"# system:zh", "pdf-reader", "# account", "triage"}));

    // A reload keeps the fold.
    panel.list()->relayout();
    header = panel.list()->liveWidget("ns:account");
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    runTask(registry->reloadNamespace(velmora::ResourceNamespace::system("zh")));
    EXPECT_EQ(shown(panel.model()), QStringList({"# system:zh", "pdf-reader", "# account"}));
}

// Namespaces that hold no skill show no group, so the panel says it has none instead of
// showing a blank list.
TEST_F(SkillDebugPanelsTest, NamespacesWithoutSkillsShowTheEmptyState) {
    QDir().mkpath(systemDir() + "/skills");
    QDir().mkpath(accountDir() + "/skills");
    load();
    ASSERT_FALSE(registry->fullInventory().isEmpty());
    NamespaceSkillsPanel panel(*registry, DebugSkillScope::all, {});
    panel.resize(600, 400);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.total(), 0);
    EXPECT_EQ(panel.findChild<QLabel*>("skillPanelCount")->text(), "0");
    EXPECT_FALSE(panel.list()->isVisible());
    bool saysNone = false;
    for (const QLabel* label : panel.findChildren<QLabel*>())
        saysNone = saysNone || (label->text() == "暂无技能" && label->isVisible());
    EXPECT_TRUE(saysNone);
}

TEST_F(SkillDebugPanelsTest, TheFlatListBadgesSourcesOnlyForAPreloadedRegistry) {
    skillAt(systemDir() + "/skills", "triage");
    skillAt(accountDir() + "/skills", "triage");
    skillAt(accountDir() + "/skills", "notes");
    velmora::ResourceRegistryStore store;
    store.attachRegistry(registry);

    QString tested;
    velmora::SkillAvailablePanel before(store, registry.get(),
                                        [&](const QString& name) { tested = name; });
    EXPECT_TRUE(before.model().rows().isEmpty());
    EXPECT_EQ(before.findChild<QLabel*>("skillPanelCount")->text(), "0");

    load();
    ASSERT_EQ(before.model().rows().size(), 3);
    for (const SkillListRow& row : before.model().rows()) {
        if (row.skill.name == "triage") {
            EXPECT_EQ(row.source, velmora::SkillSourceType::system) << "the first bucket wins";
        } else {
            EXPECT_EQ(row.source, velmora::SkillSourceType::account);
        }
    }
    before.resize(500, 400);
    before.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&before));
    before.list()->relayout();
    const QString firstKey = before.model().rows()[0].key;
    QWidget* row = before.list()->liveWidget(firstKey);
    ASSERT_NE(row, nullptr);
    row->findChild<QToolButton*>("skillTestButton")->click();
    EXPECT_EQ(tested, before.model().rows()[0].skill.name);

    velmora::ResourceRegistryStore unloaded;
    auto fresh = std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    velmora::SkillAvailablePanel flat(unloaded, fresh.get(), {});
    EXPECT_TRUE(flat.model().rows().isEmpty());
}

TEST_F(SkillDebugPanelsTest, TheTabPicksItsLayoutFromTheRegistry) {
    velmora::ResourceRegistryStore store;
    std::unique_ptr<QWidget> unloaded(
        velmora::buildSkillDebugPanels(registry.get(), &store, DebugSkillScope::all, {}));
    ASSERT_NE(unloaded, nullptr);
    EXPECT_NE(unloaded->findChild<velmora::SkillAvailablePanel*>(), nullptr);
    EXPECT_EQ(unloaded->findChild<QLabel*>("skillCallHistoryNotice")->text(), "调用历史暂不可用");
    EXPECT_EQ(velmora::buildSkillDebugPanels(nullptr, nullptr, DebugSkillScope::all, {}), nullptr);

    load();
    std::unique_ptr<QWidget> preloaded(
        velmora::buildSkillDebugPanels(registry.get(), &store, DebugSkillScope::all, {}));
    EXPECT_NE(dynamic_cast<NamespaceSkillsPanel*>(preloaded.get()), nullptr);
}

TEST(SkillInfoCardTest, BadgesOnlyForAGivenSourceAndCallsAboveZero) {
    EXPECT_EQ(velmora::skillSourceBadgeText(velmora::SkillSourceType::murnCommitted), "🤖沉淀");
    EXPECT_EQ(velmora::skillSourceBadgeText(velmora::SkillSourceType::account), "👤账号");
    velmora::SkillInfoCard card;
    velmora::SkillInfo info;
    info.name = "pdf-reader";
    card.setSkill(info, 0, std::nullopt);
    const int plain = card.heightForWidth(400);
    card.setSkill(info, 0, velmora::SkillSourceType::system);
    EXPECT_GT(card.heightForWidth(400), plain) << "a badge row";
    info.description = QString(400, u'长');
    card.setSkill(info, 0, std::nullopt);
    const int twoLines = card.heightForWidth(400);
    info.description = QString(4000, u'长');
    card.setSkill(info, 0, std::nullopt);
    EXPECT_EQ(card.heightForWidth(400), twoLines) << "the description stops at two lines";
}

}  // namespace
