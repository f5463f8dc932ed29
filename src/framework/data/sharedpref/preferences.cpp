#include "framework/data/sharedpref/preferences.h"

#include "framework/config/config.h"

namespace framework {

QString Preferences::prefix() {
    if (Config::isDev) return QStringLiteral("dev_");
    // The internal demo runs on the external backend and shares its namespace.
    if (Config::isInternal && !Config::isInternalDemo) return QStringLiteral("internal_");
    return QStringLiteral("external_");
}

QString Preferences::_key(const QString& name) { return prefix() + name; }

QStringList Preferences::credentialKeys() {
    QStringList keys;
    for (const char* prefix : {"dev_", "external_", "internal_"}) {
        for (const char* name : {"authToken", "expertToken", "userInfo", "userList"}) {
            keys << QLatin1String(prefix) + QLatin1String(name);
        }
    }
    return keys;
}

}  // namespace framework
