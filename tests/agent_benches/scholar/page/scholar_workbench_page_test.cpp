#include "agent_benches/scholar/page/scholar_workbench_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <cmath>
#include <limits>

#include "agent_benches/scholar/charts/scholar_chart_spec_view.h"
#include "agent_benches/scholar/page/scholar_restore_banner.h"
#include "agent_benches/scholar/page/scholar_split_layout.h"
#include "agent_benches/scholar/runtime/scholar_bench_fixture.h"
#include "agent_benches/scholar/workspace/scholar_archive_service.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "framework/config/application.h"
#include "framework/platform/unsaved_work.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/file_preview/read_only_file_viewer.h"
#include "velmora/widgets/input/smart_input_area.h"

namespace {

using agent_benches::ScholarArtifactDraft;
using agent_benches::ScholarBenchWorkbenchPage;
using agent_benches::ScholarDraftPreview;
using agent_benches::ScholarFileNode;
using agent_benches::ScholarFilePreview;
using agent_benches::ScholarPaneArea;
using agent_benches::ScholarRestoreBanner;
using agent_benches::ScholarSplitLayout;
using namespace scholar_testing;

TEST(ScholarSplitLayoutTest, WidthsFollowTheTreeClampAndTheFiveToThreeSplit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        bool preview;
        double width;
        ScholarSplitLayout expected;
    };
    const Case cases[] = {
        {false, 1000, {"chat-only", {{"scholar-file-tree", 240, 300}, {"scholar-chat", 320, 699}}}},
        {true,
         1000,
         {"with-preview",
          {{"scholar-file-tree", 240, 300},
           {"scholar-preview", 320, 436.25},
           {"scholar-chat", 320, 261.75}}}},
        {false, 250, {"chat-only", {{"scholar-file-tree", 240, 249}, {"scholar-chat", 320, 0}}}},
        {true,
         100,
         {"with-preview",
          {{"scholar-file-tree", 240, 240},
           {"scholar-preview", 320, 0},
           {"scholar-chat", 320, 0}}}},
        {false, 0, {"chat-only", {}}},
        {true, -5, {"with-preview", {}}},
        {true, nan, {"with-preview", {}}},
        {false, inf, {"chat-only", {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScholarSplitLayout::compute(c.preview, c.width), c.expected)
            << c.preview << " " << c.width;
}

// A page over a real controller and bench launch, shown at the window's size.
class ScholarWorkbenchPageTest : public ScholarWorkbenchControllerTest {
protected:
    void SetUp() override {
        ScholarWorkbenchControllerTest::SetUp();
        _toasts = framework::Application::on(
            "toast", [this](const QVariant& text) { toasts.append(text.toString()); }, true);
        page = std::make_unique<ScholarBenchWorkbenchPage>(controller.get(), workspace, archive,
                                                           velmora::ChatPanelServices{});
        page->resize(1280, 800);
        page->show();
    }
    void TearDown() override {
        page.reset();
        framework::Application::off("toast", _toasts);
        ScholarWorkbenchControllerTest::TearDown();
    }
    bool shows(const QString& text) const {
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (label->isVisibleTo(page.get()) && label->text() == text) return true;
        return false;
    }
    QPushButton* retryButton() const {
        for (QPushButton* button : page->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("重试")) return button;
        return nullptr;
    }
    QToolButton* toolButton(const QString& name) const {
        return page->findChild<QToolButton*>(name);
    }
    // Opens project 5 and waits for its first listing.
    void openBench(qint64 projectId = 5) {
        runTask(controller->open(binding(projectId)));
        ASSERT_TRUE(controller->isOpen());
        ASSERT_TRUE(waitUntil([&] { return !page->isTreeLoading() && page->splitter(); }));
    }
    QString workspaceOf(qint64 projectId = 5) { return binding(projectId).workspacePath; }
    agent_benches::ScholarDraftRef deliver(ScholarArtifactDraft draft) {
        auto ref = std::make_shared<const ScholarArtifactDraft>(std::move(draft));
        runTask(controller->runtime()->drafts()->open(ref));
        return ref;
    }
    static ScholarArtifactDraft report() {
        ScholarArtifactDraft d;
        d.status = "draft";
        d.artifactType = "analysis_report";
        d.title = "心率分析";
        d.format = "markdown";
        d.content = "# 结论\n\n心率平稳。";
        d.sources = {{"row/1/5/2026-01-01-row-heart/data.csv"}};
        d.createdAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 123), Qt::UTC);
        return d;
    }
    QList<int> sizes() const { return page->splitter()->sizes(); }

    agent_benches::ScholarWorkspaceService workspace;
    agent_benches::ScholarArchiveService archive;
    std::unique_ptr<ScholarBenchWorkbenchPage> page;
    QStringList toasts;

private:
    int _toasts = 0;
};

TEST_F(ScholarWorkbenchPageTest, WithoutAProjectOnlyTheChoosingHintShows) {
    EXPECT_TRUE(shows(QStringLiteral("请先选择一个科研项目。")));
    EXPECT_FALSE(page->splitter());
    EXPECT_FALSE(retryButton());
}

TEST_F(ScholarWorkbenchPageTest, AFailedOpenShowsRetryWhichLaunchesOnceThePackageIsThere) {
    runTask(controller->open(binding(5)));
    ASSERT_TRUE(controller->error());
    EXPECT_TRUE(shows(QStringLiteral("无法打开「项目5」的科研工作台")));
    EXPECT_TRUE(shows(*controller->error()));
    QPushButton* retry = retryButton();
    ASSERT_TRUE(retry);

    install();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return controller->isOpen() && page->chatPanel(); }));
    EXPECT_FALSE(retryButton());
    EXPECT_EQ(page->chatPanel()->inputs().emptyStateTitle,
              QStringLiteral("向科研协调智能体描述你的分析目标"));
    EXPECT_EQ(page->layoutKey(), QStringLiteral("chat-only"));
}

