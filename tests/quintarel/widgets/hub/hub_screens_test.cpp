#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "framework/constants/app_colors.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/data/skill_repository.h"
#include "quintarel/stores/murn_plugin_hub_store.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/hub/detail_panels.h"
#include "quintarel/widgets/hub/hub_category_style.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/hub_store_lists.h"
#include "quintarel/widgets/hub/install_button.h"
#include "quintarel/widgets/hub/market_home_tab.h"
#include "quintarel/widgets/hub/market_skill_card.h"
#include "quintarel/widgets/hub/market_tabs.h"
#include "quintarel/widgets/hub/murn_install_picker.h"
#include "quintarel/widgets/hub/plugin_card.h"
#include "quintarel/widgets/hub/publish_skill_dialog.h"
#include "quintarel/widgets/murn_skill_hub.h"
#include "quintarel/widgets/setting/widgets/skills_panel.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

constexpr const char* kSkillPage = "/workbench/querySkillMarketPage";

class HubScreensTest : public quintarel_testing::HubScreenTest {
protected:
    template <class W>
    W* show(W* widget, QSize size = {1000, 760}) {
        holder.reset(widget);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        return widget;
    }
    static void settle(HubCardList* list) {
        QApplication::processEvents();
        list->list()->relayout();
    }
    template <class Card>
    Card* card(HubCardList* list, int index) {
        settle(list);
        return dynamic_cast<Card*>(list->cardAt(index));
    }
    static void scrollToEnd(HubCardList* list) {
        list->list()->relayout();
        QScrollBar* bar = list->list()->verticalScrollBar();
        bar->setValue(bar->maximum() - 150);
    }
    qsizetype pageRequests() const { return server->requestsTo(kSkillPage).size(); }

    std::unique_ptr<QWidget> holder;
};

TEST_F(HubScreensTest, HomeTabPagesBothListsAndTheOneSearchBoxFiltersTheShownOne) {
    start();
    auto* tab = show(new MarketHomeTab(services, true));
    ASSERT_NE(tab->subTabs(), nullptr);
    EXPECT_EQ(tab->subTabs()->count(), 2);
    EXPECT_EQ(tab->skillList()->page(), 3);
    ASSERT_NE(card<MarketSkillCard>(tab->skillList(), 0), nullptr);
    EXPECT_EQ(tab->skillList()->columns(), 1);

    const qsizetype before = pageRequests();
    scrollToEnd(tab->skillList());
    ASSERT_TRUE(waitUntil([&] { return services.skills->marketSkills().size() == 40; }));
    EXPECT_EQ(pageRequests(), before + 1);

    QTest::keyClicks(tab->searchField(), "abc");
    EXPECT_EQ(services.skills->keyword(), "abc");
    EXPECT_TRUE(tab->searchField()->isClearShown());
    tab->subTabs()->setCurrentIndex(1);
    EXPECT_EQ(services.plugins->keyword(), "abc");
    EXPECT_EQ(tab->searchField()->placeholderText(), "搜索工具箱...");
    tab->searchField()->clearAction()->trigger();
    EXPECT_EQ(services.plugins->keyword(), "");
    EXPECT_FALSE(tab->searchField()->isClearShown());
    tab->subTabs()->setCurrentIndex(0);
    EXPECT_EQ(services.skills->keyword(), "");

    QTest::mouseClick(tab->pluginChips()->chip("research"), Qt::LeftButton);
    EXPECT_EQ(services.plugins->selectedGroup(), framework::HarnessPackageGroup::research);
}

TEST_F(HubScreensTest, HomeTabWithoutThePluginStoreHasOneSubTabAndStillPages) {
    services.plugins.reset();
    start();
    auto* tab = show(new MarketHomeTab(services, false));
    EXPECT_EQ(tab->subTabs(), nullptr);
    EXPECT_EQ(tab->pluginList(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return tab->skillList()->page() == 3; }));
    scrollToEnd(tab->skillList());
    ASSERT_TRUE(waitUntil([&] { return services.skills->marketSkills().size() == 40; }));
}

