#include "quintarel/widgets/workspace/murn_workspace_browser_panel_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "framework/platform/file_picker.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/file/murn_file_browser.h"
#include "support/print_to.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class CountingFolderPicker : public framework::FilePicker {
public:
    QStringList titles;
    QStringList startFolders;
    QCoro::Task<std::optional<QString>> pickFolder(QWidget*, QString title,
                                                   QString startFolder) override {
        titles << title;
        startFolders << startFolder;
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> pickOpenFile(QWidget*, QString, QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<QStringList> pickOpenFiles(QWidget*, QString, QString) override { co_return {}; }
    QCoro::Task<std::optional<QString>> pickSaveFile(QWidget*, QString, QString, QString) override {
        co_return std::nullopt;
    }
};

class MurnWorkspaceBrowserPanelStateTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        runTask(directory->initializeMurnDirectories("m"));
        store = std::make_shared<ExtendedWorkspaceStore>(directory);
        runTask(store->loadForMurn("m"));
        QDir().mkpath(path("ws"));
        QDir().mkpath(path("kb"));
        QDir().mkpath(path("proj"));
    }
    ExtendedWorkspace add(const QString& name, const QString& folder, const QString& alias,
                          WorkspacePermissions rights) {
        ExtendedWorkspace w = ExtendedWorkspace::create(
            name, path(folder), ExtendedWorkspaceType::knowledgeBase, alias, rights);
        EXPECT_EQ(runTask(store->addWorkspace(w)), std::nullopt);
        return store->workspaces().last();
    }
    MurnWorkspaceBrowserInputs inputs(bool withStore) {
        MurnWorkspaceBrowserInputs in;
        in.workspaceFolder = path("ws");
        if (withStore) in.extendedWorkspaceStore = store;
        in.onOpenFile = [this](MurnFileEntry entry, QString source) {
            opened << std::make_pair(entry.path, source);
        };
        in.onMount = [this](ExtendedWorkspace w) -> QCoro::Task<> {
            mounts << w.id;
            co_return;
        };
        return in;
    }
    static QStringList titles(const MurnWorkspaceBrowserPanelState& panel) {
        QStringList out;
        for (MurnFileBrowser* b : panel.browsers()) out << b->options().title;
        return out;
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<ExtendedWorkspaceStore> store;
    QList<std::pair<QString, QString>> opened;
    QStringList mounts;
};

TEST_F(MurnWorkspaceBrowserPanelStateTest, WithoutStoreAndClientOnlyTheMainTreeShows) {
    MurnWorkspaceBrowserPanelState panel(inputs(false), nullptr);
    EXPECT_EQ(titles(panel), QStringList{"主工作区"});
    MurnFileBrowser* main = panel.browser("main");
    EXPECT_TRUE(main->isExpanded());
    EXPECT_FALSE(main->options().readOnly);
    EXPECT_EQ(main->options().vfsAlias, "workspace");
    EXPECT_EQ(panel.findChild<QWidget*>("extEmptyHint"), nullptr);

    MurnWorkspaceBrowserPanelState withStore(inputs(true), nullptr);
    EXPECT_NE(withStore.findChild<QWidget*>("extEmptyHint"), nullptr);
}

TEST_F(MurnWorkspaceBrowserPanelStateTest, MountedWorkspacesGetTreesAndUnmountedOnesAMountRow) {
    const ExtendedWorkspace kb = add("知识库", "kb", "kb", {.read = true, .write = false});
    const ExtendedWorkspace proj = add("项目", "proj", "proj", {.read = true, .write = true});
    const ExtendedWorkspace gone = add("旧资料", "gone", "gone", {.read = true, .write = false});
    MurnWorkspaceBrowserPanelState panel(inputs(true), nullptr);
    EXPECT_EQ(titles(panel), QStringList{"主工作区"});
    EXPECT_EQ(panel.findChildren<QWidget*>("unmountedWorkspace").size(), 3);

    QPushButton* mount = panel.findChild<QPushButton*>("mountButton");
    QTest::mouseClick(mount, Qt::LeftButton);
    EXPECT_EQ(mounts, QStringList{kb.id});

    store->mountWorkspace(kb.id);
    store->mountWorkspace(proj.id);
    store->mountWorkspace(gone.id);
    MurnFileBrowser* kbTree = panel.browser(kb.id + "_0");
    MurnFileBrowser* projTree = panel.browser(proj.id + "_0");
    ASSERT_TRUE(kbTree && projTree);
    EXPECT_TRUE(kbTree->options().readOnly);
    EXPECT_FALSE(projTree->options().readOnly);
    EXPECT_FALSE(kbTree->isExpanded());
    EXPECT_EQ(kbTree->options().vfsAlias, "ext_kb");
    EXPECT_EQ(titles(panel), (QStringList{"主工作区", "知识库", "项目", "旧资料（路径不存在）"}));
}

