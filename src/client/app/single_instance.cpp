#include "client/app/single_instance.h"

#include <QDir>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcInstance, "client.instance")

namespace client {

std::unique_ptr<QLockFile> SingleInstance::claim(const QString& dataFolder) {
    QDir().mkpath(dataFolder);
    auto lock =
        std::make_unique<QLockFile>(QDir(dataFolder).filePath(QStringLiteral("instance.lock")));
    // Only a dead owner makes the lock stale, never its age: the first instance may run for days.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

QString SingleInstance::alreadyRunningMessage() {
    return QStringLiteral("工作站已在运行，请切换到已打开的窗口。");
}

int SingleInstance::reportAlreadyRunning() {
    qCWarning(lcInstance).noquote() << alreadyRunningMessage();
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")) {
        QMessageBox::warning(nullptr, QStringLiteral("无法启动"), alreadyRunningMessage());
    }
    return 1;
}

}  // namespace client
