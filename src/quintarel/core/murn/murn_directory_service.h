#pragma once

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "models/murn/murn_config.h"

namespace quintarel {

// The on-disk layout of an account's personal agents (Murns) below the account directory
// `root`: each Murn's tree under "murns/<dirName>", the account's "dream/" tree and the
// "murn://" scheme. Path operations compute a path below `root` and touch nothing. Every name
// that becomes a path component (dirName, zone) must pass isSafePathComponent, else the
// operation throws std::invalid_argument "MurnDirectoryService: unsafe " + the argument's name
// before anything is created. Whole-file writes go through framework::writeFileAtomically,
// which creates missing parents; reads decode UTF-8 and give "" for a missing file.
// File-system failures (a read-only folder, undecodable UTF-8) throw framework::IoError. Called
// and completed on the UI thread, the file work itself runs on the thread pool; no state beyond
// `root`, no locks: for one file the last completed write wins.
class MurnDirectoryService {
public:
    explicit MurnDirectoryService(QString root);

    const QString& root() const { return root_; }

    QString murnsRoot() const;
    QString murnDir(const QString& dirName) const;
    QString murnZoneDir(const QString& dirName, const QString& zone) const;
    QString murnConfigPath(const QString& dirName) const;
    QString murnWorkspacesConfigPath(const QString& dirName) const;
    QString murnMemoryFilePath(const QString& dirName) const;
    QString murnUserProfilePath(const QString& dirName) const;
    QString murnMemoryEntriesPath(const QString& dirName) const;
    QString murnMemorySnapshotsDir(const QString& dirName) const;
    // "workspace/daily/<yyyy-MM-dd>", the date's own calendar fields.
    QString murnDailyDir(const QString& dirName, QDate date) const;
    QString murnDailySummaryPath(const QString& dirName, QDate date) const;
    QString murnSkillFilePath(const QString& dirName, const QString& skillName) const;
    QString murnPluginsRoot(const QString& dirName) const;
    QString murnPluginDir(const QString& dirName, const QString& pluginId) const;
    QString murnScenariosRoot(const QString& dirName) const;
    QString dreamRoot() const;
    QString accountDreamPath() const;
    QString murnDreamDir(const QString& dirName) const;
    QString murnDreamPath(const QString& dirName) const;
    QString dreamRunsRoot() const;
    QString dreamRunMarkdownPath(const QString& runId) const;
    QString dreamManifestsRoot() const;
    QString dreamManifestPath(const QString& runId) const;
    QString dreamMetaPath() const;

    // Creates "murns/" when missing.
    QCoro::Task<> initMurnsRoot();
    // Creates the Murn's fourteen directories and its four initial files, each only when
    // missing; an existing file is never touched. Safe to call again.
    QCoro::Task<> initializeMurnDirectories(QString dirName);

    // A missing "murn.yaml" gives MurnConfig::defaults(murnId); broken YAML gives the defaults
    // too (MurnConfig::fromYamlString).
    QCoro::Task<models::MurnConfig> readConfig(qint64 murnId, QString dirName);
    QCoro::Task<> writeConfig(QString dirName, models::MurnConfig config);
    QCoro::Task<QString> readMemory(QString dirName);
    QCoro::Task<> writeMemory(QString dirName, QString text);
    QCoro::Task<QString> readUserProfile(QString dirName);
    QCoro::Task<> writeUserProfile(QString dirName, QString text);
    QCoro::Task<QString> readMemoryEntries(QString dirName);
    QCoro::Task<> writeMemoryEntries(QString dirName, QString text);
    // The objects of the "workspaces" array of "workspaces.json"; an empty list when the file is
    // missing or holds another shape, and, with a warning, when it is no JSON.
    QCoro::Task<QList<framework::Json>> readWorkspacesConfig(QString dirName);
    // {"version": 1, "workspaces": [...]}, indented by two spaces.
    QCoro::Task<> writeWorkspacesConfig(QString dirName, QList<framework::Json> workspaces);
    // Writes the header "# <date> 活动日志\n\n" when the day's log is absent, then appends the
    // entry unchanged and syncs it to disk.
    QCoro::Task<> appendDailyLog(QString dirName, QDate date, QString entry);
    QCoro::Task<> writeDailyReport(QString dirName, QDate date, QString markdown);

    // The file-system path of a "murn://<dirName>/<path>" text, or nullopt when it is no such
    // path, its directory name is unsafe, it leaves the Murn's directory after dot segments
    // are resolved, or its nearest existing ancestor, links followed, lies outside the Murn's
    // canonical directory. Never throws.
    std::optional<QString> resolveVirtualPath(const QString& path) const;

private:
    QString root_;
};

}  // namespace quintarel
