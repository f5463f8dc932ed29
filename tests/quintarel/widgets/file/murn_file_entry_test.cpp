#include "quintarel/widgets/file/models/murn_file_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/print_to.h"
#include "support/temp_dir_fixture.h"

namespace quintarel {
namespace {

TEST(MurnFileEntryTest, NameAndExtensionComeFromThePath) {
    struct Case {
        QString path;
        bool isDir;
        QString name;
        QString extension;
    };
    const QList<Case> cases = {
        {"/ws/Report.PDF", false, "Report.PDF", "pdf"},
        {"/ws/archive.tar.gz", false, "archive.tar.gz", "gz"},
        {"/ws/README", false, "README", ""},
        {"/ws/notes.", false, "notes.", ""},
        {"C:\\data\\plan.md", false, "plan.md", "md"},
        {"/ws/folder.d/", true, "folder.d", ""},
        {"/", true, "/", ""},
    };
    for (const Case& c : cases) {
        const MurnFileEntry entry = MurnFileEntry::make(c.path, c.isDir, 10);
        EXPECT_EQ(entry.name, c.name) << c.path.toStdString();
        EXPECT_EQ(entry.extension(), c.extension) << c.path.toStdString();
    }
    EXPECT_TRUE(MurnFileEntry::make("/ws/.git", true, 0).isHidden());
    EXPECT_EQ(MurnFileEntry::make("/ws/a", false, -5).size, 0);
}

TEST(MurnFileEntryTest, SizeDisplayUsesTheUnitsAtTheirBounds) {
    const QList<std::pair<qint64, QString>> cases = {
        {0, ""},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(MurnFileEntry::make("/f.txt", false, size).sizeDisplay(), text) << size;
    EXPECT_EQ(MurnFileEntry::make("/dir", true, 4096).sizeDisplay(), "");
}

TEST(MurnFileEntryTest, EqualityIsByPathAndTheTextFormNamesTheFields) {
    EXPECT_EQ(MurnFileEntry::make("/a/b.txt", false, 1),
              MurnFileEntry::make("/a/b.txt", false, 99));
    EXPECT_NE(MurnFileEntry::make("/a/b.txt", false, 1), MurnFileEntry::make("/a/c.txt", false, 1));
    EXPECT_EQ(MurnFileEntry::make("/a/b.txt", false, 12).toString(),
              "MurnFileEntry(name: b.txt, isDir: false, size: 12)");
}

class MurnFileEntryDiskTest : public testing_support::TempDirTest {};

TEST_F(MurnFileEntryDiskTest, FromEntityReadsTheStatusWithoutFollowingLinks) {
    QDir(path()).mkdir("sub");
    QFile file(path("data.csv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a,b\n1,2\n");
    file.close();
    ASSERT_TRUE(QFile::link(path("sub"), path("link")));

    const MurnFileEntry data = MurnFileEntry::fromEntity(path("data.csv"));
    EXPECT_EQ(data.name, "data.csv");
    EXPECT_FALSE(data.isDir);
    EXPECT_EQ(data.size, 8);
    EXPECT_TRUE(MurnFileEntry::fromEntity(path("sub")).isDir);
    EXPECT_FALSE(MurnFileEntry::fromEntity(path("link")).isDir);
    EXPECT_EQ(MurnFileEntry::fromEntity(path("gone.txt")).size, 0);
}

}  // namespace
}  // namespace quintarel
