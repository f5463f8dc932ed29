#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/toast_overlay.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/installed_tab.h"
#include "quintarel/widgets/hub/market_home_tab.h"
#include "quintarel/widgets/hub/murn_pill.h"
#include "quintarel/widgets/hub/my_skills_tab.h"
#include "quintarel/widgets/hub/publish_skill_dialog.h"
#include "quintarel/widgets/murn_skill_hub.h"
#include "quintarel/widgets/setting/widgets/plugins_panel.h"
#include "quintarel/widgets/setting/widgets/skills_panel.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class HubSkillTabsTest : public quintarel_testing::HubScreenTest {
protected:
    template <class W>
    W* show(W* widget, QSize size = {1000, 760}) {
        holder.reset(widget);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        return widget;
    }
    SkillEntry localSkill(const QString& name, QList<QString> tags = {},
                          const QString& description = "我的版本") {
        SkillEntry entry;
        entry.name = name;
        entry.description = description;
        entry.content = "步骤";
        entry.createdBy = "user";
        entry.tags = std::move(tags);
        entry.createdAt = QDateTime::currentDateTime();
        return runTask(services.registry->create(QString::number(first.id), first.dir, entry));
    }
    // The live card of a skill in a rows tab.
    static QWidget* row(SkillRowsTab* tab, const QString& id) {
        QApplication::processEvents();
        tab->list()->relayout();
        return tab->list()->liveWidget(id);
    }

    std::unique_ptr<QWidget> holder;
};

TEST_F(HubSkillTabsTest, InstalledTabDeletesAfterTheQuestionAndShowsTheEmptyState) {
    const SkillEntry mine = localSkill("mine");
    start();
    runTask(services.skills->installSkill(services.skills->marketSkills().first().id));
    auto* tab = show(new InstalledTab(services));
    ASSERT_EQ(tab->page(), 2);
    const SkillEntry market = services.skills->mySkills().last();
    ASSERT_TRUE(market.marketSkillId);
    QWidget* marketRow = row(tab, market.id);
    ASSERT_NE(marketRow, nullptr);
    EXPECT_NE(marketRow->findChild<QPushButton*>("installedUninstall"), nullptr);
    EXPECT_EQ(marketRow->findChild<QToolButton*>("installedDelete"), nullptr);
    QWidget* mineRow = row(tab, mine.id);
    ASSERT_NE(mineRow, nullptr);
    auto* remove = mineRow->findChild<QToolButton*>("installedDelete");
    ASSERT_NE(remove, nullptr);

    QTest::mouseClick(remove, Qt::LeftButton);
    quintarel_testing::answerConfirm(false);
    QTest::qWait(0);
    EXPECT_EQ(services.skills->mySkills().size(), 2) << "a dismissed question deletes nothing";
    QTest::mouseClick(row(tab, mine.id)->findChild<QToolButton*>("installedDelete"),
                      Qt::LeftButton);
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return services.skills->mySkills().size() == 1; }));
    QTest::mouseClick(row(tab, market.id)->findChild<QPushButton*>("installedUninstall"),
                      Qt::LeftButton);
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return tab->page() == 1; }));
    EXPECT_FALSE(services.skills->installedMarketSkillIds().contains(*market.marketSkillId));
}

// A market skill's SKILL.md names it for its folder ("market-skill-06"); the rows, the detail
// and the questions call it by its listing title, also after the rows are read again.
TEST_F(HubSkillTabsTest, AnInstalledMarketSkillShowsItsListingTitle) {
    start();
    std::optional<MarketSkillItem> listed;
    for (const MarketSkillItem& item : services.skills->marketSkills())
        if (item.name == "market-skill-06") listed = item;
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->displayName, "市场专长 6");
    runTask(services.skills->installSkill(listed->id));
    const SkillEntry installed = services.skills->mySkills().last();
    EXPECT_EQ(installed.name, "market-skill-06");
    EXPECT_TRUE(
        QFileInfo::exists(directory->murnDir(first.dir) + "/skills/market-skill-06/SKILL.md"));
    runTask(services.skills->loadMySkills());
    ASSERT_EQ(services.skills->mySkills().size(), 1);

    for (const bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "我创建的" : "我的专长");
        SkillRowsTab* tab = mine ? static_cast<SkillRowsTab*>(show(new MySkillsTab(services)))
                                 : show(new InstalledTab(services));
        QWidget* card = row(tab, installed.id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->findChild<QLabel*>("installedName")->text(), QString("市场专长 6"));
        QTest::mouseClick(card->findChild<QPushButton*>("installedUninstall"), Qt::LeftButton);
        framework::ConfirmDialog* question = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            question = testing_support::shownDialog<framework::ConfirmDialog>();
            return question != nullptr;
        }));
        EXPECT_TRUE(question->messageLabel()->text().contains("「市场专长 6」"))
            << question->messageLabel()->text().toStdString();
        quintarel_testing::answerConfirm(false);
        tab->openDetail(services.skills->mySkills().first());
        auto* sheet = tab->window()->findChild<framework::BottomSheetOverlay*>();
        ASSERT_NE(sheet, nullptr);
        QStringList texts;
        for (const QLabel* label : sheet->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains("市场专长 6")) << texts.join(" | ").toStdString();
        EXPECT_FALSE(texts.contains("market-skill-06"));
    }
}