TEST_F(ScholarWorkbenchPageTest, AProjectOpenElsewhereShowsTheLockedViewWithoutRetry) {
    install();
    auto held = runTask(agent_benches::ScholarWorkspaceLock::acquire(workspaceOf(5), 5));
    runTask(controller->open(binding(5)));
    ASSERT_TRUE(controller->error());
    ASSERT_TRUE(controller->error()->contains("scholar_bench.project_locked"));
    EXPECT_TRUE(shows(QStringLiteral("「项目5」已在另一个窗口中打开")));
    EXPECT_TRUE(
        shows(QStringLiteral("同一项目同时只能在一个科研工作台窗口中打开。"
                             "请关闭另一窗口后重新选择该项目。")));
    EXPECT_FALSE(retryButton());
    runTask(held->release());
}

TEST_F(ScholarWorkbenchPageTest, OpeningAFileSplitsInThePreviewAndDraggedWidthsSurviveAnother) {
    install();
    writeFile(workspaceOf() + "/row/1_组/5_张/a.csv", "time,value\n1,2\n");
    writeFile(workspaceOf() + "/row/1_组/5_张/b.csv", "time,value\n3,4\n");
    openBench();
    ASSERT_FALSE(page->roots().isEmpty());
    ASSERT_TRUE(page->fileTree());
    EXPECT_EQ(page->layoutKey(), QStringLiteral("chat-only"));
    EXPECT_EQ(page->splitter()->count(), 2);
    EXPECT_TRUE(shows(QStringLiteral("项目5")));

    const auto file = [&](const QString& name) {
        return ScholarFileNode{
            name, "row/1_组/5_张/" + name, workspaceOf() + "/row/1_组/5_张/" + name, false, {}};
    };
    page->_openFile(ScholarFileNode{"row", "row", workspaceOf() + "/row", true, {}});
    EXPECT_FALSE(page->preview()) << "a folder opens nothing";

    page->_openFile(file("a.csv"));
    EXPECT_EQ(page->layoutKey(), QStringLiteral("with-preview"));
    ASSERT_EQ(page->splitter()->count(), 3);
    auto* viewer = page->findChild<velmora::ReadOnlyFileViewer*>();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->openPaths(), QList<QString>{file("a.csv").absolutePath});

    QList<int> dragged = sizes();
    dragged[0] += 40;
    dragged[1] -= 40;
    page->splitter()->setSizes(dragged);
    dragged = sizes();
    page->_openFile(file("b.csv"));
    EXPECT_EQ(std::get<ScholarFilePreview>(*page->preview()).name, QStringLiteral("b.csv"));
    EXPECT_EQ(sizes(), dragged) << "the same layout keeps what the user dragged";

    // Closing the viewer's last tab ends the preview.
    viewer = page->findChild<velmora::ReadOnlyFileViewer*>();
    ASSERT_TRUE(viewer);
    Q_EMIT viewer->tabs()->tabCloseRequested(0);
    ASSERT_TRUE(waitUntil([&] { return !page->preview(); }));
    EXPECT_EQ(page->layoutKey(), QStringLiteral("chat-only"));
    EXPECT_EQ(page->splitter()->count(), 2);
}

