#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "agent_benches/zareve/authoring/zareve_authoring_job_tools.h"
#include "agent_benches/zareve/authoring/zareve_authoring_runtime.h"
#include "agent_benches/zareve/page/zareve_artifact_workspace_view.h"
#include "agent_benches/zareve/page/zareve_batch_status.h"
#include "agent_benches/zareve/page/zareve_bench_workbench_page.h"
#include "agent_benches/zareve/page/zareve_create_library_dialog.h"
#include "agent_benches/zareve/page/zareve_file_tree_view.h"
#include "agent_benches/zareve/page/zareve_import_dialog.h"
#include "agent_benches/zareve/page/zareve_landed_data_pane.h"
#include "agent_benches/zareve/page/zareve_library_menu_dialog.h"
#include "agent_benches/zareve/page/zareve_review_batch_list.h"
#include "agent_benches/zareve/page/zareve_source_review_dialog.h"
#include "agent_benches/zareve/page/zareve_source_review_pane.h"
#include "agent_benches/zareve/page/zareve_task_input_card.h"
#include "agent_benches/zareve/page/zareve_task_planner_dialog.h"
#include "agent_benches/zareve/production/zareve_production_batch_recorder.h"
#include "agent_benches/zareve/production/zareve_production_batch_store.h"
#include "agent_benches/zareve/zareve_artifact_workspace.h"
#include "agent_benches/zareve/zareve_bench_bootstrap.h"
#include "agent_benches/zareve/zareve_delivery_fixture.h"
#include "agent_benches/zareve/zareve_task_launcher.h"
#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/confirm_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/unsaved_work.h"
#include "support/run_task.h"
#include "support/shown_dialog.h"
#include "support/test_files.h"
#include "velmora/services/sandbox/sandbox_manager.h"
#include "velmora/widgets/core/core_workspace_panel.h"
#include "velmora/widgets/input/smart_input_area.h"
#include "velmora/widgets/resource/file_preview_panel.h"
#include "zareve_bench_page_fixture.h"

namespace {

using agent_benches::ZareveBenchWorkbenchPage;
using agent_benches::ZareveCenterTab;
using testing_support::waitUntil;
using Page = ZareveBenchWorkbenchPage;

class ZareveBenchPageTestCase : public agent_benches_testing::ZareveBenchPageTest {
protected:
    void SetUp() override {
        ZareveBenchPageTest::SetUp();
        _toasts = framework::Application::on(
            "toast", [this](const QVariant& text) { toasts.append(text.toString()); }, true);
    }
    void TearDown() override {
        framework::Application::off("toast", _toasts);
        page.reset();
        // The disposed runtimes finish their release before the sandboxes go.
        waitUntil([&] { return sandboxes->sandboxList().isEmpty(); }, std::chrono::seconds(5));
        ZareveBenchPageTest::TearDown();
    }

    Page& open(std::optional<QString> initial = std::nullopt) {
        page = std::make_unique<Page>(bootstrap(), host, std::move(initial),
                                      velmora::ChatPanelServices{});
        page->resize(1280, 760);
        page->show();
        return *page;
    }
    bool settled() {
        return waitUntil([&] {
            return !page->selectedLibrary() ||
                   (page->launchState() && *page->launchState() != Page::LaunchState::pending &&
                    (page->launchState() != Page::LaunchState::ready || page->fileTree()) &&
                    (!page->fileTree() || !page->fileTree()->loading));
        });
    }
    // The dialog of type T the page has open, once it shows.
    template <class T>
    T* dialog() {
        T* found = nullptr;
        waitUntil([&] { return (found = testing_support::shownDialog<T>()) != nullptr; });
        return found;
    }

