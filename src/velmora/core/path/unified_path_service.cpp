#include "velmora/core/path/unified_path_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include "framework/config/config.h"
#include "framework/platform/user_only_files.h"
#include "velmora/core/path/path_normalizer.h"

Q_LOGGING_CATEGORY(lcPathService, "velmora.path")

namespace velmora {

UnifiedPathService& UnifiedPathService::instance() {
    static UnifiedPathService service;
    return service;
}

QString UnifiedPathService::join(const QString& a, const QString& b) const {
    return PathNormalizer::instance().join(a, b);
}

std::optional<QString> UnifiedPathService::homeDirectory() {
    if (_homeResolved) return _homeDirectory;
    _homeResolved = true;
    if (qEnvironmentVariableIsSet("HOME")) {
        _homeDirectory = qEnvironmentVariable("HOME");
    } else if (qEnvironmentVariableIsSet("USERPROFILE")) {
        _homeDirectory = qEnvironmentVariable("USERPROFILE");
    } else if (qEnvironmentVariableIsSet("HOMEPATH")) {
        const QString drive = qEnvironmentVariableIsSet("HOMEDRIVE")
                                  ? qEnvironmentVariable("HOMEDRIVE")
                                  : QStringLiteral("C:");
        _homeDirectory = drive + qEnvironmentVariable("HOMEPATH");
    }
    if (!_homeDirectory) {
        qCCritical(lcPathService) << "Could not determine home directory";
    } else {
        qCDebug(lcPathService).noquote() << "Resolved home directory: " + *_homeDirectory;
    }
    return _homeDirectory;
}

QString UnifiedPathService::getWritableBasePath() {
    if (_writableBase) return *_writableBase;
    _writableBase = homeDirectory().value_or(QDir::currentPath());
    qCInfo(lcPathService).noquote()
        << "Writable base path: " + *_writableBase + " (sandboxed: false)";
    return *_writableBase;
}

QString UnifiedPathService::getAppDataRoot() {
    const QString netPath =
        framework::Config::isInternal ? QStringLiteral("internal") : QStringLiteral("external");
    if (_appDataRoot && _rootNetPath == netPath) return *_appDataRoot;
#ifdef Q_OS_WIN
    const QString dataFolder = join(getWritableBasePath(), QStringLiteral("AppData/Roaming"));
#else
    // XDG_DATA_HOME when it names an absolute folder, as every other data folder follows it.
    const QString xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString dataFolder = QDir::isAbsolutePath(xdgDataHome)
                                   ? xdgDataHome
                                   : join(getWritableBasePath(), QStringLiteral(".local/share"));
#endif
    _appDataRoot = join(dataFolder, QStringLiteral("velmora/") + netPath);
    _rootNetPath = netPath;
    qCInfo(lcPathService).noquote()
        << "App data root: " + *_appDataRoot + " (netPath=" + netPath + ")";
    return *_appDataRoot;
}

QString UnifiedPathService::getPlatformBasePath() {
    if (_platformBase) return *_platformBase;
    _platformBase = getAppDataRoot();
    qCInfo(lcPathService).noquote() << "Platform base path: " + *_platformBase;
    return *_platformBase;
}

QString UnifiedPathService::getSystemDir() {
    return join(getAppDataRoot(), QStringLiteral("system"));
}
QString UnifiedPathService::getSystemPluginsDir() {
    return join(getSystemDir(), QStringLiteral("plugins"));
}
QString UnifiedPathService::getComponentDirectory(const QString& name) {
    return join(join(getPlatformBasePath(), QStringLiteral("system")), name);
}
QString UnifiedPathService::getSkillDirectory() {
    return getComponentDirectory(QStringLiteral("skills"));
}
QString UnifiedPathService::getPluginDirectory() {
    return getComponentDirectory(QStringLiteral("plugins"));
}
QString UnifiedPathService::getGlobalCacheDir() {
    return join(getAppDataRoot(), QStringLiteral("cache"));
}
QString UnifiedPathService::getAccountsRoot() {
    return join(getAppDataRoot(), QStringLiteral("accounts"));
}
QStringList UnifiedPathService::accountIdsOnDisk() {
    return QDir(getAccountsRoot())
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
}
QString UnifiedPathService::getAccountDir(const QString& accountId) {
    return join(getAccountsRoot(), accountId);
}
QString UnifiedPathService::getAccountProfileDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral(".profile"));
}
QString UnifiedPathService::getAccountPluginsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("plugins"));
}
QString UnifiedPathService::getAccountAgentsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("agents"));
}
QString UnifiedPathService::getAccountSkillsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("skills"));
}
QString UnifiedPathService::getAccountScenariosDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("scenarios"));
}
QString UnifiedPathService::getAccountWorkspaceDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("workspace"));
}
QString UnifiedPathService::getAccountKnowledgeBasesDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("kbs"));
}
QString UnifiedPathService::getKnowledgeBaseDir(const QString& accountId,
                                                const QString& knowledgeBaseId) {
    return join(getAccountKnowledgeBasesDir(accountId), knowledgeBaseId);
}
QString UnifiedPathService::getClientsDir(const QString& accountId) {
    return join(getAccountDir(accountId), QStringLiteral("clients"));
}
QString UnifiedPathService::getAccountDatabasePath(const QString& accountId) {
    return join(getAccountDir(accountId), accountId + QStringLiteral("_v3.db"));
}

