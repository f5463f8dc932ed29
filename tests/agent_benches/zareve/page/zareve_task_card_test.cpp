#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/page/zareve_batch_status.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/production/zareve_production_batch.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_batch_store.h"
#include "support/run_task.h"

namespace {

using agent_benches::ZareveProductionBatch;
using agent_benches::ZareveTaskTemplate;
using testing_support::runTask;
using testing_support::waitUntil;

agent_benches::ZareveProductionQueryRun cardRun(qint64 accepted, int n) {
    QList<agent_benches::ZareveArtifactRef> refs;
    for (int i = 0; i < accepted; ++i)
        refs.append({QStringLiteral("source.p%1-%2").arg(n).arg(i),
                     QStringLiteral("sha256:") + QString(64, QChar('a'))});
    return {QStringLiteral("q%1").arg(n),
            "pubmed",
            1,
            10,
            accepted,
            10 - accepted,
            "relevant",
            refs,
            0};
}

ZareveProductionBatch cardBatch(QList<qint64> acceptedPerPage, qint64 maxTotalPages) {
    agent_benches::ZareveProductionBatchFields f;
    f.batchId = "batch-task-1";
    f.libraryId = "kb-a";
    f.goal = "高血压指南";
    f.createdAt = "2026-01-31T08:15:00.123456Z";
    f.maxTotalPages = maxTotalPages;
    for (int i = 0; i < acceptedPerPage.size(); ++i) f.runs.append(cardRun(acceptedPerPage[i], i));
    return ZareveProductionBatch(std::move(f));
}

TEST(ZareveBatchStatusText, TellsTheBatchStateInTheStatusLineAndTheCollapsedSummary) {
    struct Case {
        const char* name;
        ZareveProductionBatch batch;
        const char* line;
        const char* collapsed;
    };
    const Case cases[] = {
        {"searching", cardBatch({2, 1}, 5), "已收录 3/12 条来源 · 当前已检索 2 页",
         "已收录 3/12 条 · 来源收集完成"},
        {"budget used with a gap",
         cardBatch({2, 2, 1, 1, 1}, 5)
             .completeSourceCollection(
                 agent_benches::ZareveProductionSourceStopReason::pageBudgetExhausted),
         "已收录 7/12 条来源 · 本批次已停止，历史检索 5 页，仍有覆盖缺口",
         "已收录 7/12 条 · 存在覆盖缺口"},
        {"budget breached", cardBatch({1, 1, 1, 1, 1, 1}, 5),
         "已收录 6/12 条来源 · 此批次记录了 6 页，但当时上限为 5 页；已停止，不能继续或规范化",
         "历史批次来源收据异常 · 不能规范化"},
        {"target met",
         cardBatch({6, 6}, 5).completeSourceCollection(
             agent_benches::ZareveProductionSourceStopReason::targetSatisfied),
         "已收录 12/12 条来源 · 来源收集已完成，历史检索 2 页", "已收录 12/12 条 · 来源收集完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(agent_benches::zareveBatchStatusText(c.batch), QString::fromUtf8(c.line));
        EXPECT_EQ(agent_benches::zareveCollapsedBatchSummary(c.batch),
                  QString::fromUtf8(c.collapsed));
    }
}

agent_benches::KnowledgeLibrary cardLibrary(const QString& description) {
    return agent_benches::KnowledgeLibrary(
        "kb-a", "抑郁库", description, "psych",
        {agent_benches::ZareveLibraryOwnerKind::expert, "user:7"},
        agent_benches::ZareveLibraryLifecycle::draft,
        {{"user:7", agent_benches::ZareveLibraryRole::author}}, "v1",
        "2026-01-31T08:15:00.123456Z");
}

TEST(ZareveTaskPresets, ScopeTheGoalsToTheNameAndTheTrimmedDescription) {
    EXPECT_EQ(
        agent_benches::zareveTaskPresets(cardLibrary("  ")).at(0).goal,
        QStringLiteral(
            "围绕抑郁库整理中文及国际指南、专家共识，优先筛选与当前专科直接相关的权威来源。"));
    const auto presets = agent_benches::zareveTaskPresets(cardLibrary(" 成人 "));
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(presets.at(3).taskTemplate, ZareveTaskTemplate::workbenchReference);
    EXPECT_EQ(
        presets.at(3).goal,
        QStringLiteral("为抑郁库（成人）构建可供临床、科研和普通用户工作台调用的参考资料包。"));
}

class ZareveTaskCardTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    agent_benches::ZareveTaskLauncherController launcher;
    agent_benches::ZareveProductionBatchRecorder recorder{
        agent_benches::FileZareveProductionBatchStore("kb-a", dir.path())};
    QList<QString> calls;

    std::unique_ptr<agent_benches::ZareveTaskInputCard> card() {
        agent_benches::ZareveTaskInputCard::Services services;
        services.launcher = &launcher;
        services.recorder = &recorder;
        services.onAdjust = [this] { calls.append("adjust"); };
        services.onReset = [this] { calls.append("reset"); };
        services.onPreset = [this](const agent_benches::ZareveTaskPreset& p) {
            calls.append("preset:" + agent_benches::zareveTaskLabel(p.taskTemplate));
        };
        services.onExpandedChanged = [this](bool e) { calls.append(e ? "expand" : "collapse"); };
        return std::make_unique<agent_benches::ZareveTaskInputCard>(std::move(services),
                                                                    cardLibrary({}));
    }
};

TEST_F(ZareveTaskCardTest, WithoutAPlanOffersOnlyQuickTasksAndWithOneShowsItsLifecycle) {
    auto shown = card();
    shown->show();
    EXPECT_EQ(shown->titleLabel()->text(), QStringLiteral("尚未选择任务"));
    EXPECT_EQ(shown->statusLabel()->text(), QStringLiteral("选择快捷任务，或创建一个自定义任务"));
    EXPECT_FALSE(shown->adjustButton()->isVisible());
    EXPECT_FALSE(shown->resetButton()->isVisible());
    EXPECT_FALSE(shown->batchPanel()->isVisible());
    QTest::mouseClick(shown->presetChips().at(2), Qt::LeftButton);
    EXPECT_EQ(calls, QList<QString>{"preset:扩充药品资料"});

    launcher.planTask("整理指南", false, "kb-a",
                      agent_benches::ZareveTaskSourceStrategy::metadataSearch,
                      ZareveTaskTemplate::guidelineDigest);
    shown->refresh(true, std::nullopt);
    EXPECT_EQ(shown->titleLabel()->text(), QStringLiteral("整理指南与共识"));
    EXPECT_EQ(shown->statusLabel()->text(), QStringLiteral("已确认，等待执行"));
    EXPECT_TRUE(shown->presetChips().at(0)->isChecked());
    EXPECT_FALSE(shown->presetChips().at(1)->isChecked());
    QTest::mouseClick(shown->adjustButton(), Qt::LeftButton);
    QTest::mouseClick(shown->resetButton(), Qt::LeftButton);
    QTest::mouseClick(shown->toggleButton(), Qt::LeftButton);
    EXPECT_EQ(calls.mid(1), (QList<QString>{"adjust", "reset", "collapse"}));
    EXPECT_EQ(shown->toggleButton()->toolTip(), QStringLiteral("收起任务卡片"));
}

TEST_F(ZareveTaskCardTest, CollapsedWithABatchShowsItsSummaryAndTheSliderSetsTheBudget) {
    launcher.planTask("整理指南", false, "kb-a",
                      agent_benches::ZareveTaskSourceStrategy::metadataSearch,
                      ZareveTaskTemplate::guidelineDigest);
    runTask(recorder.begin("batch-1", "整理指南", "kb-a"));
    auto shown = card();
    shown->show();
    ASSERT_TRUE(shown->batchPanel()->isVisible());
    EXPECT_EQ(shown->batchPanel()->statusText(),
              QStringLiteral("已收录 0/12 条来源 · 当前已检索 0 页"));
    EXPECT_EQ(shown->batchPanel()->budgetLabel()->text(), QStringLiteral("上限 5 页"));

    QSlider* slider = shown->batchPanel()->budgetSlider();
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_Right);
    ASSERT_TRUE(waitUntil([&] { return recorder.currentBatch()->maxTotalPages() == 8; }));
    EXPECT_EQ(shown->batchPanel()->budgetLabel()->text(), QStringLiteral("上限 8 页"));

