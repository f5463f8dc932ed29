#include "agent_benches/scholar/workspace/scholar_workspace_lock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_workspace_paths.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "support/file_size_limit.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using testing_support::runTask;

constexpr char kHoldEnv[] = "SCHOLAR_TEST_HOLD_LOCK";

std::shared_ptr<ScholarWorkspaceLock> acquire(const QString& workspace, qint64 projectId = 42) {
    return runTask(ScholarWorkspaceLock::acquire(workspace, projectId));
}

QString refusal(const QString& workspace) {
    try {
        acquire(workspace);
    } catch (const ScholarWorkspaceException& e) {
        EXPECT_EQ(e.code(), "scholar_bench.project_locked");
        return e.message();
    }
    return {};
}

QList<QByteArray> lockLines(const QString& workspace) {
    QFile file(ScholarWorkspacePaths::workbenchLockPath(workspace));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Run by the cross-process test as a child: holds the lock until its stdin closes.
TEST(ScholarWorkspaceLockHolder, HoldsTheLockWhileAsked) {
    const QString workspace = qEnvironmentVariable(kHoldEnv);
    if (workspace.isEmpty()) GTEST_SKIP() << "runs as the child of the cross-process test";
    std::shared_ptr<ScholarWorkspaceLock> lock = acquire(workspace);
    std::cout << "held" << std::endl;
    while (std::getchar() != EOF) {
    }
}

TEST(ScholarWorkspaceLock, OneHolderPerProcessAndALineAtEachAcquisition) {
    QTemporaryDir dir;
    const QString workspace = dir.filePath("ws");
    std::shared_ptr<ScholarWorkspaceLock> first = acquire(workspace);
    EXPECT_EQ(refusal(workspace), "project workspace already open in this process");
    ASSERT_EQ(lockLines(workspace).size(), 1);

    const QString other = dir.filePath("other");
    std::shared_ptr<ScholarWorkspaceLock> independent = acquire(other, 7);
    EXPECT_FALSE(independent->isReleased());

    runTask(first->release());
    runTask(first->release());
    EXPECT_TRUE(first->isReleased());
    std::shared_ptr<ScholarWorkspaceLock> second = acquire(workspace);
    const QList<QByteArray> lines = lockLines(workspace);
    ASSERT_EQ(lines.size(), 2);
    const framework::Json line = framework::json::parse(lines[1]);
    EXPECT_FALSE(lines[1].contains(' '));
    EXPECT_EQ(line.size(), 3u);
    EXPECT_EQ(line.begin().key(), "pid");
    EXPECT_EQ(line["pid"].get<qint64>(), QCoreApplication::applicationPid());
    EXPECT_TRUE(QString::fromStdString(line["acquiredAt"].get<std::string>()).endsWith('Z'));
    EXPECT_EQ(line["projectId"].get<qint64>(), 42);
}

TEST(ScholarWorkspaceLock, AnotherProcessHoldsTheWorkspaceUntilItEnds) {
    QTemporaryDir dir;
    const QString workspace = dir.filePath("ws");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kHoldEnv, workspace);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScholarWorkspaceLockHolder.*"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray output;
    while (!output.contains("held\n") && child.waitForReadyRead(60000)) {
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("held\n")) << output.constData();

    EXPECT_EQ(refusal(workspace), "project workspace is open in another window or process");
    EXPECT_EQ(lockLines(workspace).size(), 1);

    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(60000));
    // The refused attempt left no handle behind: this process can take the lock now.
    std::shared_ptr<ScholarWorkspaceLock> lock = acquire(workspace);
    EXPECT_EQ(lockLines(workspace).size(), 2);
}

TEST(ScholarWorkspaceLock, AFailedInformationLineGivesTheLockUp) {
    QTemporaryDir dir;
    const QString workspace = dir.filePath("ws");
    runTask(acquire(workspace)->release());  // the file now holds one line
    const qint64 size = QFile(ScholarWorkspacePaths::workbenchLockPath(workspace)).size();
    {
        testing_support::FileSizeLimit limit(size);
        if (!limit.active) GTEST_SKIP() << "no file size limit on this platform";
        EXPECT_THROW(acquire(workspace), framework::IoError);
    }
    std::shared_ptr<ScholarWorkspaceLock> lock = acquire(workspace);
    EXPECT_FALSE(lock->isReleased());
}

}  // namespace
}  // namespace agent_benches