    std::unique_ptr<Page> page;
    QStringList toasts;

private:
    int _toasts = 0;
};

TEST_F(ZareveBenchPageTestCase,
       OpensTheInitialLibraryOrTheFirstUnarchivedOneAndNoneWhenAllAreArchived) {
    struct Case {
        const char* name;
        QList<std::pair<QString, agent_benches::ZareveLibraryLifecycle>> libraries;
        std::optional<QString> initial;
        std::optional<QString> opened;
    };
    using L = agent_benches::ZareveLibraryLifecycle;
    const Case cases[] = {
        {"initial id", {{"kb-a", L::draft}, {"kb-b", L::draft}}, QStringLiteral("kb-b"), "kb-b"},
        {"gone id", {{"kb-a", L::archived}, {"kb-b", L::draft}}, QStringLiteral("kb-x"), "kb-b"},
        {"no id", {{"kb-a", L::draft}, {"kb-b", L::draft}}, std::nullopt, "kb-a"},
        {"all archived", {{"kb-a", L::archived}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& id :
             QDir(host->workspaceOf({})).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(host->workspaceOf(id)).removeRecursively();
        for (const auto& [id, lifecycle] : c.libraries) host->addLibrary(id, id + "-名", lifecycle);
        open(c.initial);
        ASSERT_TRUE(waitUntil([&] { return page->libraries().size() == c.libraries.size(); }));
        ASSERT_TRUE(settled());
        if (!c.opened) {
            EXPECT_FALSE(page->selectedLibrary());
            EXPECT_EQ(page->mainMessage()->text(), QStringLiteral("请新建或选择一个知识库。"));
            EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Zareve 工作台"));
            EXPECT_FALSE(page->importButton()->isEnabled());
        } else {
            ASSERT_TRUE(page->selectedLibrary());
            EXPECT_EQ(page->selectedLibrary()->library.libraryId(), *c.opened);
            EXPECT_EQ(page->launchState(), Page::LaunchState::ready)
                << page->launchError().toStdString();
            EXPECT_EQ(page->titleLabel()->text(), *c.opened + "-名");
            EXPECT_TRUE(page->importButton()->isEnabled());
            EXPECT_NE(page->chatPanel(), nullptr);
        }
        page.reset();
        ASSERT_TRUE(waitUntil([&] { return sandboxes->sandboxList().isEmpty(); }));
    }
}

TEST_F(ZareveBenchPageTestCase, AnOpenedLibraryGetsItsStarterTaskSavedAndItsFileTree) {
    host->addLibrary("kb-a", "高血压指南库");
    testing_support::writeFile(QDir(host->workspaceOf("kb-a")).filePath("artifacts/a/notes.md"),
                               "笔记");
    open();
    ASSERT_TRUE(settled());
    ASSERT_EQ(page->launchState(), Page::LaunchState::ready) << page->launchError().toStdString();
    ASSERT_TRUE(page->launcher()->hasPlan());
    EXPECT_EQ(page->launcher()->plan()->task.spec().goal(),
              agent_benches::zareveStarterGoal(page->selectedLibrary()->library));
    QFile plan(agent_benches::zareveTaskPlanPath(host->workspaceOf("kb-a")));
    ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
    EXPECT_EQ(framework::json::parse(plan.readAll()), *page->launcher()->toJson());

    ASSERT_TRUE(page->fileTree()->value);
    QStandardItem* root = page->treeView()->treeModel()->item(0);
    EXPECT_EQ(root->text(), QStringLiteral("知识库文件"));
    EXPECT_TRUE(page->treeView()->isExpanded(root->index()));
    EXPECT_NE(page->treeView()->itemFor("artifacts/a/notes.md"), nullptr);
    EXPECT_EQ(page->layoutKey(), QStringLiteral("chat-only"));
    EXPECT_EQ(page->centerTabs(),
              (QList<ZareveCenterTab>{ZareveCenterTab::sourceData, ZareveCenterTab::draft}));
    // The upkeep finds no current database and the interim build refuses.
    ASSERT_TRUE(
        waitUntil([&] { return page->localDatabaseStatus().has_value() && !page->building(); }));
    EXPECT_EQ(*page->localDatabaseStatus(),
              QStringLiteral("自动构建失败：zareve_bench.local_build_unavailable"));
}

TEST_F(ZareveBenchPageTestCase, OpeningAFileShowsItInThePreviewAndSavesEditsThroughTheHost) {
    host->addLibrary("kb-a", "库");
    testing_support::writeFile(QDir(host->workspaceOf("kb-a")).filePath("artifacts/notes.md"),
                               "旧");
    testing_support::writeFile(QDir(host->workspaceOf("kb-a")).filePath("working/notes.md"),
                               "同名");
    open();
    ASSERT_TRUE(settled());
    auto* tree = page->treeView();
    QStandardItem* item = tree->itemFor("artifacts/notes.md");
    ASSERT_NE(item, nullptr);
    tree->scrollTo(item->index());
    tree->expand(item->index().parent());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(item->index()).center());
    ASSERT_TRUE(page->openFile());
    EXPECT_EQ(page->openFile()->relativePath, QStringLiteral("artifacts/notes.md"));
    EXPECT_EQ(page->centerTab(), ZareveCenterTab::file);
    EXPECT_EQ(page->layoutKey(), QStringLiteral("with-preview"));
    EXPECT_EQ(page->centerTabs(),
              (QList<ZareveCenterTab>{ZareveCenterTab::file, ZareveCenterTab::sourceData,
                                      ZareveCenterTab::draft}));
    EXPECT_EQ(page->centerTabBar()->tabText(0), QStringLiteral("文件预览"));
    // Of the two files named notes.md only the open one is selected.
    EXPECT_EQ(tree->currentIndex(), tree->itemFor("artifacts/notes.md")->index());

    const QString path = page->openFile()->absolutePath;
    ASSERT_TRUE(waitUntil([&] {
        const velmora::OpenFileTab* tab = page->filePreview()->tabFor(path);
        return tab && tab->content;
    }));
    page->filePreview()->_toggleMdViewMode(path);
    ASSERT_NE(page->filePreview()->editorFor(path), nullptr);
    page->filePreview()->editorFor(path)->setPlainText(QStringLiteral("新内容"));
    ASSERT_NE(page->filePreview()->saveButtonFor(path), nullptr);
    QTest::mouseClick(page->filePreview()->saveButtonFor(path), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !host->saved.isEmpty(); }));
    EXPECT_EQ(host->saved.first(),
              std::pair(QStringLiteral("artifacts/notes.md"), QStringLiteral("新内容")));

    QTest::mouseClick(page->centerTabBar(), Qt::LeftButton, {},
                      page->centerTabBar()->tabRect(2).center());
    EXPECT_EQ(page->centerTab(), ZareveCenterTab::draft);
}

// A library name wider than the left column ends in an ellipsis instead of being cut off.
TEST_F(ZareveBenchPageTestCase, ALongLibraryNameIsElidedInTheLeftColumn) {
    const QString name = QStringLiteral(
        "国家心血管疾病防治指南与临床路径知识库（二零二四年修订版全文及配套解读材料）");
    host->addLibrary("kb-a", name);
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(page->fileTree() && page->fileTree()->value);
    QLabel* title = page->treeTitle();
    ASSERT_TRUE(waitUntil([&] { return title->isVisible() && title->width() > 0; }));
    const QString shown = title->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1)));
    EXPECT_LE(title->fontMetrics().horizontalAdvance(shown), title->contentsRect().width());
}

// The first opened file brings in the preview pane; the tree keeps the keyboard focus, so Enter
// on the next file opens it instead of pressing the page's back button.
TEST_F(ZareveBenchPageTestCase, TheTreeKeepsTheFocusWhenTheFirstFileOpensThePreview) {
    host->addLibrary("kb-a", "库");
    testing_support::writeFile(QDir(host->workspaceOf("kb-a")).filePath("working/notes.md"), "x");
    open();
    ASSERT_TRUE(settled());
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    auto* tree = page->treeView();
    QStandardItem* item = tree->itemFor("working/notes.md");
    ASSERT_NE(item, nullptr);
    tree->expand(item->index().parent());
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(item->index()).center());
    ASSERT_TRUE(page->openFile());
    EXPECT_EQ(page->layoutKey(), QStringLiteral("with-preview"));
    EXPECT_TRUE(tree->hasFocus()) << (QApplication::focusWidget()
                                          ? QApplication::focusWidget()->metaObject()->className()
                                          : "no focus");
}

TEST_F(ZareveBenchPageTestCase, LeavingThePageWithAnUnsavedFileEditAsksFirst) {
    host->addLibrary("kb-a", "库");
    testing_support::writeFile(QDir(host->workspaceOf("kb-a")).filePath("artifacts/notes.md"),
                               "旧");
    open();
    ASSERT_TRUE(settled());
    const auto leaving = [&] {
        auto answer = std::make_shared<std::optional<bool>>();
        framework::fireAndForget(
            [](Page* p, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
                *out = co_await p->mayLeave();
            }(page.get(), answer),
            "leave");
        return answer;
    };
    // Nothing edited: the page is left without a question.
    EXPECT_EQ(*leaving(), true);

    QStandardItem* item = page->treeView()->itemFor("artifacts/notes.md");
    ASSERT_NE(item, nullptr);
    page->treeView()->expand(item->index().parent());
    QTest::mouseClick(page->treeView()->viewport(), Qt::LeftButton, {},
                      page->treeView()->visualRect(item->index()).center());
    ASSERT_TRUE(page->openFile());
    const QString path = page->openFile()->absolutePath;
    ASSERT_TRUE(waitUntil([&] {
        const velmora::OpenFileTab* tab = page->filePreview()->tabFor(path);
        return tab && tab->content;
    }));
    page->filePreview()->_toggleMdViewMode(path);
    page->filePreview()->editorFor(path)->setPlainText(QStringLiteral("未保存"));

    const struct {
        const char* name;
        bool confirm;
    } answers[] = {{"取消 stays", false}, {"确定 leaves", true}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.name);
        const auto answer = leaving();
        // Guarded: an answered question deletes itself.
        const QPointer<framework::ConfirmDialog> question = dialog<framework::ConfirmDialog>();
        ASSERT_NE(question, nullptr);
        QStringList texts;
        for (const QLabel* label : question->findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("文件有未保存的修改，确定离开吗？")))
            << texts.join("|").toStdString();
        QTest::mouseClick(a.confirm ? question->confirmButton() : question->cancelButton(),
                          Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
        EXPECT_EQ(**answer, a.confirm);
        ASSERT_TRUE(waitUntil([&] { return !question || !question->isVisible(); }));
    }
    EXPECT_TRUE(page->filePreview()->hasUnsavedEdits());
}

