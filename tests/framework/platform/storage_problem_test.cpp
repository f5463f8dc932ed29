#include "framework/platform/storage_problem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "support/temp_dir_fixture.h"

namespace {

class StorageProblemTest : public testing_support::TempDirTest {};

TEST_F(StorageProblemTest, TellsAFolderThatCannotBeWrittenFromOneThatCan) {
    QFile blocker(path("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir().mkpath(path("locked")));
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    struct Case {
        const char* name;
        QString folder;
        framework::StorageProblem expected;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a writable folder", path(), framework::StorageProblem::Unknown},
        {"a missing folder in a writable one", path("a/b"), framework::StorageProblem::Unknown},
        {"a folder below a file", path("file/data"), framework::StorageProblem::NotWritable},
        {"a read-only folder", path("locked"), framework::StorageProblem::NotWritable, true},
        {"a missing folder in a read-only one", path("locked/data"),
         framework::StorageProblem::NotWritable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser writes into read-only folders.
        if (c.needsNonRoot && geteuid() == 0) continue;
        EXPECT_EQ(framework::probeStorage(c.folder), c.expected);
    }
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"file"})
        << "the probe leaves nothing behind";
    EXPECT_FALSE(QFile::exists(path("a"))) << "the probe creates no folder";
    QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
