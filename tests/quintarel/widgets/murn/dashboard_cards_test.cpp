#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "framework/constants/app_colors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/services/dream/auto_dream_event.h"
#include "quintarel/services/dream/auto_dream_meta_queue.h"
#include "quintarel/services/dream/auto_dream_store.h"
#include "quintarel/support/murn_pages_fixture.h"
#include "quintarel/widgets/dashboard_dream_card.h"
#include "quintarel/widgets/setting/murn_settings_dialog.h"
#include "quintarel/widgets/work_note_preview.h"
#include "support/run_task.h"

namespace quintarel {
namespace {

using testing_support::runTask;

class CountingSettingsDialog : public MurnSettingsDialog {
public:
    void show(QWidget*) override { ++opened; }
    int opened = 0;
};

class DashboardDreamCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(dir.path());
        auto meta = std::make_shared<AutoDreamMetaQueue>(directory);
        runTask(meta->initDreamRoot());
        dream = std::make_shared<AutoDreamStore>(
            meta, std::make_shared<AutoDreamEventStream>(), nullptr,
            [] { return std::shared_ptr<AutoDreamSyncService>(); });
        runTask(dream->initialize());
        card = std::make_unique<DashboardDreamCard>(dream, settings);
        card->resize(600, 260);
        card->show();
    }
    QTemporaryDir dir;
    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<AutoDreamStore> dream;
    std::shared_ptr<CountingSettingsDialog> settings = std::make_shared<CountingSettingsDialog>();
    std::unique_ptr<DashboardDreamCard> card;
};

TEST_F(DashboardDreamCardTest, AWorkingPhaseDisablesTheStartAndShowsTheProgress) {
    EXPECT_EQ(card->planChip()->text(), "计划 06:00 / 20:00");
    EXPECT_TRUE(card->startButton()->isEnabled());
    EXPECT_FALSE(card->progressBar()->isVisible());
    dream->handleEvent(AutoDreamEvent::create("r1", AutoDreamStatus::collecting, "collecting", 0));
    EXPECT_EQ(card->statusChip()->text(), "收集中");
    EXPECT_EQ(card->statusChip()->property("pillColor").value<QColor>(),
              framework::AppColors::mainColor());
    EXPECT_FALSE(card->startButton()->isEnabled());
    EXPECT_TRUE(card->progressBar()->isVisible());
    EXPECT_EQ(card->progressBar()->maximum(), 0) << "indeterminate at progress 0";
    dream->handleEvent(AutoDreamEvent::create("r1", AutoDreamStatus::scheduled, "scheduled", 0.35));
    EXPECT_FALSE(card->startButton()->isEnabled());
    EXPECT_EQ(card->progressBar()->value(), 350);
    dream->handleEvent(AutoDreamEvent::create("r1", AutoDreamStatus::completed, "Dream 已完成", 1,
                                              {{"formCandidates", {"q1"}}}));
    EXPECT_EQ(card->statusChip()->text(), "已完成");
    EXPECT_TRUE(card->startButton()->isEnabled());
    EXPECT_TRUE(card->completedChip()->isVisible());
    EXPECT_TRUE(card->completedChip()->text().startsWith("完成于 "));
    EXPECT_FALSE(card->completedChip()->text().contains("/")) << "completed today: clock only";
    EXPECT_EQ(card->candidatesLabel()->text(), "有 0 个卡片候选");
    EXPECT_TRUE(card->candidatesLabel()->isVisible());
    EXPECT_EQ(card->messageLabel()->text(), "Dream 已完成");
    QTest::mouseClick(card->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(settings->opened, 1);
}

TEST(DashboardDreamCardAbsent, WithoutAStoreTheCardTakesNoRoom) {
    DashboardDreamCard card(nullptr, nullptr);
    EXPECT_TRUE(card.isHidden());
    EXPECT_EQ(card.maximumHeight(), 0);
}

class WorkNotePreviewTest : public quintarel_testing::MurnPagesTest {};

TEST_F(WorkNotePreviewTest, ShowsTheFirstThreeNotesAndCountsTheRest) {
    int opened = 0;
    WorkNotePreview preview(pages.assets, [&] { ++opened; });
    writeMemory("## 重点事项\n- a1\n- a2\n## 近期任务\n- b1\n- b2\n## 其他\n- c1\n");
    EXPECT_EQ(preview.shownTexts(), (QStringList{"a1", "a2", "b1"}));
    ASSERT_NE(preview.moreLabel(), nullptr);
    EXPECT_EQ(preview.moreLabel()->text(), "还有 2 条笔记未显示");
    EXPECT_EQ(preview.railLineCount(), 2);
    writeMemory("- a1\n- a2\n- a3\n");
    EXPECT_EQ(preview.moreLabel(), nullptr);
    writeMemory("# 只有标题\n## 重点\n");
    EXPECT_TRUE(preview.shownTexts().isEmpty());
    EXPECT_EQ(preview.emptyView(), nullptr) << "headings only: neither notes nor the empty texts";
    writeMemory("  ");
    EXPECT_NE(preview.emptyView(), nullptr);
    // A new Murn's file holds only its initial text: no note, and no placeholder comment.
    writeMemory(
        "# Murn Memory\n\n> 本文件由系统自动维护，记录该助理积累的工作经验和专业知识。\n\n"
        "<!-- 首次创建，等待活动沉淀后自动更新 -->\n");
    EXPECT_TRUE(preview.shownTexts().isEmpty());
    EXPECT_NE(preview.emptyView(), nullptr);
    QTest::mouseClick(preview.openAllButton(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

TEST(WorkNotePreviewAbsent, WithoutAnAssetStoreTheNotesAreEmpty) {
    WorkNotePreview preview(nullptr, {});
    EXPECT_NE(preview.emptyView(), nullptr);
}

}  // namespace
}  // namespace quintarel