// The agent's unsaved draft is asked about on the way out (the router asks the page on every way
// out while the draft is marked unsaved): the keyboard starts on "取消", which stays; "丢弃并离开"
// leaves without writing; "保存并离开" writes the draft first.
TEST_F(ZareveBenchPageTestCase, LeavingWithAnUnsavedDraftAsksToSaveOrDropItAndEnterStays) {
    host->addLibrary("kb-a", "库");
    open();
    ASSERT_TRUE(settled());
    const auto leaving = [&] {
        auto answer = std::make_shared<std::optional<bool>>();
        framework::fireAndForget(
            [](Page* p, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
                *out = co_await p->mayLeave();
            }(page.get(), answer),
            "leave");
        return answer;
    };
    agent_benches::ZareveBenchDraftController* drafts = page->runtime()->draftController();
    const QDir saved(drafts->store().directory());
    const struct {
        const char* choice;
        std::function<void(framework::ConfirmDialog*)> press;
        bool leaves;
        bool written;
    } choices[] = {
        {"Enter",
         [](framework::ConfirmDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); },
         false, false},
        {"丢弃并离开", [](framework::ConfirmDialog* d) { d->alternativeButton()->click(); }, true,
         false},
        {"保存并离开", [](framework::ConfirmDialog* d) { d->confirmButton()->click(); }, true,
         true},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.choice);
        if (!drafts->unsaved()) drafts->open(agent_benches_testing::guidelineDelivery());
        ASSERT_TRUE(drafts->unsaved());
        EXPECT_EQ(framework::UnsavedWork::heldBy(page.get()), QStringList{"知识库草稿"});
        const auto answer = leaving();
        const QPointer<framework::ConfirmDialog> question = dialog<framework::ConfirmDialog>();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->objectName(), QStringLiteral("zareveDraftLeaveDialog"));
        EXPECT_EQ(question->focusWidget(), question->cancelButton());
        c.press(question);
        ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
        EXPECT_EQ(**answer, c.leaves);
        EXPECT_EQ(!saved.entryList({"*.json"}, QDir::Files).isEmpty(), c.written);
        ASSERT_TRUE(waitUntil([&] { return !question || !question->isVisible(); }));
    }
    EXPECT_TRUE(framework::UnsavedWork::heldBy(page.get()).isEmpty()) << "the saved draft";
}

TEST_F(ZareveBenchPageTestCase,
       ChoosingAnotherLibraryWhileTheFirstLaunchesLeavesOnlyTheSecondRunning) {
    host->addLibrary("kb-a", "A");
    host->addLibrary("kb-b", "B");
    host->holdLaunch("kb-a");
    open();
    ASSERT_TRUE(waitUntil([&] { return page->selectedLibrary().has_value(); }));
    EXPECT_EQ(page->launchState(), Page::LaunchState::pending);
    const agent_benches::ZareveBenchLibrary b = page->libraries().at(1);
    framework::fireAndForget(page->_switchTo(b, true), "switch");
    ASSERT_TRUE(waitUntil([&] { return page->runtime() != nullptr; }));
    host->openGate("kb-a");
    ASSERT_TRUE(waitUntil([&] { return sandboxes->sandboxList().size() <= 1; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->selectedLibrary()->library.libraryId(), QStringLiteral("kb-b"));
    EXPECT_EQ(page->runtime()->binding().authoring().libraryId(), QStringLiteral("kb-b"));
    EXPECT_EQ(sandboxes->sandboxList().size(), 1);
}

TEST_F(ZareveBenchPageTestCase, AnUnsavedDraftIsAskedAboutBeforeASwitchAndCancelKeepsTheLibrary) {
    host->addLibrary("kb-a", "A");
    host->addLibrary("kb-b", "B");
    open();
    ASSERT_TRUE(settled());
    const std::shared_ptr<agent_benches::ZareveBenchRuntime> first = page->runtime();
    first->draftController()->open(agent_benches_testing::guidelineDelivery());
    ASSERT_TRUE(page->artifactWorkspace()->snapshot());
    EXPECT_EQ(page->layoutKey(), QStringLiteral("with-preview"));
    ASSERT_NE(page->artifactView(), nullptr);
    EXPECT_TRUE(page->artifactView()->isVisibleTo(page.get()));
    EXPECT_TRUE(page->artifactView()->paneTexts(0).contains("草稿 draft-1"));
    EXPECT_TRUE(page->artifactView()->paneTexts(5).contains("创建冻结同步计划"));

    // The selected library again: nothing asked, nothing changed.
    bool done = false;
    QObject::connect(page.get(), &Page::switchFinished, [&] { done = true; });
    framework::fireAndForget(page->_switchTo(page->libraries().at(0), true), "same");
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(page->runtime(), first);

    framework::fireAndForget(page->_switchTo(page->libraries().at(1), true), "switch");
    auto* ask = dialog<framework::ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle().isEmpty() ? ask->findChild<QLabel*>()->text() : ask->windowTitle(),
              QStringLiteral("切换前处理本地草稿"));
    done = false;
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(page->runtime(), first);
    EXPECT_EQ(page->selectedLibrary()->library.libraryId(), QStringLiteral("kb-a"));

    framework::fireAndForget(page->_switchTo(page->libraries().at(1), true), "switch");
    ask = dialog<framework::ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->alternativeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->runtime() && page->runtime() != first; }));
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(page->selectedLibrary()->library.libraryId(), QStringLiteral("kb-b"));
    EXPECT_FALSE(page->artifactWorkspace()->snapshot());
    EXPECT_EQ(page->layoutKey(), QStringLiteral("chat-only"));
}