TEST_F(HubScreensTest, DesktopColumnFollowsTheInstallAndAsksBeforeUninstalling) {
    start();
    auto* tab = show(new MarketHomeTab(services, true), {1200, 760});
    auto* first = card<MarketSkillCard>(tab->skillList(), 0);
    ASSERT_NE(first, nullptr);
    const QString id = first->item().id;
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 120));
    ASSERT_TRUE(waitUntil([&] { return tab->detailPanel() != nullptr; }));
    auto* panel = qobject_cast<SkillDetailPanel*>(tab->detailPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->detail().id, id);
    EXPECT_EQ(panel->width(), 360);
    ASSERT_NE(panel->otherMurnButton(), nullptr);

    QTest::mouseClick(panel->installButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        auto* p = qobject_cast<SkillDetailPanel*>(tab->detailPanel());
        return p && p->installButton()->state() == InstallState::installed;
    }));
    auto* installedCard = card<MarketSkillCard>(tab->skillList(), 0);
    ASSERT_NE(installedCard, nullptr);
    EXPECT_EQ(installedCard->installButton()->state(), InstallState::installed);

    // "已安装" on the card asks; dismissing the question keeps the skill.
    QTest::mouseClick(installedCard->installButton(), Qt::LeftButton);
    framework::ConfirmDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        question = testing_support::shownDialog<framework::ConfirmDialog>();
        return question != nullptr;
    }));
    EXPECT_EQ(question->messageLabel()->text(),
              "确认从当前 Murn 移除专长「" + installedCard->item().displayName + "」？");
    EXPECT_EQ(question->confirmButton()->text(), "卸载");
    quintarel_testing::answerConfirm(false);
    QTest::qWait(0);
    EXPECT_TRUE(services.skills->installedMarketSkillIds().contains(id));
}

TEST_F(HubScreensTest, MarketTabFiltersLiveInTheStore) {
    start();
    auto* tab = show(new MarketTab(services));
    ASSERT_TRUE(waitUntil([&] { return tab->list()->page() == 3; }));
    EXPECT_GE(tab->list()->columns(), 3);
    QTest::mouseClick(tab->categoryChips()->chip("psychiatry"), Qt::LeftButton);
    EXPECT_EQ(services.skills->selectedCategory(), framework::HarnessPackageGroup::psychiatry);
    EXPECT_TRUE(tab->categoryChips()->chip("psychiatry")->isChecked());
    QTest::mouseClick(tab->categoryChips()->chip(""), Qt::LeftButton);
    EXPECT_EQ(services.skills->selectedCategory(), std::nullopt);
    QTest::mouseClick(tab->visibilityChips()->chip("org"), Qt::LeftButton);
    EXPECT_EQ(services.skills->selectedVisibility(), "org");
    EXPECT_TRUE(tab->visibilityChips()->chip("org")->isChecked());
    EXPECT_FALSE(tab->visibilityChips()->chip("all")->isChecked());
    EXPECT_FALSE(tab->searchField()->isClearShown());
    QTest::keyClicks(tab->searchField(), "x");
    EXPECT_TRUE(tab->searchField()->isClearShown());
}

// A tab shown after it was built lays its cards out for the width it gets then.
TEST_F(HubScreensTest, AMarketTabShownLaterTakesItsWidthsColumns) {
    start();
    auto* panel = show(new SkillsPanel(services));
    ASSERT_NE(panel->tabBar(), nullptr);
    panel->tabBar()->setCurrentIndex(1);
    auto* tab = panel->findChild<MarketTab*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tab->list()->columns() >= 3; }));
    settle(tab->list());
    const int columns = tab->list()->columns();
    const int items = int(services.skills->marketSkills().size());
    EXPECT_EQ(tab->list()->list()->rowCount(), (items + columns - 1) / columns + 1)
        << "rows of cards and the spinner row";
}

TEST_F(HubScreensTest, PluginHubTabOpensASheetThatClosesBeforeItInstalls) {
    start();
    auto* tab = show(new PluginHubTab(services));
    ASSERT_TRUE(waitUntil([&] { return tab->list()->page() == 3; }));
    QTest::mouseClick(tab->groupChips()->chip("research"), Qt::LeftButton);
    EXPECT_EQ(services.plugins->selectedGroup(), framework::HarnessPackageGroup::research);
    QTest::mouseClick(tab->groupChips()->chip(""), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return services.plugins->plugins().size() == 20; }));
    settle(tab->list());
    auto* first = card<PluginCard>(tab->list(), 0);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 130));
    framework::BottomSheetOverlay* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = tab->window()->findChild<framework::BottomSheetOverlay*>();
        return sheet != nullptr;
    }));
    auto* panel = sheet->findChild<PluginDetailPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->item().pluginId, first->item().pluginId);
    QPointer<framework::BottomSheetOverlay> guard(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
}

