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
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(client::SingleInstance::claim(path("data")), nullptr);
    EXPECT_NE(client::SingleInstance::claim(path("other")), nullptr) << "another data folder";
    first.reset();
    EXPECT_NE(client::SingleInstance::claim(path("data")), nullptr);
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
    EXPECT_NE(client::SingleInstance::claim(path()), nullptr);
}

}  // namespace