TEST_F(ZareveBenchPageTestCase, CreatingALibraryWithAnUnsavedDraftAsksFirstAndOtherwiseSelectsIt) {
    host->addLibrary("kb-a", "A");
    open();
    ASSERT_TRUE(settled());
    const std::shared_ptr<agent_benches::ZareveBenchRuntime> first = page->runtime();

    auto create = [&](const QString& name) {
        framework::fireAndForget(page->_createLibrary(), "create");
        auto* form = dialog<agent_benches::ZareveCreateLibraryDialog>();
        ASSERT_NE(form, nullptr);
        form->nameField()->insert(name);
        QTest::keyClick(form->nameField(), Qt::Key_Return);
    };
    first->draftController()->open(agent_benches_testing::guidelineDelivery());
    create(QStringLiteral("高血压指南库"));
    auto* ask = dialog<framework::ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->libraries().size() == 2; }));
    EXPECT_EQ(page->runtime(), first);

    first->draftController()->discard();
    create(QStringLiteral("第二库"));
    ASSERT_TRUE(waitUntil([&] {
        return page->selectedLibrary() && page->selectedLibrary()->library.name() == "第二库";
    }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(first->disposed());

    host->failListing = QStringLiteral("disk gone");
    framework::fireAndForget(page->_createLibrary(), "create");
    auto* form = dialog<agent_benches::ZareveCreateLibraryDialog>();
    QTest::keyClicks(form->nameField(), "x");
    QTest::keyClick(form->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(), QStringLiteral("无法新建知识库：disk gone"));
    EXPECT_EQ(page->selectedLibrary()->library.name(), QStringLiteral("第二库"));
}

TEST_F(ZareveBenchPageTestCase, TheLibraryMenuListsLibrariesDisablesArchivedOnesAndSwitches) {
    host->addLibrary("kb-a", "A", agent_benches::ZareveLibraryLifecycle::draft, "  描述  ");
    host->addLibrary("kb-b", "B", agent_benches::ZareveLibraryLifecycle::archived);
    host->addLibrary("kb-c", "C");
    open();
    ASSERT_TRUE(settled());
    QTest::mouseClick(page->libraryButton(), Qt::LeftButton);
    auto* menu = dialog<agent_benches::ZareveLibraryMenuDialog>();
    ASSERT_NE(menu, nullptr);
    auto* model = qobject_cast<QStandardItemModel*>(menu->listView()->model());
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(0)->text(), QStringLiteral("A\n描述\n本地草稿"));
    EXPECT_EQ(model->item(1)->text(), QStringLiteral("B\n此知识库已归档。"));
    EXPECT_FALSE(model->item(1)->isEnabled());
    EXPECT_TRUE(model->item(0)->font().bold());
    // The archived entry cannot be chosen; C can, by keyboard.
    menu->listView()->setFocus();
    menu->listView()->setCurrentIndex(model->index(2, 0));
    QTest::keyClick(menu->listView(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return page->selectedLibrary()->library.libraryId() == QStringLiteral("kb-c"); }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->launchState(), Page::LaunchState::ready);

    QTest::mouseClick(page->libraryButton(), Qt::LeftButton);
    menu = dialog<agent_benches::ZareveLibraryMenuDialog>();
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !menu->isVisible(); }));
    EXPECT_EQ(page->selectedLibrary()->library.libraryId(), QStringLiteral("kb-c"));
}

TEST_F(ZareveBenchPageTestCase, DisposeReleasesTheBridgesRuntimeAndControllersOnce) {
    open();
    ASSERT_TRUE(settled());
    page->dispose();
    EXPECT_EQ(page->launcher(), nullptr);
    EXPECT_EQ(page->artifactWorkspace(), nullptr);
    page->dispose();

    host->addLibrary("kb-a", "A");
    open();
    ASSERT_TRUE(settled());
    const std::shared_ptr<agent_benches::ZareveBenchRuntime> runtime = page->runtime();
    ASSERT_TRUE(page->hasDeliveryBridge() && page->hasFailureBridge());
    QPointer<QObject> persistence(reinterpret_cast<QObject*>(page->persistence()));
    page->dispose();
    EXPECT_FALSE(page->hasDeliveryBridge());
    EXPECT_FALSE(page->hasFailureBridge());
    EXPECT_EQ(page->launcher(), nullptr);
    EXPECT_EQ(page->persistence(), nullptr);
    EXPECT_EQ(page->chatPanel(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return runtime->disposed(); }));
    // A launcher change after dispose writes no plan file.
    QFile::remove(agent_benches::zareveTaskPlanPath(host->workspaceOf("kb-a")));
    page.reset();
    EXPECT_FALSE(QFile::exists(agent_benches::zareveTaskPlanPath(host->workspaceOf("kb-a"))));
}

TEST_F(ZareveBenchPageTestCase, ThePlannerAndTheResetReplaceTheTaskAndSaveIt) {
    host->addLibrary("kb-a", "抑郁库");
    open();
    ASSERT_TRUE(settled());
    ASSERT_NE(page->taskCard(), nullptr);
    EXPECT_EQ(page->taskCard()->titleLabel()->text(), QStringLiteral("整理指南与共识"));
    auto planFile = [&] {
        QFile file(agent_benches::zareveTaskPlanPath(host->workspaceOf("kb-a")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return framework::json::parse(file.readAll());
    };

    QTest::mouseClick(page->taskCard()->adjustButton(), Qt::LeftButton);
    auto* planner = dialog<agent_benches::ZareveTaskPlannerDialog>();
    ASSERT_NE(planner, nullptr);
    planner->templateField()->setCurrentIndex(
        planner->templateField()->findData(int(agent_benches::ZareveTaskTemplate::evidenceDigest)));
    planner->goalField()->setPlainText(QStringLiteral("汇总抑郁文献"));
    QTest::mouseClick(planner->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return page->launcher()->plan()->task.spec().goal() == QStringLiteral("汇总抑郁文献");
    }));
    EXPECT_EQ(page->launcher()->plan()->taskTemplate,
              agent_benches::ZareveTaskTemplate::evidenceDigest);
    EXPECT_EQ(planFile(), *page->launcher()->toJson());
    EXPECT_EQ(page->taskCard()->titleLabel()->text(), QStringLiteral("汇总文献"));

    // "取消" in the reset question changes nothing; "重置任务" starts the starter task's batch.
    const QString plannedId = page->launcher()->plan()->task.spec().taskId();
    framework::fireAndForget(page->_resetTaskForLibrary(), "reset");
    auto* ask = dialog<framework::ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !ask->isVisible(); }));
    EXPECT_EQ(page->launcher()->plan()->task.spec().taskId(), plannedId);
    framework::fireAndForget(page->_resetTaskForLibrary(), "reset");
    ask = dialog<framework::ConfirmDialog>();
    ASSERT_NE(ask, nullptr);
    QTest::mouseClick(ask->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->runtime()->batchRecorder()->hasBatch(); }));
    const QString taskId = page->launcher()->plan()->task.spec().taskId();
    EXPECT_NE(taskId, plannedId);
    EXPECT_EQ(page->runtime()->batchRecorder()->currentBatch()->batchId(), "batch-" + taskId);
    EXPECT_EQ(page->launcher()->plan()->task.spec().goal(),
              agent_benches::zareveStarterGoal(page->selectedLibrary()->library));
    EXPECT_EQ(planFile(), *page->launcher()->toJson());
    EXPECT_TRUE(page->taskCard()->batchPanel()->isVisibleTo(page->taskCard()));
}

