#include "framework/platform/deployment_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace framework {

QString DeploymentSettings::environmentVariableFor(const QString& key) {
    return QStringLiteral("WORKSTATION_") + key.toUpper();
}

QString DeploymentSettings::filePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("deployment.ini"));
}

QString DeploymentSettings::value(const QString& key, const QString& fallback) {
    const QByteArray fromEnv = qgetenv(environmentVariableFor(key).toLocal8Bit().constData());
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
    const QSettings file(filePath(), QSettings::IniFormat);
    return file.value(key, fallback).toString();
}

}  // namespace framework