// A device CSV of the workspace reads as the chat's file preview reads it: its time columns as
// dates, every other cell as stored.
TEST_F(ScholarWorkbenchPageTest, AnOpenedCsvShowsItsTimeColumnsAsDates) {
    install();
    const qint64 ms = 1'767'225'600'000;
    const QString date = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    writeFile(workspaceOf() + "/row/1_组/5_张/hr.csv",
              "createTime,heartRate,note,endTime\n1767225600000,72,1767225600000,12\n");
    openBench();
    page->_openFile(ScholarFileNode{
        "hr.csv", "row/1_组/5_张/hr.csv", workspaceOf() + "/row/1_组/5_张/hr.csv", false, {}});
    auto* viewer = page->findChild<velmora::ReadOnlyFileViewer*>();
    ASSERT_TRUE(viewer);
    QTableView* table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (table = viewer->findChild<QTableView*>(QStringLiteral("csvPreviewTable")));
    }));
    const struct {
        int column;
        QString shown;
    } cases[] = {
        {0, date},             // epoch milliseconds under a time header
        {1, "72"},             // a reading
        {2, "1767225600000"},  // the same number outside a time column
        {3, "12"},             // a time column whose number is no date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(table->model()->index(1, c.column).data().toString(), c.shown);
    }
}

// The first opened file brings in the preview pane; the tree keeps the keyboard focus, so Return
// on the next file opens it too.
TEST_F(ScholarWorkbenchPageTest, TheTreeKeepsTheFocusWhenTheFirstFileOpensThePreview) {
    install();
    writeFile(workspaceOf() + "/outputs/a.md", "a");
    writeFile(workspaceOf() + "/outputs/b.md", "b");
    openBench();
    ASSERT_TRUE(page->fileTree());
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QTreeView* view = page->fileTree()->view();
    const auto index = [&](const QString& path) {
        return page->fileTree()->model()->indexOf(path);
    };
    view->expand(index("outputs"));
    ASSERT_TRUE(waitUntil([&] { return index("outputs/b.md").isValid(); }));
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());

    view->setCurrentIndex(index("outputs/a.md"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(page->preview());
    EXPECT_EQ(page->layoutKey(), QStringLiteral("with-preview"));
    EXPECT_TRUE(view->hasFocus()) << (QApplication::focusWidget()
                                          ? QApplication::focusWidget()->metaObject()->className()
                                          : "no focus");

    view->setCurrentIndex(index("outputs/b.md"));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(std::get<ScholarFilePreview>(*page->preview()).name, QStringLiteral("b.md"));
}

TEST_F(ScholarWorkbenchPageTest, ADeliveredDraftReplacesTheFileAndSavesOnceToOutputs) {
    install();
    writeFile(workspaceOf() + "/row/1/5/a.csv", "time,value\n");
    openBench();
    page->_openFile(
        ScholarFileNode{"a.csv", "row/1/5/a.csv", workspaceOf() + "/row/1/5/a.csv", false, {}});
    EXPECT_TRUE(framework::UnsavedWork::heldBy(page.get()).isEmpty());
    const auto draft = deliver(report());
    ASSERT_TRUE(page->preview());
    ASSERT_TRUE(std::holds_alternative<ScholarDraftPreview>(*page->preview()));
    EXPECT_TRUE(shows(QStringLiteral("未保存草稿")));
    // Every way out of the page and the quit question ask about it now.
    EXPECT_EQ(framework::UnsavedWork::heldBy(page.get()), QStringList{"研究草稿"});
    EXPECT_TRUE(shows(QStringLiteral("数据来源")));
    EXPECT_TRUE(shows(QStringLiteral("row/1/5/2026-01-01-row-heart/data.csv")));

    QToolButton* save = toolButton("scholarSaveDraft");
    ASSERT_TRUE(save);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));

    const auto saved = controller->runtime()->drafts()->savedPathFor(draft);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->startsWith("outputs/reports/"));
    EXPECT_TRUE(QFile::exists(workspaceOf() + "/" + *saved));
    EXPECT_TRUE(framework::UnsavedWork::heldBy(page.get()).isEmpty()) << "saved";
    EXPECT_EQ(toasts, QStringList{QStringLiteral("已保存到工作空间：") + *saved});
    EXPECT_TRUE(shows(QStringLiteral("已保存")));
    EXPECT_TRUE(shows(QStringLiteral("已保存到 outputs/")));
    EXPECT_FALSE(toolButton("scholarSaveDraft"));
    QFile::remove(workspaceOf() + "/" + *saved);
    page->_saveDraftToWorkspace();
    EXPECT_FALSE(page->isSaving());
    EXPECT_FALSE(QFile::exists(workspaceOf() + "/" + *saved)) << "a saved draft is not saved again";
    EXPECT_EQ(toasts.size(), 1);

    QTest::mouseClick(toolButton("scholarClosePreview"), Qt::LeftButton);
    EXPECT_FALSE(page->preview());
    EXPECT_TRUE(shows(QStringLiteral("从左侧选择文件，或等待智能体交付草稿。")) ||
                page->layoutKey() == QStringLiteral("chat-only"));
}