// Over the shown page the planner and the import dialog are layers of its window. A press beside
// leaves the planner open with its goal; neither a press beside nor Escape closes the import
// dialog, only its close button.
TEST_F(ZareveBenchPageTestCase, ThePlannerAndTheImportDialogAreLayersThatAPressBesideLeavesOpen) {
    host->addLibrary("kb-a", "A");
    open();
    ASSERT_TRUE(settled());
    QTest::mouseClick(page->taskCard()->adjustButton(), Qt::LeftButton);
    auto* planner = dialog<agent_benches::ZareveTaskPlannerDialog>();
    ASSERT_NE(planner, nullptr);
    EXPECT_FALSE(planner->isWindow());
    EXPECT_EQ(planner->parentWidget(), page->window());
    QTest::keyClicks(planner->goalField(), "goal");
    QTest::mouseClick(planner, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(planner->isVisible());
    EXPECT_EQ(planner->goalField()->toPlainText(), QStringLiteral("goal"));
    QTest::mouseClick(planner->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !testing_support::shownDialog<QDialog>(); }));

    QTest::mouseClick(page->importButton(), Qt::LeftButton);
    QPointer<agent_benches::ZareveImportDialog> imports =
        dialog<agent_benches::ZareveImportDialog>();
    ASSERT_TRUE(imports);
    EXPECT_FALSE(imports->isWindow());
    QTest::mouseClick(imports, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(imports->isVisible());
    // Escape closes it, as its close button does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !imports; }));
}

TEST_F(ZareveBenchPageTestCase, AStoredTaskOfTheLibraryIsRestoredAndAnotherLibrarysIsReplaced) {
    host->addLibrary("kb-a", "A");
    const QString path = agent_benches::zareveTaskPlanPath(host->workspaceOf("kb-a"));
    agent_benches::ZareveTaskLauncherController stored;
    stored.planTask("已保存的目标", false, "kb-a",
                    agent_benches::ZareveTaskSourceStrategy::metadataSearch,
                    agent_benches::ZareveTaskTemplate::topicUpdate);
    testing_support::writeFile(path, QByteArray::fromStdString(stored.toJson()->dump(2)));
    open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->launcher()->plan()->task.spec().goal(), QStringLiteral("已保存的目标"));
    page.reset();
    ASSERT_TRUE(waitUntil([&] { return sandboxes->sandboxList().isEmpty(); }));

    agent_benches::ZareveTaskLauncherController other;
    other.planTask("别的库", false, "kb-b", agent_benches::ZareveTaskSourceStrategy::metadataSearch,
                   agent_benches::ZareveTaskTemplate::topicUpdate);
    testing_support::writeFile(path, QByteArray::fromStdString(other.toJson()->dump(2)));
    open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->launcher()->plan()->task.spec().goal(),
              agent_benches::zareveStarterGoal(page->selectedLibrary()->library));
}

TEST_F(ZareveBenchPageTestCase, ReviewRowsShowStagedTitlesAndFilesTheirKind) {
    host->addLibrary("kb-a", "A");
    const QDir workspace(host->workspaceOf("kb-a"));
    testing_support::writeFile(
        workspace.filePath("source-staging/retrieved/pubmed-1/metadata.json"),
        R"({"providerId": "pubmed", "hit": {"hitId": "pubmed.1", "title": "ESC 高血压指南"}})");
    testing_support::writeFile(workspace.filePath("artifacts/notes.md"), "# 笔记");
    {
        agent_benches::FileZareveSourceReviewStore store("kb-a", workspace.path());
        agent_benches::ZareveSourceReviewBatch batch;
        batch.batchId = "batch-task-1";
        batch.libraryId = "kb-a";
        batch.goal = "高血压指南";
        batch.createdAt = "2026-01-31T08:15:00.123456Z";
        batch.items.append(agent_benches::ZareveSourceReviewItem{
            {"source.pubmed-1", QStringLiteral("sha256:") + QString(64, QChar('a'))}});
        batch.items.append(
            agent_benches::ZareveSourceReviewItem{
                {"source.pubmed-2", QStringLiteral("sha256:") + QString(64, QChar('b'))}}
                .decide(agent_benches::ZareveSourceReviewDecision::duplicate, std::nullopt));
        testing_support::runTask(store.save(batch));
    }
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return page->reviews() && !page->reviews()->loading; }));
    auto* list = page->reviewList()->listView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    auto* rows = page->reviewPane()->itemsView()->model();
    ASSERT_TRUE(waitUntil([&] { return rows->index(0, 0).data().toString().startsWith("ESC"); }));
    EXPECT_EQ(rows->index(0, 0).data().toString(),
              QStringLiteral("ESC 高血压指南\npending · source.pubmed-1"));
    EXPECT_EQ(rows->index(1, 0).data().toString(), QStringLiteral("source.pubmed-2\nduplicate"));

    // A markdown file is a document in the preview's information line.
    QStandardItem* item = page->treeView()->itemFor("artifacts/notes.md");
    ASSERT_NE(item, nullptr);
    page->treeView()->expand(item->index().parent());
    QTest::mouseClick(page->treeView()->viewport(), Qt::LeftButton, {},
                      page->treeView()->visualRect(item->index()).center());
    ASSERT_TRUE(page->openFile());
    auto* info = page->filePreview()->findChild<QLabel*>(QStringLiteral("fileInfo"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text(), QStringLiteral("预览模式 • 文档文件"));
}

