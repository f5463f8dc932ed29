#include "client/app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include "support/temp_dir_fixture.h"

namespace {

class SingleInstanceTest : public testing_support::TempDirTest {};

TEST_F(SingleInstanceTest, ASecondInstanceFindsTheFirstUntilItEnds) {
    auto first = client::SingleInstance::claim(path("data"));
    ASSERT_NE(first.lock, nullptr);
    EXPECT_TRUE(first.refusal.isEmpty());
    const client::SingleInstance::Claim second = client::SingleInstance::claim(path("data"));
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_EQ(second.refusal, client::SingleInstance::alreadyRunningMessage());
    EXPECT_NE(client::SingleInstance::claim(path("other")).lock, nullptr) << "another data folder";
    first.lock.reset();
    EXPECT_NE(client::SingleInstance::claim(path("data")).lock, nullptr);
}

TEST_F(SingleInstanceTest, ALockLeftByAnEndedProcessIsTakenOver) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    QFile lock(path("instance.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child) + '\n' + QCoreApplication::applicationName().toUtf8() +
               '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();
    EXPECT_NE(client::SingleInstance::claim(path()).lock, nullptr);
}

// A lock that cannot be written is no other instance: the refusal names the folder's fault.
TEST_F(SingleInstanceTest, AFolderThatCannotHoldTheLockIsNotTakenForAnotherInstance) {
    QFile blocker(path("home"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* name;
        QString folder;
        bool needsNonRoot;
    };
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner);
    const Case cases[] = {
        {"a data folder below a file", path("home/data"), false},
        {"a read-only data folder", path(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser writes into read-only folders: that case shows nothing there.
        if (c.needsNonRoot && geteuid() == 0) continue;
        const client::SingleInstance::Claim claimed = client::SingleInstance::claim(c.folder);
        EXPECT_EQ(claimed.lock, nullptr);
        EXPECT_NE(claimed.refusal, client::SingleInstance::alreadyRunningMessage());
        EXPECT_TRUE(claimed.refusal.contains(QStringLiteral("无法写入")))
            << claimed.refusal.toStdString();
        EXPECT_TRUE(claimed.refusal.contains(c.folder)) << claimed.refusal.toStdString();
    }
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
