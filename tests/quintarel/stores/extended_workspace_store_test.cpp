#include "quintarel/stores/extended_workspace_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "quintarel/core/murn/murn_directory_service.h"
#include "support/log_capture.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace quintarel {
namespace {

using framework::Json;
using testing_support::runTask;

class ExtendedWorkspaceStoreTest : public testing_support::TempDirTest {
protected:
    void SetUp() override {
        directory = std::make_shared<MurnDirectoryService>(path("account"));
        runTask(directory->initializeMurnDirectories("m"));
        runTask(directory->initializeMurnDirectories("n"));
        QDir().mkpath(path("folders/kb"));
        store = std::make_shared<ExtendedWorkspaceStore>(directory);
        runTask(store->loadForMurn("m"));
    }
    ExtendedWorkspace entry(const QString& alias, WorkspacePermissions rights = {}) {
        return ExtendedWorkspace::create("知识库", path("folders/kb"),
                                         ExtendedWorkspaceType::knowledgeBase, alias, rights);
    }
    QList<Json> saved(const QString& dir = "m") {
        return runTask(directory->readWorkspacesConfig(dir));
    }

    std::shared_ptr<MurnDirectoryService> directory;
    std::shared_ptr<ExtendedWorkspaceStore> store;
};

TEST_F(ExtendedWorkspaceStoreTest, EntriesAreSavedAndReadBackWithTheirDefaults) {
    auto kb = entry("kb");
    kb.description = "指南";
    runTask(store->addWorkspace(kb));
    ASSERT_EQ(saved().size(), 1);
    EXPECT_EQ(saved()[0], store->workspaces()[0].toJson());
    EXPECT_EQ(ExtendedWorkspace::fromJson(saved()[0]), store->workspaces()[0]);

    runTask(directory->writeWorkspacesConfig("n", {Json{{"name", "旧"},
                                                        {"localPath", "/x"},
                                                        {"vfsAlias", "old"},
                                                        {"type", "drive"},
                                                        {"createdAt", "not a date"}}}));
    auto other = std::make_shared<ExtendedWorkspaceStore>(directory);
    runTask(other->loadForMurn("n"));
    ASSERT_EQ(other->workspaces().size(), 1);
    const auto& read = other->workspaces()[0];
    EXPECT_EQ(read.type, ExtendedWorkspaceType::custom);
    EXPECT_EQ(read.permissions, (WorkspacePermissions{true, false}));
    EXPECT_FALSE(read.id.isEmpty());
    EXPECT_TRUE(read.createdAt.isValid());
    other->mountWorkspace(read.id);
    EXPECT_TRUE(other->buildWorkspaceContext().contains("- `ext_old://` → 旧（只读）\n  📂 /x\n"));
}

TEST_F(ExtendedWorkspaceStoreTest, AMalformedListLoadsNothingAndDoesNotRetry) {
    runTask(store->addWorkspace(entry("kb")));
    store->mountWorkspace(store->workspaces()[0].id);
    runTask(directory->writeWorkspacesConfig(
        "n", {Json{{"name", 7}, {"localPath", "/x"}, {"vfsAlias", "a"}}}));
    testing_support::LogCapture log;
    runTask(store->loadForMurn("n"));
    EXPECT_TRUE(store->workspaces().isEmpty());
    EXPECT_TRUE(store->mountedIds().isEmpty()) << "nothing of the previous Murn stays";
    EXPECT_TRUE(log.contains("ExtendedWorkspaceStore: failed to load workspaces: "));
    runTask(store->loadForMurn("n"));
    EXPECT_EQ(log.lines().filter("failed to load workspaces").size(), 1);
}

TEST_F(ExtendedWorkspaceStoreTest, AliasesPathsAndReadRightsAreChecked) {
    const struct {
        QString alias;
        QString path;
        const char* warning;
        QString reason;
    } refused[] = {
        {"../etc", "", "ExtendedWorkspaceStore: invalid alias ../etc",
         "格式不正确（小写字母/数字/下划线，1-32字符）"},
        {"KB", "", "ExtendedWorkspaceStore: invalid alias KB",
         "格式不正确（小写字母/数字/下划线，1-32字符）"},
        {QString(33, 'a'), "", "invalid alias", "格式不正确（小写字母/数字/下划线，1-32字符）"},
        {"rel", "relative/dir", "path is not absolute", "请输入绝对路径"},
        {"sys", "/etc/ssl", "unsafe path refused: /etc/ssl", "不允许挂载系统目录"},
    };
    for (const auto& r : refused) {
        auto e = entry(r.alias);
        if (!r.path.isEmpty()) e.localPath = r.path;
        testing_support::LogCapture log;
        EXPECT_EQ(runTask(store->addWorkspace(e)), r.reason) << r.warning;
        EXPECT_TRUE(log.contains(r.warning)) << r.warning;
    }
    EXPECT_TRUE(store->workspaces().isEmpty());
    EXPECT_TRUE(saved().isEmpty());

    runTask(store->addWorkspace(entry("kb")));
    testing_support::LogCapture log;
    runTask(store->addWorkspace(entry("kb")));
    EXPECT_TRUE(log.contains("ExtendedWorkspaceStore: alias kb already in use"));
    EXPECT_EQ(store->workspaces().size(), 1);

    ASSERT_TRUE(QFile::link(path("folders/kb"), path("folders/link")));
    auto linked = entry("linked", {false, false});
    linked.localPath = path("folders/link");
    linked.autoMount = true;
    runTask(store->addWorkspace(linked));
    EXPECT_EQ(store->workspaces()[1].localPath, QFileInfo(path("folders/kb")).canonicalFilePath());
    store->mountWorkspace(linked.id);
    EXPECT_FALSE(store->mountedIds().contains(linked.id)) << "no read right";
    EXPECT_TRUE(store->autoMountWorkspaces().isEmpty());
}

TEST_F(ExtendedWorkspaceStoreTest, MountsFollowTheListAndTheLoadedMurn) {
    auto first = entry("kb");
    first.description = "指南";
    first.autoMount = true;
    auto second = entry("proj", {true, true});
    second.localPath = path("folders/gone");
    second.autoMount = true;
    runTask(store->addWorkspace(first));
    runTask(store->addWorkspace(second));
    store->mountWorkspace(first.id);
    store->mountWorkspace(second.id);
    store->mountWorkspace("nobody");
    EXPECT_EQ(store->mountedWorkspaces().size(), 2);
    EXPECT_EQ(store->autoMountWorkspaces().size(), 1) << "the second folder does not exist";
    const QString block = store->buildWorkspaceContext();
    EXPECT_TRUE(
        block.startsWith("## 🗂 当前挂载的扩展工作区\n\n以下目录已通过 VFS "
                         "挂载，可直接使用文件工具访问：\n\n"
                         "- `ext_kb://` → 知识库（只读）\n  📋 指南\n  📂 "));
    EXPECT_TRUE(block.contains("- `ext_proj://` → 知识库（读写）\n  📂 " + path("folders/gone") +
                               "\n\n访问示例："));
    EXPECT_TRUE(block.endsWith("- 列目录：`list_directory(\"ext_project://data/\")`\n"));

    runTask(store->removeWorkspace(first.id));
    EXPECT_EQ(store->mountedWorkspaces().size(), 1);
    EXPECT_EQ(saved().size(), 1);

    runTask(store->loadForMurn("m"));
    EXPECT_EQ(store->mountedIds().size(), 2) << "the same Murn again: no re-read";
    runTask(store->loadForMurn("n"));
    EXPECT_TRUE(store->mountedIds().isEmpty());
    EXPECT_TRUE(store->buildWorkspaceContext().isEmpty());
}

}  // namespace
}  // namespace quintarel

namespace quintarel {
namespace {

TEST_F(ExtendedWorkspaceStoreTest, AStoredSystemFolderIsNeverMounted) {
    runTask(directory->writeWorkspacesConfig(
        "n", {Json{{"id", "sys"}, {"name", "系统"}, {"localPath", "/etc"}, {"vfsAlias", "etc"}}}));
    auto other = std::make_shared<ExtendedWorkspaceStore>(directory);
    runTask(other->loadForMurn("n"));
    ASSERT_EQ(other->workspaces().size(), 1);
    testing_support::LogCapture log;
    other->mountWorkspace("sys");
    EXPECT_TRUE(other->mountedIds().isEmpty());
    EXPECT_TRUE(log.contains("is a system folder, not mounted"));
}

}  // namespace
}  // namespace quintarel