TEST_F(ZareveBenchPageTestCase, ReviewDecisionsAreSavedAndSurviveReopeningThePage) {
    host->addLibrary("kb-a", "A");
    {
        agent_benches::FileZareveSourceReviewStore store("kb-a", host->workspaceOf("kb-a"));
        agent_benches::ZareveSourceReviewBatch batch;
        batch.batchId = "batch-task-1";
        batch.libraryId = "kb-a";
        batch.goal = "高血压指南";
        batch.createdAt = "2026-01-31T08:15:00.123456Z";
        for (const char* id : {"source.pubmed-1", "source.pubmed-2"})
            batch.items.append(agent_benches::ZareveSourceReviewItem{
                {id, QStringLiteral("sha256:") + QString(64, QChar('a'))}});
        testing_support::runTask(store.save(batch));
    }
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return page->reviews() && !page->reviews()->loading; }));
    auto* list = page->reviewList()->listView();
    ASSERT_TRUE(page->reviewList()->isVisibleTo(page.get()));
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(),
              QStringLiteral("高血压指南\n已审核 0/2 · 已通过 0"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    ASSERT_TRUE(page->selectedReview());
    EXPECT_EQ(page->centerTab(), ZareveCenterTab::sourceReview);
    EXPECT_EQ(page->centerTabs(),
              (QList<ZareveCenterTab>{ZareveCenterTab::sourceData, ZareveCenterTab::sourceReview,
                                      ZareveCenterTab::draft}));
    auto* pane = page->reviewPane();
    ASSERT_TRUE(pane->isVisibleTo(page.get()));
    EXPECT_FALSE(pane->freezeButton()->isVisibleTo(pane));

    QTest::mouseClick(pane->approveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page->selectedReview()->approvedCount() == 1 && !page->reviews()->loading; }));
    pane->itemsView()->setCurrentIndex(pane->itemsView()->model()->index(1, 0));
    QTest::mouseClick(pane->rejectButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->selectedReview()->pendingCount() == 0; }));
    EXPECT_TRUE(pane->freezeButton()->isVisibleTo(pane));
    EXPECT_EQ(pane->itemsView()->model()->index(1, 0).data().toString(),
              QStringLiteral("source.pubmed-2\nrejected"));

    // Enter on an item opens its details; the typed note is kept with the decision.
    pane->itemsView()->setCurrentIndex(pane->itemsView()->model()->index(0, 0));
    QTest::keyClick(pane->itemsView(), Qt::Key_Return);
    auto* details = dialog<agent_benches::ZareveSourceReviewDialog>();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->details()->text().contains("题名：本地 metadata 未提供"));
    details->noteField()->setPlainText(QStringLiteral("复核后通过"));
    QTest::mouseClick(details->approveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return page->selectedReview()->items.at(0).note == QStringLiteral("复核后通过"); }));

    page.reset();
    ASSERT_TRUE(waitUntil([&] { return sandboxes->sandboxList().isEmpty(); }));
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return page->reviews() && !page->reviews()->loading; }));
    EXPECT_EQ(page->reviews()->value->at(0).items.at(0).note, QStringLiteral("复核后通过"));
    EXPECT_EQ(page->reviewList()->listView()->model()->index(0, 0).data().toString(),
              QStringLiteral("高血压指南\n已审核 2/2 · 已通过 1"));
}

TEST_F(ZareveBenchPageTestCase, LandedDataListsImportsOpensThemAndReportsAFailedBuild) {
    host->addLibrary("kb-a", "A");
    agent_benches::ZareveImportedDocumentSummary summary;
    summary.importId = "import-1";
    summary.fileName = "指南.pdf";
    summary.fileType = agent_benches::ZareveImportFileType::pdf;
    summary.status = agent_benches::ZareveImportStatus::approved;
    summary.contentPath = "imports/import-1/content.md";
    summary.characterCount = 12;
    host->importsList.append(summary);
    testing_support::writeFile(
        QDir(host->workspaceOf("kb-a")).filePath("imports/import-1/content.md"), "# 指南");
    open();
    ASSERT_TRUE(settled());
    // Something landed, no file and no draft open: the landed data is the centre tab.
    ASSERT_TRUE(waitUntil([&] { return page->centerTab() == ZareveCenterTab::sourceData; }));
    ASSERT_TRUE(waitUntil([&] { return !page->building() && page->localDatabaseStatus(); }));
    page->_selectCenterTab(ZareveCenterTab::sourceData);
    auto* pane = page->landedPane();
    auto* rows = pane->listView()->model();
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("用户导入资料（1）"));
    EXPECT_EQ(
        rows->index(1, 0).data().toString(),
        QStringLiteral("指南.pdf\napproved · 12 字符 · imports/import-1/content.md    已落盘"));
    EXPECT_TRUE(pane->buildButton()->isEnabled());

    toasts.clear();
    QTest::mouseClick(pane->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(),
              QStringLiteral("构建 zareve.db 失败：zareve_bench.local_build_unavailable"));
    EXPECT_EQ(host->builds.last(), QStringList{"import-1"});

    // The import dialog's build goes through the same lock and flag.
    QTest::mouseClick(page->importButton(), Qt::LeftButton);
    auto* imports = dialog<agent_benches::ZareveImportDialog>();
    ASSERT_NE(imports, nullptr);
    ASSERT_TRUE(waitUntil([&] { return imports->detailTitle()->text() == "指南.pdf"; }));
    const qsizetype before = toasts.size();
    QTest::mouseClick(imports->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == before + 1; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("构建失败：zareve_bench.local_build_unavailable"));
    EXPECT_EQ(host->builds.size(), 3);
    EXPECT_FALSE(page->building());
    QTest::mouseClick(imports->closeButton(), Qt::LeftButton);

    pane->listView()->setCurrentIndex(rows->index(1, 0));
    QTest::keyClick(pane->listView(), Qt::Key_Return);
    ASSERT_TRUE(page->openFile());
    EXPECT_EQ(page->openFile()->relativePath, QStringLiteral("imports/import-1/content.md"));
    EXPECT_EQ(page->centerTab(), ZareveCenterTab::file);
}

TEST_F(ZareveBenchPageTestCase, TheDatabaseCardShowsNoStaleFailureAndNoInternalKey) {
    host->addLibrary("kb-a", "A");
    agent_benches::ZareveImportedDocumentSummary summary;
    summary.importId = "import-1";
    summary.fileName = "指南.md";
    summary.status = agent_benches::ZareveImportStatus::approved;
    summary.contentPath = "imports/import-1/content.md";
    host->importsList.append(summary);
    // The upkeep's build finds nothing approved; the manual build then succeeds.
    host->buildAnswers = {"zareve_import.no_approved_items", ""};
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return !page->building() && page->localDatabaseStatus(); }));
    page->_selectCenterTab(ZareveCenterTab::sourceData);
    auto* pane = page->landedPane();
    EXPECT_EQ(pane->databaseStatus()->text(),
              QStringLiteral("自动构建失败：暂无待构建的已审核资料"));

    toasts.clear();
    QTest::mouseClick(pane->buildButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(),
              QStringLiteral("本地 zareve.db 已构建并激活，可在 build/zareve.db 查看。"));
    EXPECT_EQ(page->landedPane()->databaseStatus()->text(),
              QStringLiteral("本地 zareve.db 已是最新"));
}