// The pressed "保存到工作空间" goes away with the save; the keyboard stays in the draft's header
// instead of falling back to the window's first control.
TEST_F(ScholarWorkbenchPageTest, SavingADraftFromTheKeyboardKeepsTheFocusInItsHeader) {
    install();
    openBench();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    const auto draft = deliver(report());
    QToolButton* save = toolButton("scholarSaveDraft");
    ASSERT_TRUE(save);
    save->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(save->hasFocus());

    QTest::keyClick(save, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return controller->runtime()->drafts()->savedPathFor(draft); }));
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    QToolButton* close = toolButton("scholarClosePreview");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->hasFocus())
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                        : "no focus");
}

TEST_F(ScholarWorkbenchPageTest, ARefusedSaveIsReportedAndTheDraftStaysUnsaved) {
    install();
    openBench();
    // A file where the reports folder belongs makes the workspace service refuse the save.
    ASSERT_TRUE(QDir(workspaceOf() + "/outputs/reports").removeRecursively());
    ASSERT_TRUE(QDir().mkpath(workspaceOf() + "/outputs"));
    writeFile(workspaceOf() + "/outputs/reports", "not a folder");
    const auto draft = deliver(report());
    QTest::mouseClick(toolButton("scholarSaveDraft"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].startsWith(QStringLiteral("保存失败："))) << toasts[0].toStdString();
    EXPECT_FALSE(controller->runtime()->drafts()->savedPathFor(draft));
    EXPECT_TRUE(toolButton("scholarSaveDraft"));
    EXPECT_EQ(framework::UnsavedWork::pending(), QStringList{"研究草稿"});
}

TEST_F(ScholarWorkbenchPageTest, ChartDraftsDrawTheirSpecOrShowWhyNot) {
    install();
    openBench();
    ScholarArtifactDraft chart = report();
    chart.artifactType = "chart_spec";
    chart.format = "json";
    chart.content = R"({"type": "bar", "title": "均值", "xAxis": {"label": "组"},
        "yAxis": {"label": "心率"}, "series": [{"name": "A", "data": [{"x": "早", "y": 1}]}]})";
    deliver(chart);
    EXPECT_TRUE(page->findChild<agent_benches::ScholarChartSpecView*>());

    chart.content = "{not json";
    deliver(chart);
    EXPECT_FALSE(page->findChild<agent_benches::ScholarChartSpecView*>());
    const auto* failure = page->findChild<QLabel*>("scholarChartFailure");
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("图表规格无法渲染：scholar.chart.")))
        << failure->text().toStdString();
    EXPECT_TRUE(shows(QStringLiteral("{not json")));
}

TEST_F(ScholarWorkbenchPageTest, SwitchingProjectsDropsTheOldListingAndItsPreview) {
    install();
    writeFile(workspaceOf(5) + "/row/1/5/a.csv", "x\n");
    openBench(5);
    ASSERT_FALSE(page->roots().isEmpty());
    page->_openFile(
        ScholarFileNode{"a.csv", "row/1/5/a.csv", workspaceOf(5) + "/row/1/5/a.csv", false, {}});
    page->_refreshTree();
    runTask(controller->open(binding(6)));
    ASSERT_TRUE(waitUntil([&] {
        return page->attachedRuntime() == controller->runtime() && !page->isTreeLoading();
    }));
    EXPECT_FALSE(page->preview());
    const auto paths = [](const QList<ScholarFileNode>& nodes) {
        QStringList out;
        for (const ScholarFileNode& node : nodes) out.append(node.absolutePath);
        return out;
    };
    EXPECT_EQ(paths(page->roots()), paths(runTask(agent_benches::scholarListRoots(workspaceOf(6)))))
        << "project 5's listing never lands on project 6";
    EXPECT_TRUE(shows(QStringLiteral("项目6")));
}