bool UnifiedPathService::ensureDirectoryExists(const QString& path) {
    QString failure;
    if (!QFileInfo(path).isDir()) {
        if (!QDir().mkpath(path)) {
            failure = QStringLiteral("cannot create the directory");
        } else {
            qCInfo(lcPathService).noquote() << "Created directory: " + path;
        }
    }
    if (failure.isEmpty()) {
        QFile probe(join(path, QStringLiteral(".write_test")));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate) || probe.write("test") != 4) {
            failure = probe.errorString();
        }
        probe.close();
        if (failure.isEmpty() && !probe.remove()) failure = probe.errorString();
    }
    if (failure.isEmpty()) return true;
    qCCritical(lcPathService).noquote()
        << "Failed to ensure directory exists: " + path + " (" + failure + ")";
    return false;
}

void UnifiedPathService::ensureUserOnlyAccountDir(const QString& accountId) {
    framework::makeUserOnlyFolder(getAccountsRoot());
    framework::makeUserOnlyFolder(getAccountDir(accountId));
}

QList<QPair<QString, QString>> UnifiedPathService::initializeAccountDirectories(
    const QString& accountId) {
    try {
        ensureUserOnlyAccountDir(accountId);
    } catch (const std::exception& e) {
        // The loop below names the folder that cannot be made.
        qCCritical(lcPathService).noquote() << QString::fromUtf8(e.what());
    }
    const QList<QPair<QString, QString>> directories = {
        {QStringLiteral("accountDir"), getAccountDir(accountId)},
        {QStringLiteral("profileDir"), getAccountProfileDir(accountId)},
        {QStringLiteral("pluginsDir"), getAccountPluginsDir(accountId)},
        {QStringLiteral("agentsDir"), getAccountAgentsDir(accountId)},
        {QStringLiteral("skillsDir"), getAccountSkillsDir(accountId)},
        {QStringLiteral("scenariosDir"), getAccountScenariosDir(accountId)},
        {QStringLiteral("workspaceDir"), getAccountWorkspaceDir(accountId)},
        {QStringLiteral("knowledgeBasesDir"), getAccountKnowledgeBasesDir(accountId)},
        {QStringLiteral("clientsDir"), getClientsDir(accountId)},
    };
    QList<QPair<QString, QString>> result;
    for (const auto& [key, path] : directories) {
        ensureDirectoryExists(path);
        result.append({key, path});
    }
    const QString cache = getGlobalCacheDir();
    if (QFileInfo(cache).isDir() || QDir().mkpath(cache)) {
        result.append({QStringLiteral("globalCacheDir"), cache});
    } else {
        qCWarning(lcPathService).noquote()
            << "Could not create globalCacheDir: cannot create the directory " + cache;
    }
    qCInfo(lcPathService).noquote() << "Account directories initialized for: " + accountId;
    return result;
}

void UnifiedPathService::clearCache() {
    _homeDirectory.reset();
    _homeResolved = false;
    _writableBase.reset();
    _platformBase.reset();
    _appDataRoot.reset();
    _rootNetPath.reset();
    qCInfo(lcPathService) << "Path cache cleared";
}

QString PlatformPaths::clientDirName(qint64 clientId) {
    return QStringLiteral("client_") + QString::number(clientId >= 1 ? clientId : 0);
}

}  // namespace velmora