// Each failure the build gives, as the database card reads it after the upkeep's build.
TEST_F(ZareveBenchPageTestCase, AFailedUpkeepBuildReadsInWordsWithoutItsCodeOrPath) {
    const QString home = QDir::homePath();
    const struct {
        QString failure;
        QString shown;
    } cases[] = {
        {"zareve_import.no_approved_items", "暂无待构建的已审核资料"},
        {"zareve_import.approval_required", "有导入资料尚未审核通过，请先审核"},
        {"zareve_import.not_found", "导入资料已被移除，请刷新后重试"},
        {"zareve_import.invalid_id", "导入资料编号无效"},
        {"zareve_bench.library_not_found", "未找到当前知识库"},
        {"cannot create " + home + "/kb/build", "知识库文件夹无法读写（磁盘已满或没有写入权限）"},
        {"cannot move the candidate to " + home + "/kb/zareve-candidates/revision-2",
         "知识库文件夹无法读写（磁盘已满或没有写入权限）"},
    };
    host->addLibrary("kb-a", "A");
    agent_benches::ZareveImportedDocumentSummary summary;
    summary.importId = "import-1";
    summary.fileName = "指南.md";
    summary.status = agent_benches::ZareveImportStatus::approved;
    summary.contentPath = "imports/import-1/content.md";
    host->importsList.append(summary);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure.toStdString());
        host->buildAnswers = {c.failure};
        open();
        ASSERT_TRUE(settled());
        ASSERT_TRUE(waitUntil([&] { return !page->building() && page->localDatabaseStatus(); }));
        page->_selectCenterTab(ZareveCenterTab::sourceData);
        const QString text = page->landedPane()->databaseStatus()->text();
        EXPECT_EQ(text, QStringLiteral("自动构建失败：") + c.shown);
        EXPECT_FALSE(text.contains(home));
        EXPECT_FALSE(text.contains(u'_'));
        page.reset();
        waitUntil([&] { return sandboxes->sandboxList().isEmpty(); }, std::chrono::seconds(5));
    }
}

// A pipeline the test drives: numbered job ids, or a refusal; its event stream is kept.
class ScriptedNormalizePort : public agent_benches::PipelineJobPort {
public:
    bool refuse = false;
    QList<agent_benches::PipelineJobSpec> started;
    QStringList followed;
    QPointer<agent_benches::PipelineJobEventStream> stream;

    QCoro::Task<QString> start(agent_benches::PipelineJobSpec spec) override {
        if (refuse) throw framework::StateError("zareve_pipeline_remote_unavailable");
        started.append(spec);
        co_return QStringLiteral("job-%1").arg(started.size());
    }
    QCoro::Task<agent_benches::PipelineJobEvent> get(QString) override {
        throw framework::StateError("zareve_pipeline_remote_unavailable");
        co_return {};
    }
    std::unique_ptr<agent_benches::PipelineJobEventStream> events(const QString& jobId,
                                                                  qint64) override {
        followed.append(jobId);
        auto created = std::make_unique<agent_benches::PipelineJobEventStream>();
        stream = created.get();
        return created;
    }
};

agent_benches::ZareveArtifactRef productionRef(const QString& id) {
    return {id, QStringLiteral("sha256:") + QString(64, QChar('c'))};
}

// A batch of kb-a whose five-page budget is used up with two accepted sources.
void storeStoppedBatch(const QString& workspace) {
    agent_benches::ZareveProductionBatchFields f;
    f.batchId = "batch-task-1";
    f.libraryId = "kb-a";
    f.goal = "高血压指南";
    f.createdAt = "2026-01-31T08:15:00.123456Z";
    for (int i = 0; i < 5; ++i)
        f.runs.append({QStringLiteral("q%1").arg(i), "europepmc", 1, 10, i < 2 ? 1 : 0,
                       i < 2 ? 9 : 10, "relevant",
                       i < 2 ? QList{productionRef(QStringLiteral("source.europepmc-%1").arg(i))}
                             : QList<agent_benches::ZareveArtifactRef>{},
                       0});
    agent_benches::FileZareveProductionBatchStore store("kb-a", workspace);
    testing_support::runTask(store.save(agent_benches::ZareveProductionBatch(std::move(f))));
}

TEST_F(ZareveBenchPageTestCase, StartingNormalizeRecordsAndFollowsTheJobAndOpensItsOutputs) {
    auto port = std::make_shared<ScriptedNormalizePort>();
    host->normalizePort = port;
    host->addLibrary("kb-a", "A");
    storeStoppedBatch(host->workspaceOf("kb-a"));
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return page->taskCard() != nullptr; }));
    agent_benches::ZareveBatchStatusPanel* panel = page->taskCard()->batchPanel();
    agent_benches::ZareveProductionBatchRecorder* recorder = page->runtime()->batchRecorder();
    agent_benches::ZareveTaskInputCard* card = page->taskCard();
    ASSERT_TRUE(waitUntil([&] { return panel->startNormalizeButton()->isVisibleTo(card); }));

    // A refused start only says so; the button can be pressed again.
    port->refuse = true;
    panel->startNormalizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.last(),
              QStringLiteral("规范化任务未能启动，请检查已接受来源和本地/远端执行环境。"));
    EXPECT_FALSE(recorder->normalizeStarting());
    EXPECT_FALSE(recorder->currentBatch()->fields().normalizeJobId);
    EXPECT_TRUE(panel->startNormalizeButton()->isEnabled());

    port->refuse = false;
    panel->startNormalizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("规范化任务已启动：job-1"));
    ASSERT_EQ(port->started.size(), 1);
    EXPECT_EQ(port->started[0].inputRefs,
              (QList{productionRef("source.europepmc-0"), productionRef("source.europepmc-1")}));
    EXPECT_EQ(recorder->currentBatch()->fields().normalizeJobId, QStringLiteral("job-1"));
    EXPECT_EQ(recorder->currentBatch()->status(),
              agent_benches::ZareveProductionBatchStatus::normalizing);
    EXPECT_EQ(port->followed, QStringList{"job-1"});
    EXPECT_FALSE(recorder->normalizeStarting());
    EXPECT_FALSE(panel->startNormalizeButton()->isEnabled());
    agent_benches::FileZareveProductionBatchStore store("kb-a", host->workspaceOf("kb-a"));
    EXPECT_EQ(testing_support::runTask(store.list()).at(0).fields().normalizeJobId,
              QStringLiteral("job-1"));

    // The followed job succeeds: its outputs are offered, and open once they are on disk.
    ASSERT_TRUE(port->stream);
    Q_EMIT port->stream->received({"job-1",
                                   1,
                                   "normalize",
                                   agent_benches::ZarevePipelineJobStatus::succeeded,
                                   "2026-01-31T09:00:00Z",
                                   {productionRef("normalized.resources")},
                                   std::nullopt});
    ASSERT_TRUE(waitUntil([&] { return panel->viewOutputButton()->isVisibleTo(card); }));
    EXPECT_EQ(panel->normalizeStatusChip()->text(), QStringLiteral("规范化完成：待人工审核"));
    panel->viewOutputButton()->click();
    EXPECT_EQ(toasts.last(), QStringLiteral("规范化结果尚未落盘，请稍后刷新或检查任务状态。"));
    panel->viewTemplateButton()->click();
    EXPECT_EQ(toasts.last(), QStringLiteral("审核模板尚未落盘，请稍后刷新或检查任务状态。"));
    EXPECT_FALSE(page->openFile());

    const QString run = QDir(host->workspaceOf("kb-a")).filePath("runs/job-1");
    testing_support::writeFile(QDir(run).filePath("normalized/outputs/resources.json"), "[]");
    testing_support::writeFile(QDir(run).filePath("review-template/decisions.json"), "{}");
    panel->viewOutputButton()->click();
    ASSERT_TRUE(waitUntil([&] { return page->centerTab() == ZareveCenterTab::file; }));
    EXPECT_EQ(page->openFile()->relativePath,
              QStringLiteral("runs/job-1/normalized/outputs/resources.json"));
    EXPECT_EQ(page->openFile()->name, QStringLiteral("resources.json"));
    panel->viewTemplateButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return page->openFile()->relativePath ==
               QStringLiteral("runs/job-1/review-template/decisions.json");
    }));
    EXPECT_TRUE(page->filePreview()->isVisibleTo(page.get()));
}

