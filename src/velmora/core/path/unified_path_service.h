#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

// Where the application keeps a user's files: the home directory, the writable base, the
// application-data root of the current network environment, the shared system folders, the
// global cache and each account's directory tree (accounts/<id>/…). The getters compute paths
// and create nothing; only ensureDirectoryExists and initializeAccountDirectories touch the disk.
// On Windows the root is <base>/AppData/Roaming/velmora/<net>; elsewhere it lies in the
// platform's per-user data folder, $XDG_DATA_HOME/velmora/<net> (<base>/.local/share when
// XDG_DATA_HOME is unset or relative), where <net> is "internal" or "external" after
// Config::isInternal, read at every call. The accounts root and every account's folder are
// user-only: they hold transcripts and memories. Process-wide
// singleton, UI thread only.
class UnifiedPathService {
public:
    static UnifiedPathService& instance();

    // HOME, else USERPROFILE, else HOMEDRIVE (default "C:") + HOMEPATH; resolved once and cached
    // (a miss included) until clearCache.
    std::optional<QString> homeDirectory();

    QString getWritableBasePath();
    QString getAppDataRoot();
    // The root as first computed, kept until clearCache even when the network changes.
    QString getPlatformBasePath();
    QString getSystemDir();
    QString getSystemPluginsDir();
    QString getComponentDirectory(const QString& name);
    QString getSkillDirectory();
    QString getPluginDirectory();
    QString getGlobalCacheDir();
    QString getAccountsRoot();
    // The names of the account folders below the accounts root, sorted. Reads the disk.
    QStringList accountIdsOnDisk();
    QString getAccountDir(const QString& accountId);
    QString getAccountProfileDir(const QString& accountId);
    QString getAccountPluginsDir(const QString& accountId);
    QString getAccountAgentsDir(const QString& accountId);
    QString getAccountSkillsDir(const QString& accountId);
    QString getAccountScenariosDir(const QString& accountId);
    QString getAccountWorkspaceDir(const QString& accountId);
    QString getAccountKnowledgeBasesDir(const QString& accountId);
    QString getKnowledgeBaseDir(const QString& accountId, const QString& knowledgeBaseId);
    QString getClientsDir(const QString& accountId);
    QString getAccountDatabasePath(const QString& accountId);

    // Creates the folder with its parents when missing and probes that it can be written
    // (".write_test"). Never throws: false, after an error line, when either step fails.
    bool ensureDirectoryExists(const QString& path);
    // Creates the accounts root and the account's folder user-only (0700), narrowing existing
    // ones; throws framework::IoError when a folder cannot be made.
    void ensureUserOnlyAccountDir(const QString& accountId);
    // Ensures the account's folder user-only and its nine folders (listed whatever
    // ensureDirectoryExists answered) and the global cache (left out when it cannot be made); keys
    // "accountDir" … "clientsDir", "globalCacheDir", in that order.
    QList<QPair<QString, QString>> initializeAccountDirectories(const QString& accountId);

    void clearCache();

private:
    UnifiedPathService() = default;
    QString join(const QString& a, const QString& b) const;

    std::optional<QString> _homeDirectory;
    bool _homeResolved = false;
    std::optional<QString> _writableBase;
    std::optional<QString> _platformBase;
    std::optional<QString> _appDataRoot;
    std::optional<QString> _rootNetPath;
};

// Folder names below an account's clients directory.
struct PlatformPaths {
    // "client_<id>", ids below 1 as 0.
    static QString clientDirName(qint64 clientId);
};

}  // namespace velmora
