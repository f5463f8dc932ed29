#include "framework/platform/deployment_settings.h"

#include <QByteArrayList>
#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace framework {

namespace {

// Secrets taken from the environment; written once at start, read on the UI thread after.
QHash<QString, QString>& takenSecrets() {
    static QHash<QString, QString> secrets;
    return secrets;
}

}  // namespace

bool DeploymentSettings::isSecretVariable(const QString& name) {
    if (name == QLatin1String("BOCHA_API_KEY")) return true;
    if (!name.startsWith(QLatin1String("WORKSTATION_"))) return false;
    if (name == QLatin1String("WORKSTATION_DS_VELMIC")) return true;
    for (const char* word : {"API_KEY", "SECRET", "TOKEN", "PASSWORD", "SIGNATURE"}) {
        if (name.contains(QLatin1String(word))) return true;
    }
    return false;
}

void DeploymentSettings::takeSecretsFromEnvironment() {
    QByteArrayList names;
    for (char** entry = environ; entry && *entry; ++entry) {
        char* equals = std::strchr(*entry, '=');
        if (!equals) continue;
        const QByteArray name(*entry, equals - *entry);
        if (!isSecretVariable(QString::fromLocal8Bit(name))) continue;
        takenSecrets().insert(QString::fromLocal8Bit(name), QString::fromLocal8Bit(equals + 1));
        // The block the process started with stays readable through /proc: wipe the text.
        std::memset(equals + 1, 0, std::strlen(equals + 1));
        names.append(name);
    }
    for (const QByteArray& name : names) ::unsetenv(name.constData());
}

std::optional<QString> DeploymentSettings::environmentValue(const QString& name) {
    const QByteArray variable = name.toLocal8Bit();
    const QByteArray fromEnv = qgetenv(variable.constData());
    if (!fromEnv.isEmpty()) return QString::fromLocal8Bit(fromEnv);
    const auto taken = takenSecrets().constFind(name);
    if (taken != takenSecrets().constEnd()) return *taken;
    if (qEnvironmentVariableIsSet(variable.constData())) return QString();
    return std::nullopt;
}

QString DeploymentSettings::environmentVariableFor(const QString& key) {
    return QStringLiteral("WORKSTATION_") + key.toUpper();
}

QString DeploymentSettings::filePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("deployment.ini"));
}

QString DeploymentSettings::value(const QString& key, const QString& fallback) {
    const std::optional<QString> fromEnv = environmentValue(environmentVariableFor(key));
    if (fromEnv && !fromEnv->isEmpty()) return *fromEnv;
    const QSettings file(filePath(), QSettings::IniFormat);
    return file.value(key, fallback).toString();
}

}  // namespace framework
