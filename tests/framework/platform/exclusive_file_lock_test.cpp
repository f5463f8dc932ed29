#include "framework/platform/exclusive_file_lock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/core/errors.h"

namespace framework {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ExclusiveFileLock, RefusesASecondHandleUntilReleasedAndOnlyAppends) {
    QTemporaryDir dir;
    const QString path = dir.filePath("held.lock");
    std::unique_ptr<ExclusiveFileLock> first = ExclusiveFileLock::tryAcquire(path);
    ASSERT_TRUE(first);
    first->appendAndSync("one\n");
    EXPECT_EQ(ExclusiveFileLock::tryAcquire(path), nullptr);
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    first->release();
    first->release();
    EXPECT_FALSE(first->isHeld());
    std::unique_ptr<ExclusiveFileLock> second = ExclusiveFileLock::tryAcquire(path);
    ASSERT_TRUE(second);
    second->appendAndSync("two\n");
    EXPECT_EQ(contentOf(path), "one\ntwo\n");
}

TEST(ExclusiveFileLock, FailsToOpenInAMissingFolder) {
    QTemporaryDir dir;
    EXPECT_THROW(ExclusiveFileLock::tryAcquire(dir.filePath("missing/held.lock")), IoError);
}

}  // namespace
}  // namespace framework
