#include "framework/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/core/errors.h"
#include "support/temp_dir_fixture.h"

namespace {

class AtomicFileTest : public testing_support::TempDirTest {};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporaryFile) {
    const QString target = path("nested/dir/state.json");
    framework::writeFileAtomically(target, "first");
    framework::writeFileAtomically(target, "second");
    EXPECT_EQ(readAll(target), QByteArray("second"));
    EXPECT_FALSE(QFile::exists(target + ".tmp"));
}

TEST_F(AtomicFileTest, FailureKeepsTheOldContent) {
    const QString target = path("state.json");
    framework::writeFileAtomically(target, "kept");
    // A folder where the temporary file must go makes the write fail.
    ASSERT_TRUE(QDir().mkpath(target + ".tmp"));
    EXPECT_THROW(framework::writeFileAtomically(target, "lost"), framework::IoError);
    EXPECT_EQ(readAll(target), QByteArray("kept"));
}

}  // namespace
