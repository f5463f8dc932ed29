#include "velmora/stores/workspace_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include "support/run_task.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/support/home_dir_fixture.h"

namespace {

using testing_support::runTask;
using velmora::WorkspaceDirectory;
using velmora::WorkspaceStore;

class WorkspaceStoreTest : public velmora_testing::HomeDirTest {
protected:
    void touch(const QString& relative, const QByteArray& content = "x") {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QStringList names(const QList<velmora::WorkspaceFile>& files) {
        QStringList out;
        for (const auto& f : files) out << f.name;
        out.sort();
        return out;
    }
    static const WorkspaceDirectory* child(const WorkspaceDirectory& dir, const QString& name) {
        for (const WorkspaceDirectory& sub : dir.subdirectories) {
            if (sub.name == name) return &sub;
        }
        return nullptr;
    }
    WorkspaceStore store;
};

TEST_F(WorkspaceStoreTest, RootScanBuildsTheTreeAndTheCurrentDirectoryShowsItsFiles) {
    touch("ws/a.txt", "hello");
    touch("ws/sub/b.txt");
    touch("ws/.hidden");
    touch("ws/scenario_runs/run.json");
    touch("ws/deep/panorama/p.txt");
    touch("ws/panorama");  // a file of that name stays
    QSignalSpy loading(&store, &WorkspaceStore::isLoadingChanged);
    runTask(store.setRootDirectory(path("ws")));
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(loading.count(), 2);
    ASSERT_TRUE(store.directoryTree());
    const WorkspaceDirectory& tree = *store.directoryTree();
    EXPECT_EQ(tree.path, path("ws"));
    EXPECT_TRUE(tree.isSystem);
    EXPECT_EQ(names(tree.files), QStringList({".hidden", "a.txt", "panorama"}));
    EXPECT_EQ(child(tree, "scenario_runs"), nullptr);
    ASSERT_NE(child(tree, "deep"), nullptr);
    EXPECT_TRUE(child(tree, "deep")->subdirectories.isEmpty());
    EXPECT_EQ(velmora::PathResolver::instance().workspaceRoot(), path("ws"));
    EXPECT_EQ(store.rootDirectory(), path("ws"));

    EXPECT_TRUE(store.filesInCurrentDirectory().isEmpty());
    runTask(store.setCurrentDirectory(path("ws")));
    EXPECT_EQ(names(store.filesInCurrentDirectory()),
              QStringList({".hidden", "a.txt", "panorama"}));
    runTask(store.setCurrentDirectory(path("ws") + "/"));
    EXPECT_TRUE(store.filesInCurrentDirectory().isEmpty());
    runTask(store.setCurrentDirectory(path("ws/sub")));
    EXPECT_EQ(names(store.filesInCurrentDirectory()), QStringList({"b.txt"}));
    EXPECT_EQ(store.statistics().totalDirectories, 4);
}

TEST_F(WorkspaceStoreTest, TildeExpandsToHomeAndAMissingFolderClearsTheTree) {
    touch("ws/a.txt");
    runTask(store.scanDirectory("~/ws"));
    ASSERT_TRUE(store.directoryTree());
    EXPECT_EQ(store.directoryTree()->path, path("ws"));
    runTask(store.scanDirectory("~/missing"));
    EXPECT_EQ(store.directoryTree(), std::nullopt);
    EXPECT_EQ(store.errorMessage(), "目录不存在: ~/missing");
    runTask(store.scanDirectory(path("ws")));
    EXPECT_EQ(store.errorMessage(), std::nullopt);
}

TEST_F(WorkspaceStoreTest, LinkCyclesAndLinksOutOfTheRootAreLeftOut) {
    touch("ws/inner/a.txt");
    touch("outside/secret.txt");
    QFile::link(path("ws"), path("ws/inner/up"));               // a cycle to the root
    QFile::link(path("ws/inner"), path("ws/inner/self"));       // a cycle to the parent
    QFile::link(path("outside"), path("ws/out"));               // out of the root
    QFile::link(path("ws/inner/a.txt"), path("ws/alias.txt"));  // inside: followed
    QFile::link(path("ws/inner"), path("ws/mirror"));           // inside, not an ancestor
    QFile::link(path("gone"), path("ws/dangling"));
    runTask(store.scanDirectory(path("ws")));
    ASSERT_TRUE(store.directoryTree());
    const WorkspaceDirectory& tree = *store.directoryTree();
    EXPECT_EQ(names(tree.files), QStringList({"alias.txt"}));
    EXPECT_EQ(child(tree, "out"), nullptr);
    ASSERT_NE(child(tree, "inner"), nullptr);
    EXPECT_TRUE(child(tree, "inner")->subdirectories.isEmpty());
    ASSERT_NE(child(tree, "mirror"), nullptr);
    EXPECT_TRUE(child(tree, "mirror")->subdirectories.isEmpty());
    EXPECT_EQ(tree.totalFileCount(), 3);
}

TEST_F(WorkspaceStoreTest, OverlappingScansKeepLoadingUntilTheLastAndTheLatestWins) {
    touch("one/a.txt");
    touch("two/b.txt");
    auto first = store.scanDirectory(path("one"));
    auto second = store.scanDirectory(path("two"));
    EXPECT_TRUE(store.isLoading());
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_FALSE(store.isLoading());
    ASSERT_TRUE(store.directoryTree());
    EXPECT_EQ(store.directoryTree()->path, path("two"));
}

TEST_F(WorkspaceStoreTest, TheWindowStaysResponsiveWhileALargeTreeIsScanned) {
    for (int d = 0; d < 20; ++d) {
        for (int f = 0; f < 50; ++f) touch(QStringLiteral("big/d%1/f%2.txt").arg(d).arg(f));
    }
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    auto scan = store.scanDirectory(path("big"));
    EXPECT_TRUE(store.isLoading());
    runTask(std::move(scan));
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(store.directoryTree()->totalFileCount(), 1000);
}

TEST_F(WorkspaceStoreTest, AStoreDestroyedDuringAScanDropsTheResult) {
    touch("ws/a.txt");
    auto doomed = std::make_unique<WorkspaceStore>();
    auto scan = doomed->scanDirectory(path("ws"));
    doomed.reset();
    runTask(std::move(scan));
}

TEST_F(WorkspaceStoreTest, NewStoreHasEmptyViewsAndRefreshWithoutCurrentDoesNothing) {
    runTask(store.refresh());
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(store.totalOutputFileSizeDisplay(), "0 B");
    EXPECT_TRUE(store.subdirectoriesInCurrentDirectory().isEmpty());
    EXPECT_TRUE(store.toString().startsWith("rootDirectory: null\ncurrentDirectory: null\n"));
}

}  // namespace
