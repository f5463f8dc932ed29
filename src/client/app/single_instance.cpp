#include "client/app/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>

#include "framework/platform/storage_problem.h"

Q_LOGGING_CATEGORY(lcInstance, "client.instance")

namespace client {

SingleInstance::Claim SingleInstance::claim(const QString& dataFolder) {
    QDir().mkpath(dataFolder);
    auto lock =
        std::make_unique<QLockFile>(QDir(dataFolder).filePath(QStringLiteral("instance.lock")));
    // Only a dead owner makes the lock stale, never its age: the first instance may run for days.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return {std::move(lock), {}};
    // Only a lock held by a live process means another instance; any other failure is the
    // folder's, and saying "already running" would send the user looking for a window.
    if (lock->error() == QLockFile::LockFailedError) return {nullptr, alreadyRunningMessage()};
    const framework::StorageProblem problem = lock->error() == QLockFile::PermissionError
                                                  ? framework::StorageProblem::NotWritable
                                                  : framework::probeStorage(dataFolder);
    return {nullptr, framework::storageProblemText(problem, dataFolder)};
}

QString SingleInstance::alreadyRunningMessage() {
    return QStringLiteral("工作站已在运行，请切换到已打开的窗口。");
}

int SingleInstance::reportRefusal(const QString& refusal) {
    qCWarning(lcInstance).noquote() << refusal;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        QMessageBox::warning(nullptr, QStringLiteral("无法启动"), refusal);
    }
    return 1;
}

}  // namespace client