TEST_F(ZareveBenchPageTestCase, AFrozenReviewStartsItsOwnNormalizeUntilADecisionChangesIt) {
    auto port = std::make_shared<ScriptedNormalizePort>();
    host->normalizePort = port;
    host->addLibrary("kb-a", "A");
    {
        agent_benches::FileZareveSourceReviewStore store("kb-a", host->workspaceOf("kb-a"));
        agent_benches::ZareveSourceReviewBatch batch;
        batch.batchId = "batch-task-1";
        batch.libraryId = "kb-a";
        batch.goal = "高血压指南";
        batch.createdAt = "2026-01-31T08:15:00.123456Z";
        batch.items.append(
            agent_benches::ZareveSourceReviewItem{productionRef("source.pubmed-1")}.decide(
                agent_benches::ZareveSourceReviewDecision::approved, "ok"));
        batch.items.append(
            agent_benches::ZareveSourceReviewItem{productionRef("source.pubmed-2")}.decide(
                agent_benches::ZareveSourceReviewDecision::rejected, "off topic"));
        testing_support::runTask(store.save(batch));
    }
    open();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitUntil([&] { return page->reviews() && !page->reviews()->loading; }));
    auto* list = page->reviewList()->listView();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    auto* pane = page->reviewPane();
    ASSERT_TRUE(pane->freezeButton()->isVisibleTo(pane));
    EXPECT_FALSE(pane->normalizeButton()->isVisibleTo(pane));
    QTest::mouseClick(pane->freezeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return pane->normalizeButton()->isVisibleTo(pane); }));
    EXPECT_FALSE(pane->freezeButton()->isVisibleTo(pane));

    port->refuse = true;
    QTest::mouseClick(pane->normalizeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return toasts.last().startsWith("规范化未能启动："); }));
    EXPECT_EQ(toasts.last(), QStringLiteral("规范化未能启动：zareve_pipeline_remote_unavailable"));
    port->refuse = false;
    QTest::mouseClick(pane->normalizeButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return toasts.last() == QStringLiteral("规范化任务已启动：job-1"); }));
    ASSERT_EQ(port->started.size(), 1);
    EXPECT_EQ(port->started[0].inputRefs.at(0).id,
              QStringLiteral("source.zareve-approved-batch-task-1"));
    EXPECT_EQ(port->started[0].inputRefs.at(0).digest,
              page->approvedSets().value("batch-task-1").ref.digest);
    EXPECT_TRUE(port->followed.isEmpty()) << "the job belongs to no batch";

    // A decision forgets the frozen set: the freeze is offered again, the start is not.
    pane->itemsView()->setCurrentIndex(pane->itemsView()->model()->index(1, 0));
    QTest::mouseClick(pane->approveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->selectedReview()->approvedCount() == 2; }));
    EXPECT_FALSE(pane->normalizeButton()->isVisibleTo(pane));
    EXPECT_TRUE(pane->freezeButton()->isVisibleTo(pane));
}

TEST(ZareveMainSplitPlan, RequestsTheAreasOfEachLayout) {
    struct Case {
        double width;
        bool preview;
        std::optional<QList<double>> sizes;
    };
    const Case cases[] = {
        {1000, true, QList<double>{320, 423.75, 254.25}},
        {1000, false, QList<double>{320, 679}},
        {200, false, QList<double>{240, 0}},
        {0, false, std::nullopt},
        {std::numeric_limits<double>::infinity(), true, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const auto plan = agent_benches::zareveMainSplitPlan(c.width, c.preview);
        ASSERT_EQ(plan.has_value(), c.sizes.has_value());
        if (!plan) continue;
        EXPECT_EQ(plan->layoutKey, c.preview ? "with-preview" : "chat-only");
        QList<double> sizes;
        for (const auto& area : plan->areas) sizes.append(area.size);
        EXPECT_EQ(sizes, *c.sizes);
        EXPECT_EQ(plan->areas.last().id, QStringLiteral("zareve-task-chat"));
    }
}

TEST(ZareveStarterTask, PicksTheMedicationTemplateForDrugSpecialties) {
    struct Case {
        const char* specialty;
        agent_benches::ZareveTaskTemplate expected;
    };
    const Case cases[] = {
        {"Drug-safety", agent_benches::ZareveTaskTemplate::medicationLibrary},
        {"medication", agent_benches::ZareveTaskTemplate::medicationLibrary},
        {"psych", agent_benches::ZareveTaskTemplate::guidelineDigest},
    };
    for (const Case& c : cases) {
        const agent_benches::KnowledgeLibrary library(
            "kb-a", "库", {}, QString::fromUtf8(c.specialty),
            {agent_benches::ZareveLibraryOwnerKind::expert, "user:7"},
            agent_benches::ZareveLibraryLifecycle::draft,
            {{"user:7", agent_benches::ZareveLibraryRole::author}}, "v1",
            "2026-01-31T08:15:00.123456Z");
        EXPECT_EQ(agent_benches::zareveStarterTemplate(library), c.expected) << c.specialty;
    }
}

}  // namespace