// Under the application's theme the market cards' texts keep their colours on the lists' rows,
// where a label would otherwise draw in the palette's Text colour; the badge takes its colour
// when the card is bound.
TEST_F(HubScreensTest, CardTextsDrawInTheirColoursOnTheListsRows) {
    testing_support::AppThemeInstalled theme;
    start();
    auto* tab = show(new MarketHomeTab(services, true));
    MarketSkillCard* skill = nullptr;
    for (int i = 0; i < 5 && !skill; ++i) {
        auto* shown = card<MarketSkillCard>(tab->skillList(), i);
        if (shown && shown->item().badgeType && shown->item().suitableFor) skill = shown;
    }
    ASSERT_NE(skill, nullptr);
    tab->subTabs()->setCurrentIndex(1);
    auto* plugin = card<PluginCard>(tab->pluginList(), 0);
    ASSERT_NE(plugin, nullptr);
    const QString pluginDescription = plugin->item().description.value_or(QString());
    ASSERT_FALSE(pluginDescription.isEmpty());
    const auto elided = [](QWidget* in, const QString& text) -> QWidget* {
        for (auto* label : in->findChildren<framework::ElidedLabel*>())
            if (label->fullText() == text) return label;
        return nullptr;
    };
    const auto plain = [](QWidget* in, const QString& text) -> QWidget* {
        for (auto* label : in->findChildren<QLabel*>())
            if (label->text() == text) return label;
        return nullptr;
    };
    const HubBadge badge = cardBadgeStyle(*skill->item().badgeType);
    const struct {
        const char* name;
        int subTab;
        QWidget* label;
        QColor colour;
    } cases[] = {
        {"skill description", 0, elided(skill, skill->item().description), 0xFF757575},
        {"skill suits", 0, elided(skill, "适合：" + *skill->item().suitableFor),
         framework::AppColors::mainColor()},
        {"skill badge", 0, plain(skill, badge.label), badge.color},
        {"plugin description", 1, elided(plugin, pluginDescription), 0xFF757575},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.label, nullptr);
        tab->subTabs()->setCurrentIndex(c.subTab);
        QApplication::processEvents();
        ASSERT_TRUE(c.label->isVisible());
        const QColor want = testing_support::expectedInk(c.label, c.colour);
        const QColor ink = testing_support::drawnInk(c.label);
        EXPECT_LE(testing_support::colourDistance(ink, want), 12)
            << "drawn in " << ink.name().toStdString() << ", not " << want.name().toStdString();
    }
}

TEST_F(HubScreensTest, DetailPanelsShowOnlyTheRowsTheyHave) {
    MarketSkillDetail bare;
    bare.id = "x";
    bare.displayName = "Bare";
    bare.publishedAt = QDateTime(QDate(2025, 3, 7), QTime(9, 0));
    bare.content = "# 标题";
    SkillDetailPanel skill(bare, {}, {});
    EXPECT_EQ(skill.findChild<QWidget*>("hubDetailTags"), nullptr);
    EXPECT_EQ(skill.findChild<QWidget*>("hubDetailChangelog"), nullptr);
    EXPECT_EQ(skill.findChild<QLabel*>("hubDetailDate")->text(), "2025-03-07");
    EXPECT_EQ(skill.otherMurnButton(), nullptr);
    MarketSkillDetail full = bare;
    full.tags = {"a"};
    full.changelog = "v2";
    full.badgeType = "official";
    full.updatedAt = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
    SkillDetailPanel rich(full, {}, services);
    EXPECT_NE(rich.findChild<QWidget*>("hubDetailTags"), nullptr);
    EXPECT_NE(rich.findChild<QWidget*>("hubDetailChangelog"), nullptr);
    EXPECT_EQ(rich.findChild<QLabel*>("hubDetailDate")->text(), "2026-01-02");
    EXPECT_EQ(
        rich.findChild<QLabel*>("hubDetailBadge")->property("pillColor").value<QColor>().rgba(),
        0xFF2196F3);
    EXPECT_NE(rich.otherMurnButton(), nullptr);

    HubPluginItem plain;
    plain.pluginId = "p";
    plain.groupId = "psychiatry";
    plain.sizeBytes = 0;
    PluginDetailPanel plugin(plain, {});
    EXPECT_EQ(plugin.findChild<QLabel*>("hubDetailSubline")->text(), "v1.0.0  ·  psychiatry");
    for (const char* absent :
         {"hubInfo:size", "hubInfo:platforms", "hubDetailCapabilities", "hubDetailPublished"})
        EXPECT_EQ(plugin.findChild<QWidget*>(absent), nullptr) << absent;
    HubPluginItem rich2 = plain;
    rich2.groupId = QString();
    rich2.sizeBytes = 2048;
    rich2.allowedPlatformsJson = "[\"linux\",\"mac\"]";
    rich2.requiredCapabilitiesJson = "[\"a\", 2]";
    rich2.createdAt = QDateTime(QDate(2025, 3, 7), QTime(1, 0)).toMSecsSinceEpoch();
    PluginDetailPanel plugin2(rich2, {});
    EXPECT_EQ(plugin2.findChild<QLabel*>("hubDetailSubline")->text(), "v1.0.0  ·  通用");
    EXPECT_EQ(plugin2.findChild<QLabel*>("hubInfo:size:value")->text(), "2.0KB");
    EXPECT_EQ(plugin2.findChild<QLabel*>("hubInfo:platforms:value")->text(), "linux, mac");
    EXPECT_NE(plugin2.findChild<QWidget*>("hubDetailCapabilities"), nullptr);
    EXPECT_EQ(plugin2.findChild<QLabel*>("hubDetailPublished")->text(), "发布于 2025-03-07");
}