    shown->refresh(false, std::nullopt);
    EXPECT_FALSE(shown->body()->isVisible());
    EXPECT_EQ(shown->statusLabel()->text(),
              QStringLiteral("整理指南与共识 · 已收录 0/12 条 · 来源收集完成"));
    EXPECT_EQ(shown->toggleButton()->toolTip(), QStringLiteral("展开任务卡片"));
}

}  // namespace

namespace {

agent_benches::PipelineJobEvent normalizeEvent(qint64 sequence,
                                               agent_benches::ZarevePipelineJobStatus status,
                                               std::optional<QString> errorCode = std::nullopt) {
    agent_benches::PipelineJobEvent event{
        "job-1", sequence, "normalize", status, "2026-01-31T09:00:00Z", {}, std::move(errorCode)};
    if (status == agent_benches::ZarevePipelineJobStatus::succeeded)
        event.artifactRefs.append(
            {"normalized.resources", QStringLiteral("sha256:") + QString(64, QChar('b'))});
    return event;
}

ZareveProductionBatch gapBatch() {
    return cardBatch({2, 2, 1, 1, 1}, 5)
        .completeSourceCollection(
            agent_benches::ZareveProductionSourceStopReason::pageBudgetExhausted);
}

}  // namespace

TEST(ZareveProductionActions, AreOfferedByTheBatchStateAndTheBenchsLauncher) {
    using Status = agent_benches::ZarevePipelineJobStatus;
    agent_benches::ZareveProductionActionServices launcher;
    launcher.hasNormalizeLauncher = true;
    agent_benches::ZareveProductionActionServices unavailable;
    unavailable.normalizeUnavailableReason = QStringLiteral("远端调度尚未开放。");
    const agent_benches::ZareveProductionActionServices none;
    const struct {
        const char* name;
        ZareveProductionBatch batch;
        bool withLauncher, withReason, withNothing;
    } cases[] = {
        {"still collecting", cardBatch({2, 1}, 5), false, false, false},
        {"stopped by its budget", gapBatch(), true, true, false},
        {"budget breached", cardBatch({1, 1, 1, 1, 1, 1}, 5), false, false, false},
        {"normalizing", gapBatch().withNormalizeJob("job-1"), true, true, false},
        {"failed job",
         gapBatch().withNormalizeJob("job-1").applyNormalizeEvent(
             normalizeEvent(1, Status::failed)),
         true, true, true},
        {"awaiting review",
         gapBatch().withNormalizeJob("job-1").applyNormalizeEvent(
             normalizeEvent(2, Status::succeeded)),
         true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(agent_benches::zareveHasProductionActions(c.batch, launcher), c.withLauncher);
        EXPECT_EQ(agent_benches::zareveHasProductionActions(c.batch, unavailable), c.withReason);
        EXPECT_EQ(agent_benches::zareveHasProductionActions(c.batch, none), c.withNothing);
    }

    const struct {
        Status status;
        std::optional<QString> code;
        const char* label;
    } labels[] = {
        {Status::queued, std::nullopt, "规范化：排队中"},
        {Status::running, std::nullopt, "规范化：执行中"},
        {Status::succeeded, std::nullopt, "规范化完成：待人工审核"},
        {Status::failed, QStringLiteral("zareve_pipeline_worker_lost"),
         "规范化失败：zareve_pipeline_worker_lost"},
        {Status::failed, std::nullopt, "规范化失败：执行错误"},
        {Status::cancelled, std::nullopt, "规范化已取消"},
    };
    for (const auto& l : labels)
        EXPECT_EQ(agent_benches::zareveNormalizeStatusLabel(l.status, l.code),
                  QString::fromUtf8(l.label));
}

TEST_F(ZareveTaskCardTest, TheProductionActionsFollowTheBatchAndTheStartingMark) {
    agent_benches::FileZareveProductionBatchStore store("kb-a", dir.path());
    runTask(store.save(gapBatch()));
    runTask(recorder.restoreLatest());
    agent_benches::ZareveProductionActionServices actions;
    actions.hasNormalizeLauncher = true;
    actions.onStartNormalize = [this] { calls.append("start"); };
    actions.onOpenNormalizedOutput = [this] { calls.append("output"); };
    actions.onOpenReviewTemplate = [this] { calls.append("template"); };
    agent_benches::ZareveBatchStatusPanel panel(&recorder, actions);
    panel.show();
    EXPECT_TRUE(panel.alerting());
    // One line, cut to the width it is given.
    panel.resize(260, panel.height());
    QTest::qWait(0);
    EXPECT_EQ(panel.statusText(),
              QStringLiteral("已收录 7/12 条来源 · 本批次已停止，历史检索 5 页，仍有覆盖缺口"));
    EXPECT_TRUE(panel.statusLabel()->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(panel.statusText().startsWith(panel.statusLabel()->text().chopped(1)));
    ASSERT_TRUE(panel.actionsRow()->isVisible());
    EXPECT_FALSE(panel.normalizeStatusChip()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.viewOutputButton()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.unavailableChip()->isVisibleTo(&panel));
    ASSERT_TRUE(panel.startNormalizeButton()->isVisible());
    ASSERT_TRUE(panel.startNormalizeButton()->isEnabled());
    QTest::mouseClick(panel.startNormalizeButton(), Qt::LeftButton);
    EXPECT_EQ(calls, QList<QString>{"start"});

    // While a start runs, and once the job runs, it cannot be pressed again.
    recorder.markNormalizeStarting(true);
    EXPECT_FALSE(panel.startNormalizeButton()->isEnabled());
    runTask(recorder.markNormalizeStarted("job-1"));
    recorder.markNormalizeStarting(false);
    EXPECT_FALSE(panel.startNormalizeButton()->isEnabled());

    runTask(recorder.applyNormalizeEvent(
        normalizeEvent(1, agent_benches::ZarevePipelineJobStatus::running)));
    EXPECT_TRUE(panel.normalizeStatusChip()->isVisible());
    EXPECT_EQ(panel.normalizeStatusChip()->text(), QStringLiteral("规范化：执行中"));
    runTask(recorder.applyNormalizeEvent(
        normalizeEvent(2, agent_benches::ZarevePipelineJobStatus::succeeded)));
    EXPECT_EQ(panel.normalizeStatusChip()->text(), QStringLiteral("规范化完成：待人工审核"));
    EXPECT_FALSE(panel.startNormalizeButton()->isEnabled());
    ASSERT_TRUE(panel.viewOutputButton()->isVisible());
    QTest::mouseClick(panel.viewOutputButton(), Qt::LeftButton);
    QTest::mouseClick(panel.viewTemplateButton(), Qt::LeftButton);
    EXPECT_EQ(calls, (QList<QString>{"start", "output", "template"}));
}

TEST_F(ZareveTaskCardTest, WithoutALauncherTheUnavailableReasonIsShownInsteadOfTheStart) {
    agent_benches::FileZareveProductionBatchStore store("kb-a", dir.path());
    runTask(store.save(gapBatch()));
    runTask(recorder.restoreLatest());
    agent_benches::ZareveProductionActionServices actions;
    actions.normalizeUnavailableReason = QStringLiteral("当前仅支持来源整理和本地草稿。");
    agent_benches::ZareveBatchStatusPanel panel(&recorder, actions);
    panel.show();
    ASSERT_TRUE(panel.actionsRow()->isVisible());
    EXPECT_FALSE(panel.startNormalizeButton()->isVisibleTo(&panel));
    ASSERT_TRUE(panel.unavailableChip()->isVisible());
    EXPECT_EQ(panel.unavailableChip()->text(), QStringLiteral("规范化执行环境不可用"));
    EXPECT_EQ(panel.unavailableChip()->parentWidget()->toolTip(),
              QStringLiteral("当前仅支持来源整理和本地草稿。"));
}
