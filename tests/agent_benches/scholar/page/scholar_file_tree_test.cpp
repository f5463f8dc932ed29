#include "agent_benches/scholar/page/scholar_file_tree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include "framework/core/errors.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace {

using agent_benches::ScholarFileNode;
using agent_benches::ScholarFileTree;
using agent_benches::ScholarFileTreeModel;
using testing_support::runTask;
using testing_support::waitUntil;
using testing_support::writeFile;

QStringList namesOf(const QList<ScholarFileNode>& nodes) {
    QStringList names;
    for (const ScholarFileNode& node : nodes)
        names.append(node.relativePath + (node.isDirectory ? "/" : ""));
    return names;
}

class ScholarFileTreeTest : public testing_support::TempDirTest {
protected:
    QString root() const { return path("ws"); }
};

TEST_F(ScholarFileTreeTest, RootsAreVisibleFoldersWithTheirFirstLevelFoldersFirst) {
    EXPECT_TRUE(runTask(agent_benches::scholarListRoots(root())).isEmpty()) << "no workspace yet";
    writeFile(root() + "/project.json", "{}");
    QDir().mkpath(root() + "/.scholar/sync");
    EXPECT_TRUE(runTask(agent_benches::scholarListRoots(root())).isEmpty());

    QDir().mkpath(root() + "/row/2");
    QDir().mkpath(root() + "/row/10/deep");
    writeFile(root() + "/row/a.csv", "x");
    writeFile(root() + "/row/.hidden", "x");
    QDir().mkpath(root() + "/outputs");
    ASSERT_TRUE(QFile::link(root() + "/row/2", root() + "/row/linked"));
    ASSERT_TRUE(QFile::link(root() + "/row", root() + "/alias"));
    const QList<ScholarFileNode> roots = runTask(agent_benches::scholarListRoots(root()));
    EXPECT_EQ(namesOf(roots), (QStringList{"outputs/", "row/"})) << "a linked folder is no root";
    EXPECT_EQ(namesOf(roots[1].children),
              (QStringList{"row/10/", "row/2/", "row/a.csv", "row/linked"}));
    EXPECT_TRUE(roots[1].children[0].children.isEmpty()) << "deeper levels wait for an opening";
    EXPECT_EQ(roots[1].children[0].absolutePath, root() + "/row/10");
    EXPECT_EQ(namesOf(runTask(agent_benches::scholarListChildren(root() + "/row/10", "row/10"))),
              QStringList{"row/10/deep/"});
    EXPECT_THROW(runTask(agent_benches::scholarListChildren(root() + "/gone", "gone")),
                 framework::IoError);
}

class ScholarFileTreeViewTest : public ScholarFileTreeTest {
protected:
    void SetUp() override {
        ScholarFileTreeTest::SetUp();
        QDir().mkpath(root() + "/row/1_组/7_张三/20260301-row-heart");
        QDir().mkpath(root() + "/row/1_组/8_空");
        writeFile(root() + "/row/1_组/7_张三/20260301-row-heart/data.csv", "x");
        writeFile(root() + "/outputs/report.md", "# r");
        writeFile(path("outside.txt"), "secret");
        ASSERT_TRUE(QFile::link(path("outside.txt"), root() + "/outputs/leak.txt"));
        tree = std::make_unique<ScholarFileTree>(
            root(),
            [this](ScholarFileNode node) -> QCoro::Task<QList<ScholarFileNode>> {
                loads.append(node.relativePath);
                if (failNext) {
                    failNext = false;
                    throw framework::IoError("unreadable");
                }
                co_return co_await agent_benches::scholarListChildren(node.absolutePath,
                                                                      node.relativePath);
            },
            [this](const ScholarFileNode& node) { opened.append(node.relativePath); });
        tree->resize(320, 600);
        tree->show();
        tree->setRoots(runTask(agent_benches::scholarListRoots(root())));
    }
    void click(const QString& relative) {
        const QModelIndex at = tree->model()->indexOf(relative);
        ASSERT_TRUE(at.isValid()) << relative.toStdString();
        tree->view()->scrollTo(at);
        QTest::mouseClick(tree->view()->viewport(), Qt::LeftButton, {},
                          tree->view()->visualRect(at).center());
    }
    bool canExpand(const QString& relative) const {
        return tree->model()->indexOf(relative).data(ScholarFileTreeModel::CanExpandRole).toBool();
    }
    bool expanded(const QString& relative) const {
        return tree->view()->isExpanded(tree->model()->indexOf(relative));
    }

    std::unique_ptr<ScholarFileTree> tree;
    QStringList loads;
    QStringList opened;
    bool failNext = false;
};

TEST_F(ScholarFileTreeViewTest, FoldersLoadOnceWhenFirstOpenedAndEmptyOnesLoseTheirChevron) {
    EXPECT_TRUE(canExpand("row"));
    EXPECT_EQ(tree->view()->indentation(), 0) << "rows carry no depth indent";
    click("row");
    ASSERT_TRUE(expanded("row"));
    click("row/1_组");
    ASSERT_TRUE(waitUntil([&] { return tree->model()->indexOf("row/1_组/7_张三").isValid(); }));
    EXPECT_EQ(loads, QStringList{"row/1_组"}) << "row's first level came with the roots";

    EXPECT_TRUE(canExpand("row/1_组/8_空")) << "emptiness is learned by opening";
    click("row/1_组/8_空");
    ASSERT_TRUE(waitUntil([&] { return tree->model()->isKnownEmpty("row/1_组/8_空"); }));
    EXPECT_FALSE(canExpand("row/1_组/8_空"));
    click("row/1_组/8_空");
    click("row/1_组");
    click("row/1_组");
    EXPECT_EQ(loads, (QStringList{"row/1_组", "row/1_组/8_空"})) << "never listed twice";
}

TEST_F(ScholarFileTreeViewTest, AFailedLoadClosesTheFolderForAnotherTry) {
    click("row");
    failNext = true;
    click("row/1_组");
    ASSERT_TRUE(
        waitUntil([&] { return !tree->model()->isLoading("row/1_组") && loads.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !expanded("row/1_组"); }));
    EXPECT_TRUE(canExpand("row/1_组")) << "not marked empty";
    click("row/1_组");
    ASSERT_TRUE(waitUntil([&] { return tree->model()->indexOf("row/1_组/7_张三").isValid(); }));
    EXPECT_EQ(loads.size(), 2);
}

TEST_F(ScholarFileTreeViewTest, FilesOpenAndTheSelectedOneIsHighlighted) {
    click("outputs");
    click("outputs/report.md");
    EXPECT_EQ(opened, QStringList{"outputs/report.md"});
    click("outputs/leak.txt");
    EXPECT_EQ(opened, QStringList{"outputs/report.md"}) << "a link out of the workspace";

    // From the keyboard: Return opens the current file.
    tree->view()->setFocus();
    tree->view()->setCurrentIndex(tree->model()->indexOf("outputs/report.md"));
    QTest::keyClick(tree->view(), Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"outputs/report.md", "outputs/report.md"}));

    tree->setSelectedPath(QStringLiteral("outputs/report.md"));
    EXPECT_TRUE(tree->model()->indexOf("outputs/report.md").data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(tree->model()->indexOf("outputs/leak.txt").data(Qt::BackgroundRole).isValid());

    // The previewed file is the only mark: a clicked folder or file is not left selected once a
    // draft takes the preview.
    click("row");
    tree->setSelectedPath(std::nullopt);
    EXPECT_TRUE(tree->view()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_FALSE(tree->model()->indexOf("outputs/report.md").data(Qt::BackgroundRole).isValid());
}

}  // namespace