TEST_F(HubSkillTabsTest, MySkillsTabFiltersBySourceAndShowsFourTagsOfSix) {
    const SkillEntry tagged = localSkill("tagged", {"a", "b", "c", "d", "e", "f"}, "");
    start();
    auto* tab = show(new MySkillsTab(services));
    QWidget* card = row(tab, tagged.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChildren<QLabel*>("skillRowTag").size(), 4);
    EXPECT_EQ(card->findChild<QWidget*>("skillRowDescription"), nullptr);
    EXPECT_NE(card->findChild<QToolButton*>("skillRowPublish"), nullptr);

    QTest::mouseClick(tab->sourceChips()->chip("market"), Qt::LeftButton);
    EXPECT_EQ(services.skills->selectedMySource(), "market");
    EXPECT_EQ(tab->page(), 1) << "a filter that matches nothing shows the empty state";

    // Publishing makes it a market skill: the filter shows it, with "卸载" instead of publish.
    ASSERT_TRUE(runTask(services.skills->publishSkill(tagged, "d", "n", "org")));
    ASSERT_TRUE(waitUntil([&] { return tab->page() == 2; }));
    card = row(tab, tagged.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<QToolButton*>("skillRowPublish"), nullptr);
    EXPECT_NE(card->findChild<QPushButton*>("installedUninstall"), nullptr);

    // The detail sheet shows all six tags.
    tab->openDetail(tagged);
    auto* sheet = tab->window()->findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(sheet->share(), 0.80, 1e-9);
    auto* tags = sheet->findChild<QWidget*>("skillDetailTags");
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(tags->findChildren<QLabel*>().size(), 6);
}

TEST_F(HubSkillTabsTest, PublishDialogChecksTrimsAndKeepsItsInputOnFailure) {
    const SkillEntry skill = localSkill("by-user", {}, "");
    start();
    auto* dialog = show(new PublishSkillDialog(skill, services.skills), {400, 480});
    EXPECT_EQ(dialog->nameField()->text(), "by-user");
    EXPECT_TRUE(dialog->descriptionField()->toPlainText().isEmpty());
    EXPECT_FALSE(dialog->reviewNote()->isVisible());
    QTest::mouseClick(dialog->visibilityChips()->chip("public"), Qt::LeftButton);
    EXPECT_TRUE(dialog->reviewNote()->isVisible());
    QTest::mouseClick(dialog->visibilityChips()->chip("org"), Qt::LeftButton);
    EXPECT_FALSE(dialog->reviewNote()->isVisible());

    dialog->nameField()->setText("   ");
    QTest::mouseClick(dialog->publishButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->nameError()->text(), "请输入展示名称");
    EXPECT_EQ(dialog->descriptionError()->text(), "请输入技能简介");
    EXPECT_TRUE(server->requestsTo("/workbench/publishSkillMarket").isEmpty());

    dialog->nameField()->setText("  我的专长 ");
    dialog->descriptionField()->setPlainText(" 给同事用 ");
    server->injectFault("/workbench/publishSkillMarket",
                        devserver::Fault{.body = R"({"code":200,"data":{}})"});
    QTest::mouseClick(dialog->publishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    EXPECT_EQ(dialog->errorText()->text(), "服务端未返回专长 ID，请稍后重试");
    EXPECT_TRUE(dialog->isVisible());
    const auto sent = server->requestsTo("/workbench/publishSkillMarket").last().body;
    EXPECT_EQ(sent["name"], "我的专长");
    EXPECT_EQ(sent["description"], "给同事用");
    EXPECT_EQ(sent["visibility"], "org");

    server->injectFault("/workbench/publishSkillMarket",
                        devserver::Fault{.envelopeCode = 500, .errorMsg = "down"});
    QTest::mouseClick(dialog->publishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isSubmitting(); }));
    EXPECT_TRUE(dialog->errorText()->text().startsWith("发布失败："))
        << dialog->errorText()->text().toStdString();
    EXPECT_EQ(dialog->nameField()->text(), "  我的专长 ");

    QTest::mouseClick(dialog->publishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->result() == QDialog::Accepted; }));
    EXPECT_TRUE(runTask(services.repository->findById(skill.id))->marketSkillId);
}

