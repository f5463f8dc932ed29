#include "framework/platform/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <thread>

#include "framework/core/errors.h"
#include "support/file_size_limit.h"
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
    EXPECT_EQ(QDir(path("nested/dir")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"state.json"});
}

TEST_F(AtomicFileTest, AUserOnlyWriteNarrowsANewAndAnExistingFile) {
    const auto mode = [](const QString& file) {
        return QFile::permissions(file) &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const QFileDevice::Permissions userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString fresh = path("fresh.md");
    framework::writeFileAtomically(fresh, "a", framework::FileAccess::UserOnly);
    EXPECT_EQ(mode(fresh), userOnly);

    const QString shared = path("shared.md");
    framework::writeFileAtomically(shared, "a");
    ASSERT_TRUE(QFile::setPermissions(shared, userOnly | QFileDevice::ReadOther));
    framework::writeFileAtomically(shared, "b");
    EXPECT_EQ(mode(shared), userOnly | QFileDevice::ReadOther) << "a plain write keeps the mode";
    framework::writeFileAtomically(shared, "c", framework::FileAccess::UserOnly);
    EXPECT_EQ(mode(shared), userOnly);
    EXPECT_EQ(readAll(shared), QByteArray("c"));
}

TEST_F(AtomicFileTest, AStaleTemporaryFileOfAnEarlierWriterIsRemoved) {
    const QString target = path("state.json");
    QFile stale(target + ".tmp");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("torn");
    stale.close();
    framework::writeFileAtomically(target, "whole");
    EXPECT_EQ(readAll(target), QByteArray("whole"));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state.json"});
}

// Tests run as root, so permissions cannot make a write fail; a file size limit can.
TEST_F(AtomicFileTest, FailureKeepsTheOldContent) {
    const QString target = path("state.json");
    framework::writeFileAtomically(target, "kept");
    {
        testing_support::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active);
        // Past the file's write buffer, and within it (written out only at the end).
        for (const qsizetype size : {64 * 1024, 8 * 1024})
            EXPECT_THROW(framework::writeFileAtomically(target, QByteArray(size, 'x')),
                         framework::IoError)
                << size;
    }
    EXPECT_EQ(readAll(target), QByteArray("kept"));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state.json"});
}

// A copy spans several 1 MiB chunks and ends on a partial one.
TEST_F(AtomicFileTest, CopyStreamsTheWholeSourceAndReportsItsSize) {
    QByteArray source;
    for (int i = 0; source.size() < 3 * 1024 * 1024 + 17; ++i) source += QByteArray::number(i);
    const QString from = path("source.bin");
    framework::writeFileAtomically(from, source);
    const QString to = path("out/copy.bin");
    framework::writeFileAtomically(to, "old");
    EXPECT_EQ(framework::copyFileAtomically(from, to), source.size());
    EXPECT_EQ(readAll(to), source);
}

TEST_F(AtomicFileTest, AFailedCopyKeepsTheTarget) {
    const QString to = path("copy.bin");
    framework::writeFileAtomically(to, "kept");
    EXPECT_THROW(framework::copyFileAtomically(path("missing.bin"), to), framework::IoError);
    const QString from = path("big.bin");
    framework::writeFileAtomically(from, QByteArray(2 * 1024 * 1024, 'x'));
    {
        testing_support::FileSizeLimit limit(1024 * 1024);
        ASSERT_TRUE(limit.active);
        EXPECT_THROW(framework::copyFileAtomically(from, to), framework::IoError);
    }
    EXPECT_EQ(readAll(to), QByteArray("kept"));
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"big.bin", "copy.bin"}));
}

// Two writers of one path, each writing whole files of its own letter, while a reader checks
// that the target always holds one whole file.
TEST_F(AtomicFileTest, ConcurrentWritersNeverLeaveATornFile) {
    const QString target = path("shared.json");
    constexpr int kWrites = 150;
    constexpr qsizetype kSize = 64 * 1024;
    framework::writeFileAtomically(target, QByteArray(kSize, 'a'));
    std::atomic<int> failures = 0;
    std::atomic<bool> writing = true;
    const auto writer = [&](char letter) {
        for (int i = 0; i < kWrites; ++i) {
            try {
                framework::writeFileAtomically(target, QByteArray(kSize, letter));
            } catch (const framework::IoError&) {
                ++failures;
            }
        }
    };
    int torn = 0;
    std::thread reader([&] {
        while (writing) {
            const QByteArray bytes = readAll(target);
            if (bytes.size() != kSize || bytes.count(bytes.front()) != kSize) ++torn;
        }
    });
    std::thread first(writer, 'a');
    std::thread second(writer, 'b');
    first.join();
    second.join();
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    const QByteArray last = readAll(target);
    EXPECT_EQ(last.size(), kSize);
    EXPECT_EQ(QDir(path()).entryList(QDir::Files | QDir::Hidden), QStringList{"shared.json"});
}

}  // namespace
