#include "velmora/core/tool/tools/file_tree_walk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "support/print_to.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"

namespace {

using testing_support::writeFile;
using velmora::FileTreeFile;
using velmora::FileTreeWalk;
using velmora::walkFileTree;

class FileTreeWalkTest : public testing_support::TempDirTest {
protected:
    QString root() const { return path("tree"); }
    QStringList visitAll(const velmora::FileTreeWalkOptions& base, FileTreeWalk* out = nullptr) {
        QStringList seen;
        velmora::FileTreeWalkOptions options = base;
        options.visit = [&seen](const FileTreeFile& file) {
            seen.append(file.relativePath);
            return true;
        };
        const FileTreeWalk walk = walkFileTree(root(), options);
        if (out) *out = walk;
        seen.sort();
        return seen;
    }
};

TEST_F(FileTreeWalkTest, APrunedFolderIsNeverEntered) {
    writeFile(root() + "/keep/a.md", "a");
    writeFile(root() + "/keep/skills/deep.md", "d");
    writeFile(root() + "/skills/x.md", "x");
    writeFile(root() + "/skills.md", "s");
    // Entering the pruned folder would ask about this one.
    QDir().mkpath(root() + "/skills/inner");

    QStringList asked;
    FileTreeWalk walk;
    const QStringList seen = visitAll({.prune =
                                           [&asked](const QString& folder) {
                                               asked.append(folder);
                                               return folder.section(u'/', -1) == "skills";
                                           }},
                                      &walk);
    EXPECT_EQ(seen, (QStringList{"keep/a.md", "skills.md"}));
    EXPECT_TRUE(walk.files.isEmpty());
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"keep", "keep/skills", "skills"}));
}

TEST_F(FileTreeWalkTest, EachFileComesWithItsSizeAndTime) {
    writeFile(root() + "/n/notes.md", "12345");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    {
        QFile file(root() + "/n/notes.md");
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QList<FileTreeFile> files;
    walkFileTree(root(), {.visit = [&files](const FileTreeFile& file) {
                     files.append(file);
                     return true;
                 }});
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].path, root() + "/n/notes.md");
    EXPECT_EQ(files[0].relativePath, "n/notes.md");
    EXPECT_EQ(files[0].size, 5);
    EXPECT_EQ(files[0].modifiedAt, when);
}

TEST_F(FileTreeWalkTest, TheVisitorEndsTheWalkAndLinksAreNeverFollowed) {
    for (int i = 0; i < 5; ++i) writeFile(root() + QString("/f%1.txt").arg(i), "x");
    writeFile(path("outside/secret.md"), "s");
    ASSERT_TRUE(QFile::link(path("outside"), root() + "/link"));
    ASSERT_TRUE(QFile::link(path("outside/secret.md"), root() + "/secret.md"));

    int visited = 0;
    const FileTreeWalk stopped =
        walkFileTree(root(), {.visit = [&visited](const FileTreeFile&) { return ++visited < 2; }});
    EXPECT_EQ(visited, 2);
    EXPECT_TRUE(stopped.stopped);

    FileTreeWalk whole;
    EXPECT_EQ(visitAll({}, &whole).size(), 5);
    EXPECT_FALSE(whole.stopped);
    EXPECT_EQ(walkFileTree(root()).files.size(), 5);
}

TEST_F(FileTreeWalkTest, AnUnreadableFolderIsListedAndSkipped) {
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder";
    writeFile(root() + "/open/a.md", "a");
    writeFile(root() + "/closed/b.md", "b");
    QFile(root() + "/closed").setPermissions(QFileDevice::Permissions());
    FileTreeWalk walk;
    const QStringList seen = visitAll({}, &walk);
    QFile(root() + "/closed")
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(seen, QStringList{"open/a.md"});
    EXPECT_EQ(walk.unreadableFolders, QStringList{root() + "/closed"});
}

}  // namespace