TEST_F(HubScreensTest, DetailPanelsStartTheirChipRowsAtTheLeft) {
    MarketSkillDetail detail;
    detail.id = "x";
    detail.displayName = "Skill";
    detail.tags = {"研究", "访谈"};
    HubPluginItem item;
    item.pluginId = "p";
    item.requiredCapabilitiesJson = "[\"local_fs\"]";
    auto leftOf = [](QWidget* panel, const QString& text) {
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->text() == text) return label->mapTo(panel, QPoint()).x();
        return -1;
    };
    auto* skill = show(new SkillDetailPanel(detail, {}, {}), {900, 600});
    const int tag = leftOf(skill, "#研究");
    EXPECT_GE(tag, 0);
    EXPECT_LT(tag, 40) << "the tags start under the header, not in the middle";
    auto* plugin = show(new PluginDetailPanel(item, {}), {900, 600});
    const int capability = leftOf(plugin, "local_fs");
    EXPECT_GE(capability, 0);
    EXPECT_LT(capability, 40);
}

// Over a shown window none of the hub's dialogs is a window of its own, which a window manager
// would stack and decorate as it likes, without the dimmed window behind it.
TEST_F(HubScreensTest, HubDialogPickerAndPublishDialogAreLayersOfTheShownWindow) {
    start();
    auto* window = show(new QWidget, {1280, 800});
    framework::CommonAlertDialog* hub = MurnSkillHubDialog::open(window, services);
    EXPECT_FALSE(hub->isWindow());
    EXPECT_EQ(hub->geometry(), window->rect());
    EXPECT_EQ(hub->panel()->size(), QSize(1280 - 2 * 24, 800 - 2 * 32));
    hub->pop();

    MarketSkillDetail detail;
    detail.id = services.skills->marketSkills().first().id;
    detail.displayName = "Skill";
    MurnInstallPicker* picker = MurnInstallPicker::open(window, detail, services);
    EXPECT_FALSE(picker->isWindow());
    EXPECT_TRUE(picker->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible()) << "Escape closes the layer";

    SkillEntry skill;
    skill.name = "scale-summary";
    skill.description = "汇总量表得分";
    PublishSkillDialog* publish = PublishSkillDialog::open(window, skill, services.skills);
    EXPECT_FALSE(publish->isWindow());
    EXPECT_EQ(publish->nameField()->window(), window);
    EXPECT_EQ(publish->nameField()->text(), "scale-summary");
    publish->reject();
}

TEST_F(HubScreensTest, PickerInstallsIntoAnotherMurnAndShowsItsStatus) {
    start();
    MarketSkillDetail detail;
    detail.id = services.skills->marketSkills().first().id;
    detail.displayName = "Skill";
    HubServices noRepository = services;
    noRepository.repository.reset();
    {
        MurnInstallPicker picker(detail, noRepository);
        EXPECT_FALSE(picker.isLoading());
        EXPECT_EQ(picker.findChildren<QPushButton*>("pickerInstall").size(), 2);
    }
    auto* picker = show(new MurnInstallPicker(detail, services));
    ASSERT_TRUE(waitUntil([&] { return !picker->isLoading(); }));
    const QString key = QString::number(second.id);
    auto* row = picker->findChild<QWidget*>("pickerRow:" + key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("pickerAvatar")->text(), "C");
    QTest::mouseClick(row->findChild<QPushButton*>("pickerInstall"), Qt::LeftButton);
    EXPECT_TRUE(picker->isInstalling(key));
    ASSERT_TRUE(waitUntil([&] { return picker->isInstalled(key); }));
    EXPECT_FALSE(picker->isInstalling(key));
    EXPECT_TRUE(runTask(services.repository->findInstalledMarketSkillIds(key)).contains(detail.id));
    // The served Murn's marks are untouched by an install elsewhere.
    EXPECT_FALSE(services.skills->installedMarketSkillIds().contains(detail.id));
}

}  // namespace
}  // namespace quintarel