TEST_F(HubSkillTabsTest, PluginsPanelKeepsTheUsersOrderAndToastsTheUninstall) {
    start();
    while (services.plugins->hasMore()) runTask(services.plugins->loadMore());
    // Two archive-less plug-ins of the seeds install by their agents.
    QStringList installed;
    for (const HubPluginItem& item : services.plugins->plugins()) {
        if (installed.size() == 2) break;
        if (item.artifactUrl) continue;
        runTask(services.plugins->installPlugin(item.pluginId));
        if (services.plugins->installedPluginIds().contains(item.pluginId))
            installed.append(item.pluginId);
    }
    ASSERT_EQ(installed.size(), 2);
    const QString key = "murn_agent_order_" + QString::number(first.id);
    runTask(preferences->setString(key,
                                   "[\"" + installed[1] + "\",\"gone\",\"" + installed[0] + "\"]"));
    services.preferences = preferences;
    auto* panel = show(new PluginsPanel(services));
    InstalledAgentsTab* tab = panel->installedTab();
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->page(), 3);
    ASSERT_EQ(tab->shown().size(), 2);
    EXPECT_EQ(tab->shown()[0].key, installed[1]);
    EXPECT_EQ(tab->shown()[1].key, installed[0]);

    tab->move(installed[1], 1);
    EXPECT_EQ(tab->shown()[0].key, installed[0]);
    ASSERT_TRUE(waitUntil([&] {
        return preferences->getString(key) == "[\"" + installed[0] + "\",\"" + installed[1] + "\"]";
    }));
    QTest::keyClicks(tab->searchField(), "zzz-none");
    EXPECT_TRUE(tab->shown().isEmpty());
    tab->searchField()->clear();

    panel->_confirmUninstall(installed[0], tab->shown()[0].title);
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] {
        const auto toasts = framework::ToastOverlay::of(panel)->toasts();
        return !toasts.isEmpty() && toasts.last()->text() == "已卸载";
    }));
    EXPECT_FALSE(services.plugins->installedPluginIds().contains(installed[0]));
    EXPECT_EQ(InstalledAgentsTab::readableId("my-tool_x"), "My Tool X");
}

TEST_F(HubSkillTabsTest, PanelsShowTheirNoticeWithoutTheHub) {
    HubServices none;
    SkillsPanel skills(none);
    EXPECT_EQ(skills.tabBar(), nullptr);
    EXPECT_EQ(skills.findChild<QLabel*>("hubPanelNoticeText")->text(), "技能管理暂不可用");
    PluginsPanel plugins(none);
    EXPECT_EQ(plugins.tabBar(), nullptr);
    EXPECT_EQ(plugins.findChild<QLabel*>("hubPanelNoticeText")->text(), "插件管理暂不可用");
}

TEST_F(HubSkillTabsTest, HubShellFollowsTheWidthAndRefreshesOnAMurnSwitch) {
    runTask(services.murns->initialize({first, second}));
    auto* hub = show(new MurnSkillHub(true, services), {1232, 736});
    ASSERT_TRUE(waitUntil([&] { return hub->isReady(); }));
    EXPECT_TRUE(hub->isDesktop());
    ASSERT_NE(hub->marketHomeTab(), nullptr);
    const QList<MurnPill*> pills = hub->pills()->findChildren<MurnPill*>();
    ASSERT_EQ(pills.size(), 2);
    EXPECT_TRUE(pills[0]->isSelected());
    EXPECT_EQ(pills[0]->profile().id, first.id);
    hub->setCurrentTab(2);
    EXPECT_EQ(hub->tabs()->currentIndex(), 2);

    testing_support::LogCapture logs;
    QTest::mouseClick(pills[1], Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return services.skills->activeMurnId() == QString::number(second.id); }));
    ASSERT_TRUE(
        waitUntil([&] { return services.plugins->activeMurnId() == QString::number(second.id); }));
    EXPECT_EQ(hub->murnSwitches(), 1);
    EXPECT_TRUE(logs.contains("MurnSkillHub: detected murn switch to " +
                              QString::number(second.id) + ", refreshing stores"));
    runTask(services.murns->switchMurn(second.id));
    EXPECT_EQ(hub->murnSwitches(), 1) << "the same Murn again refreshes nothing";

    hub->resize(719, 736);
    QApplication::processEvents();
    EXPECT_FALSE(hub->isDesktop());
    EXPECT_EQ(hub->currentTab(), 2);
    EXPECT_EQ(hub->findChild<QTabBar*>("hubTabBar")->currentIndex(), 2);
    holder.reset();
    runTask(services.murns->switchMurn(first.id));
    EXPECT_FALSE(
        logs.contains("MurnSkillHub: detected murn switch to " + QString::number(first.id)))
        << "a closed hub follows nothing";
}

TEST_F(HubSkillTabsTest, HubWithoutTheSkillStoreSaysSo) {
    HubServices none;
    none.murns = services.murns;
    MurnSkillHub hub(false, none);
    hub.resize(800, 600);
    auto* notice = hub.findChild<QLabel*>("hubNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "专长市场服务未初始化，请确认已登录");
}

}  // namespace
}  // namespace quintarel