// A long path without spaces is shown whole, in lines that fit the panel's width, and the mount
// button stays inside the panel.
TEST_F(MurnWorkspaceBrowserPanelStateTest, ALongUnmountedPathWrapsInsideThePanel) {
    const QString folder = QStringLiteral(
        "a_really_long_folder_name_for_testing_paths/another_quite_long_sub_folder/"
        "科研项目资料汇总心理测评数据与量表结果二零二四年度全部原始资料备份");
    const ExtendedWorkspace far = add("资料", folder, "far", {.read = true, .write = false});
    MurnWorkspaceBrowserPanelState panel(inputs(true), nullptr);
    panel.resize(250, 600);
    panel.show();
    QWidget* row = panel.findChild<QWidget*>("unmountedWorkspace");
    ASSERT_NE(row, nullptr);
    QLabel* path = nullptr;
    for (QLabel* label : row->findChildren<QLabel*>())
        if (label->text().remove(u'\n') == far.localPath) path = label;
    QPushButton* mount = row->findChild<QPushButton*>("mountButton");
    ASSERT_TRUE(path && mount);
    const auto inPanel = [&](const QWidget* w) {
        const QRect shown(w->mapTo(&panel, QPoint(0, 0)), w->size());
        return panel.rect().contains(shown);
    };
    ASSERT_TRUE(waitUntil([&] { return inPanel(path) && inPanel(mount); }))
        << path->width() << " " << mount->mapTo(&panel, QPoint(0, 0)).x();
    EXPECT_GE(path->height(), path->fontMetrics().lineSpacing() * 3) << "every line shows";
}

TEST_F(MurnWorkspaceBrowserPanelStateTest, ClientFoldersWithTheirRightsAndSourceLabels) {
    const QString root = path("client");
    for (const char* sub : {"inbox", "workspace", "artifacts", "exports"})
        QDir().mkpath(root + "/" + sub);
    QFile draft(root + "/workspace/draft.md");
    ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
    draft.write("# draft");
    draft.close();
    MurnWorkspaceBrowserInputs in = inputs(false);
    in.clientWorkspace = MurnClientWorkspaceContext{root, "张三", "zhang"};
    MurnWorkspaceBrowserPanelState panel(in, nullptr);
    EXPECT_EQ(titles(panel),
              (QStringList{"主工作区", "收件箱", "AI 草稿区", "生成物", "导出文件"}));
    const QList<std::pair<QString, bool>> rights = {{"client_inbox", true},
                                                    {"client_workspace", false},
                                                    {"client_artifacts", false},
                                                    {"client_exports", true}};
    for (const auto& [key, readOnly] : rights) {
        EXPECT_EQ(panel.browser(key)->options().readOnly, readOnly) << key.toStdString();
        EXPECT_EQ(panel.browser(key)->isExpanded(), key == "client_inbox");
    }
    EXPECT_EQ(panel.browser("client_inbox")->options().vfsAlias, "ext_zhang");
    EXPECT_EQ(panel.browser("client_workspace")->options().rootPath, root + "/workspace");

    panel.browser("client_workspace")
        ->options()
        .onFileTap(MurnFileEntry::fromEntity(root + "/workspace/draft.md"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].second, "客户工作区/workspace");
}

TEST_F(MurnWorkspaceBrowserPanelStateTest, ADeniedTreeShowsOneBannerAndReGrantingListsItAnew) {
    auto picker = std::make_shared<CountingFolderPicker>();
    const ExtendedWorkspace kb = add("知识库", "kb", "kb", {.read = true, .write = false});
    store->mountWorkspace(kb.id);
    MurnWorkspaceBrowserPanelState panel(inputs(true), picker);
    MurnFileBrowser* tree = panel.browser(kb.id + "_0");
    ASSERT_TRUE(tree);
    for (int i = 0; i < 2; ++i) tree->options().onAccessDenied();
    ASSERT_TRUE(waitUntil([&] { return panel.findChild<QWidget*>("reGrantBanner") != nullptr; }));
    QTest::qWait(10);
    EXPECT_EQ(panel.findChildren<QWidget*>("reGrantBanner").size(), 1);
    EXPECT_EQ(panel.reGrantSet(), QSet<QString>{kb.id});

    runTask(panel._reGrantAccess(kb));
    EXPECT_EQ(picker->titles, QStringList{"重新授权访问：知识库"});
    EXPECT_EQ(picker->startFolders, QStringList{kb.localPath});
    EXPECT_FALSE(kb.localPath.isEmpty());
    EXPECT_TRUE(panel.reGrantSet().isEmpty());
    EXPECT_EQ(panel.reloadCounter(kb.id), 1);
    EXPECT_NE(panel.browser(kb.id + "_1"), nullptr);
    EXPECT_EQ(panel.browser(kb.id + "_0"), nullptr);
    runTask(panel._reGrantAccess(kb));
    EXPECT_EQ(panel.reloadCounter(kb.id), 2);
}

TEST_F(MurnWorkspaceBrowserPanelStateTest, TheSelectedPathReachesEveryTreeAndTheMainListingIsKept) {
    QFile note(path("ws/a.md"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    MurnWorkspaceBrowserPanelState panel(inputs(true), nullptr);
    MurnFileBrowser* main = panel.browser("main");
    ASSERT_TRUE(waitUntil([&] { return main->entries().has_value(); }));
    MurnWorkspaceBrowserInputs in = inputs(true);
    in.selectedPath = path("ws/a.md");
    panel.setInputs(in);
    EXPECT_EQ(panel.browser("main"), main);
    EXPECT_TRUE(main->entries().has_value());
    EXPECT_EQ(main->options().selectedPath, path("ws/a.md"));
    main->options().onFileTap(MurnFileEntry::fromEntity(path("ws/a.md")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], std::make_pair(path("ws/a.md"), QString("主工作区")));
}

}  // namespace
}  // namespace quintarel
