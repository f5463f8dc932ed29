#include "quintarel/widgets/murn_resources_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTabBar>

#include "framework/platform/virtual_list_view.h"
#include "quintarel/core/learning/skill_registry.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "quintarel/widgets/hub/skill_source_badge.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class MurnResourcesPanelTest : public quintarel_testing::MurnPagesTest {
protected:
    SkillEntry skill(const QString& name, const QString& createdBy) {
        SkillEntry entry;
        entry.name = name;
        entry.category = "research";
        entry.content = "# " + name;
        entry.createdBy = createdBy;
        entry.createdAt = QDateTime::currentDateTime();
        return runTask(services.registry->create(QString::number(first.id), first.dir, entry));
    }
};

TEST_F(MurnResourcesPanelTest, ListsTheSkillsWithCategoryOriginAndNoLastUseLineWhenNeverUsed) {
    const SkillEntry market = skill("alpha", "market");
    MurnResourcesPanel panel(first.id, services.registry);
    panel.resize(600, 500);
    panel.show();
    ASSERT_TRUE(waitUntil([&] { return !panel.isLoading(); }));
    EXPECT_EQ(panel.tabBar()->tabText(0), "专长 (1)");
    panel.skillList()->relayout();
    QWidget* row = panel.skillList()->liveWidget(market.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QLabel*>("resourceCategory")->text(), "research");
    EXPECT_EQ(row->findChild<SkillSourceBadge*>()->source(), SkillSource::unknown)
        << "created by the market without a market skill id";
    EXPECT_EQ(row->findChild<QLabel*>("resourceLastUsed"), nullptr);
}

TEST_F(MurnResourcesPanelTest, WithoutARegistryTheSkillsTabIsEmpty) {
    MurnResourcesPanel panel(first.id, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !panel.isLoading(); }));
    EXPECT_EQ(panel.tabBar()->tabText(0), "专长 (0)");
    EXPECT_EQ(panel.skillsEmpty()->text(), "暂无已安装专长");
}

TEST_F(MurnResourcesPanelTest, APanelRemovedBeforeTheAnswerDropsIt) {
    auto panel = std::make_unique<MurnResourcesPanel>(first.id, services.registry);
    panel.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace quintarel
