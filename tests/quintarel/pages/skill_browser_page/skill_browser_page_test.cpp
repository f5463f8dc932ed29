#include "quintarel/pages/skill_browser_page/skill_browser_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "framework/platform/confirm_dialog.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/stores/murn_skill_hub_store.h"
#include "quintarel/stores/murn_store.h"
#include "quintarel/support/hub_screen_fixture.h"
#include "quintarel/widgets/hub/hub_filters.h"
#include "quintarel/widgets/hub/market_home_tab.h"
#include "quintarel/widgets/murn_skill_hub.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class SkillBrowserPageTest : public quintarel_testing::HubScreenTest {
protected:
    void SetUp() override {
        HubScreenTest::SetUp();
        runTask(services.murns->initialize({first, second}));
    }
    SkillEntry skill(const QString& name, const QString& category, QList<QString> tags = {},
                     const QString& description = "说明") {
        SkillEntry entry;
        entry.name = name;
        entry.category = category;
        entry.description = description;
        entry.content = "# " + name;
        entry.createdBy = "agent";
        entry.tags = std::move(tags);
        entry.createdAt = QDateTime::currentDateTime();
        return runTask(services.registry->create(QString::number(first.id), first.dir, entry));
    }
    SkillBrowserPage* open() {
        page = std::make_unique<SkillBrowserPage>(services);
        page->resize(900, 700);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page.get();
    }
    QWidget* card(const QString& id) {
        QApplication::processEvents();
        page->list()->relayout();
        QWidget* live = page->list()->liveWidget(id);
        return live ? live->findChild<QWidget*>("browserCard") : nullptr;
    }
    QStringList shownNames() const {
        QStringList names;
        for (const SkillEntry& s : page->shownSkills()) names.append(s.name);
        return names;
    }

    std::unique_ptr<SkillBrowserPage> page;
};

TEST_F(SkillBrowserPageTest, FiltersByCategoryAndByNameTagOrDescription) {
    skill("alpha", "research", {"量表"});
    skill("beta", "clinical", {}, "抑郁筛查");
    skill("gamma", "research");
    open();
    ASSERT_EQ(page->page(), 2);
    ASSERT_NE(page->categoryChips(), nullptr);
    QTest::mouseClick(page->categoryChips()->chip("research"), Qt::LeftButton);
    EXPECT_EQ(shownNames().size(), 2);
    EXPECT_FALSE(shownNames().contains("beta"));
    QTest::mouseClick(page->categoryChips()->chip("all"), Qt::LeftButton);
    for (const auto& [query, names] : {std::pair<QString, QStringList>{"量表", {"alpha"}},
                                       {"抑郁", {"beta"}},
                                       {"GAM", {"gamma"}},
                                       {"zzz", {}}}) {
        page->searchField()->setText(query);
        EXPECT_EQ(shownNames().size(), names.size()) << query.toStdString();
        for (const QString& name : names) EXPECT_TRUE(shownNames().contains(name));
    }
    EXPECT_TRUE(page->findChild<QLabel*>("browserNoMatch")->isVisible());
}

// A skill from the market is shown, and found, by its listing title; its name stays its key.
TEST_F(SkillBrowserPageTest, AMarketSkillShowsAndIsFoundByItsListingTitle) {
    SkillEntry entry;
    entry.id = "market-row";
    entry.murnId = QString::number(first.id);
    entry.name = "market-skill-06";
    entry.content = "# 步骤";
    entry.createdBy = "market";
    entry.createdAt = QDateTime::currentDateTime();
    entry.marketSkillId = "1005";
    entry.marketSource = "installed_from_market";
    entry.displayName = "市场专长 6";
    runTask(services.registry->create(QString::number(first.id), first.dir, entry));
    skill("alpha", "research");
    open();
    QWidget* face = card("market-row");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->findChild<QLabel*>("browserName")->text(), QString("市场专长 6"));
    page->searchField()->setText("市场专长");
    EXPECT_EQ(shownNames(), QStringList{"market-skill-06"});
}

TEST_F(SkillBrowserPageTest, OneCategoryShowsNoChipsAndNoRegistryOnlyStopsLoading) {
    skill("alpha", "research");
    open();
    EXPECT_EQ(page->categoryChips(), nullptr);
    HubServices none = services;
    none.registry.reset();
    SkillBrowserPage bare(none);
    EXPECT_FALSE(bare.isLoading());
    EXPECT_EQ(bare.page(), 1);
}

TEST_F(SkillBrowserPageTest, TheHubOpensOverTheBrowsersOwnStores) {
    runTask(services.skills->initialize());
    open();
    QTest::mouseClick(page->findChild<QToolButton*>("browserHub"), Qt::LeftButton);
    MurnSkillHub* hub = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        hub = page->findChild<MurnSkillHub*>();
        return hub && hub->findChild<MarketHomeTab*>();
    })) << "nothing is registered in the locator; the hub has the page's stores";
    EXPECT_EQ(hub->findChild<QLabel*>("hubNotice"), nullptr);
}

TEST_F(SkillBrowserPageTest, SwipeAsksFirstAndANoPutsTheCardBack) {
    const SkillEntry kept = skill("kept", "research");
    const SkillEntry gone = skill("gone", "research");
    open();
    QWidget* swiped = card(kept.id);
    ASSERT_NE(swiped, nullptr);
    const int y = swiped->height() / 2;
    QTest::mousePress(swiped, Qt::LeftButton, {}, QPoint(swiped->width() - 10, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(swiped->width() / 2 - 40, y),
                     swiped->mapToGlobal(QPointF(swiped->width() / 2 - 40, y)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(swiped, &move);
    QTest::mouseRelease(swiped, Qt::LeftButton, {}, QPoint(swiped->width() / 2 - 40, y));
    quintarel_testing::answerConfirm(false);
    QPointer<QWidget> guard(swiped);
    ASSERT_TRUE(
        waitUntil([&] { return guard && guard->findChild<QWidget*>("browserFace")->x() == 0; }));
    EXPECT_EQ(page->skills().size(), 2);

    const auto skillCount = [&] {
        return services.murns->workspaceSummaries().value(first.id).skillCount;
    };
    runTask(services.murns->refreshSummary(first.id));
    ASSERT_EQ(skillCount(), 2);
    QWidget* keyed = card(gone.id);
    ASSERT_NE(keyed, nullptr);
    keyed->setFocus();
    QTest::keyClick(keyed, Qt::Key_Delete);
    quintarel_testing::answerConfirm(true);
    ASSERT_TRUE(waitUntil([&] { return page->skills().size() == 1; }));
    EXPECT_EQ(page->skills().first().id, kept.id);
    EXPECT_FALSE(runTask(services.registry->get(QString::number(first.id), "gone")));
    // The Murn list's skill count follows the delete.
    EXPECT_EQ(skillCount(), 1);
}

TEST_F(SkillBrowserPageTest, DetailSheetShowsTheBodyAndUsage) {
    const SkillEntry one = skill("alpha", "research", {"a", "b"});
    open();
    page->openDetail(one);
    auto* sheet = page->findChild<framework::BottomSheetOverlay*>();
    if (!sheet) sheet = page->window()->findChild<framework::BottomSheetOverlay*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_NEAR(sheet->share(), 0.80, 1e-9);
    EXPECT_EQ(sheet->findChild<QLabel*>("browserDetailUsage")->text(), "使用 0 次 · 自动任务");
    sheet->findChild<QPushButton*>("browserDetailDelete")->click();
    quintarel_testing::answerConfirm(false);
    EXPECT_EQ(page->skills().size(), 1);
}

}  // namespace
}  // namespace quintarel