// Reopening a project whose last session holds a conversation shows the banner over the page.
TEST_F(ScholarWorkbenchPageTest, ReopeningAProjectWithAConversationShowsTheRestoreBanner) {
    install();
    openBench();
    EXPECT_FALSE(page->findChild<ScholarRestoreBanner*>()) << "a fresh session restores nothing";
    velmora::ChatMessage message;
    message.id = "m1";
    message.role = "user";
    message.content = "分析心率";
    message.timestamp = QDateTime::currentDateTime();
    controller->runtime()->messageStore()->chatStore().addMessage(message);
    runTask(controller->close());
    openBench();
    const auto* banner = page->findChild<ScholarRestoreBanner*>();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_TRUE(shows(QStringLiteral("已恢复该项目的上次会话")));
}

// Drafts delivered in a conversation come back with it: leaving and reopening the project shows
// the last one drawn as it was, asks about the unsaved one again, and knows which was saved.
TEST_F(ScholarWorkbenchPageTest, DeliveredDraftsComeBackWithTheConversationDrawnAsTheyWere) {
    install();
    openBench();
    velmora::ChatMessage message;
    message.id = "m1";
    message.role = "user";
    message.content = "画一张心率图";
    message.timestamp = QDateTime::currentDateTime();
    controller->runtime()->messageStore()->chatStore().addMessage(message);
    const auto saved = deliver(report());
    QTest::mouseClick(toolButton("scholarSaveDraft"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }));
    const auto savedPath = controller->runtime()->drafts()->savedPathFor(saved);
    ASSERT_TRUE(savedPath);
    ScholarArtifactDraft chart = report();
    chart.artifactType = "chart_spec";
    chart.format = "json";
    chart.title = "心率分布";
    chart.content = R"({"type": "bar", "title": "均值", "xAxis": {"label": "组"},
        "yAxis": {"label": "心率"}, "series": [{"name": "A", "data": [{"x": "早", "y": 1}]}]})";
    deliver(chart);

    runTask(controller->close());
    EXPECT_FALSE(page->preview());
    openBench();
    ASSERT_TRUE(controller->runtime()->isRestored());
    const auto& drafts = controller->runtime()->drafts()->drafts();
    ASSERT_EQ(drafts.size(), 2);
    EXPECT_EQ(*drafts[0], *saved);
    EXPECT_EQ(controller->runtime()->drafts()->savedPathFor(drafts[0]), savedPath);
    EXPECT_EQ(*drafts[1], chart);
    EXPECT_FALSE(controller->runtime()->drafts()->savedPathFor(drafts[1]));

    ASSERT_TRUE(page->preview());
    ASSERT_TRUE(std::holds_alternative<ScholarDraftPreview>(*page->preview()));
    EXPECT_EQ(std::get<ScholarDraftPreview>(*page->preview()).draft, drafts[1]);
    EXPECT_TRUE(page->findChild<agent_benches::ScholarChartSpecView*>()) << "drawn, not its text";
    EXPECT_FALSE(page->findChild<QLabel*>("scholarChartFailure"));
    EXPECT_TRUE(shows(QStringLiteral("心率分布")));
    EXPECT_TRUE(shows(QStringLiteral("未保存草稿")));
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(page.get())) continue;
        EXPECT_FALSE(label->text().contains(u'{')) << label->text().toStdString();
    }
    EXPECT_EQ(framework::UnsavedWork::heldBy(page.get()), QStringList{"研究草稿"});
}

TEST(ScholarRestoreBannerTest, AnEmptyRestoredChatShowsNothingAndAClickFadesItAway) {
    QWidget host;
    host.resize(600, 400);
    host.show();
    QPointer<ScholarRestoreBanner> empty = new ScholarRestoreBanner(false, &host);
    EXPECT_TRUE(empty->isHidden());
    ASSERT_TRUE(waitUntil([&] { return empty.isNull(); }));

    QPointer<ScholarRestoreBanner> banner = new ScholarRestoreBanner(true, &host);
    banner->show();
    EXPECT_TRUE(banner->isTimerActive());
    QTest::mouseClick(banner, Qt::LeftButton);
    EXPECT_TRUE(banner->isFading());
    EXPECT_FALSE(banner->isTimerActive());
    ASSERT_TRUE(waitUntil([&] { return banner.isNull(); }));

    QPointer<ScholarRestoreBanner> timed = new ScholarRestoreBanner(true, &host);
    timed->show();
    ASSERT_TRUE(waitUntil([&] { return timed.isNull(); }, std::chrono::seconds(8)))
        << "gone after five seconds";
}

}  // namespace
