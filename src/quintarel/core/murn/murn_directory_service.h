#pragma once

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"
#include "models/murn/murn_config.h"
#include "quintarel/models/auto_dream_meta.h"

namespace quintarel {

// The on-disk layout of an account's personal agents (Murns) below the account directory
// `root`: each Murn's tree under "murns/<dirName>", the account's "dream/" tree and the
// "murn://" scheme. Path operations compute a path below `root` and touch nothing. Every name
// that becomes a path component (dirName, zone, pluginId, agentName, skillName, runId) must
// pass isSafePathComponent, else the operation throws std::invalid_argument
// "MurnDirectoryService: unsafe " + the argument's name before anything is created. Whole-file
// writes go through framework::writeFileAtomically, which creates missing parents; reads decode
// UTF-8 and give "" for a missing file. File-system failures (a read-only folder, undecodable
// UTF-8) throw framework::IoError. Called and completed on the UI thread, the file work itself runs
// on the thread pool; no state beyond `root`, no locks: for one file the last completed write wins.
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

    // Moves the oldest entries of an over-long MEMORY.md to a snapshot
    // "memory/snapshots/<local time, ':' as '-', to the second>.md" (a second archive within the
    // same second gets "-2", "-3" ... before ".md"), then rewrites MEMORY.md with what stays;
    // see planMemoryArchive. False when the file is missing or short enough. A failed snapshot
    // write leaves MEMORY.md untouched; the snapshot is written first, so a failed rewrite loses
    // no entry.
    QCoro::Task<bool> archiveMemoryIfNeeded(QString dirName);
    // Keeps `text` as a snapshot named like the archive's before MEMORY.md is replaced; the
    // snapshot's path.
    QCoro::Task<QString> saveMemorySnapshot(QString dirName, QString text);

    // Creates "dream/" with "murns/", "runs/" and "manifests/", and writes the default state
    // to ".dream_meta.json" only when that file is absent.
    QCoro::Task<> initDreamRoot();
    // The default state when the file is missing, is no JSON object, or cannot be read or
    // decoded (the last two with a warning).
    QCoro::Task<AutoDreamMeta> readDreamMeta();
    // Indented by two spaces.
    QCoro::Task<> writeDreamMeta(AutoDreamMeta meta);
    QCoro::Task<> writeAccountDream(QString text);
    QCoro::Task<QString> readAccountDream();
    QCoro::Task<> writeMurnDream(QString dirName, QString text);
    QCoro::Task<QString> readMurnDream(QString dirName);
    QCoro::Task<> writeDreamRunMarkdown(QString runId, QString text);
    QCoro::Task<> writeDreamManifest(QString runId, framework::Json manifest);

    // "plugins/<pluginId>/.plugin.json", indented by two spaces.
    QCoro::Task<> writePluginMetadata(QString dirName, QString pluginId, framework::Json metadata);
    // "plugins/<pluginId>/plugin.json", indented by two spaces: the manifest the plug-in loader
    // needs to load a plug-in that was installed from its agents.
    QCoro::Task<> writePluginManifest(QString dirName, QString pluginId, framework::Json manifest);
    // "plugins/<pluginId>/agents/<agentName>.md", stored unchanged.
    QCoro::Task<> writePluginAgentFile(QString dirName, QString pluginId, QString agentName,
                                       QString text);
    // Nothing when the file is missing.
    QCoro::Task<> deletePluginAgentFile(QString dirName, QString pluginId, QString agentName);
    // The sub-directories of "plugins/" that hold a "plugin.json", by name; empty when
    // "plugins/" is missing.
    QCoro::Task<QStringList> listInstalledPlugins(QString dirName);
    QCoro::Task<> writeSkillFile(QString dirName, QString skillName, QString text);
    // Removes "skills/<skillName>" with its content (a link there: only the link); nothing
    // when it is missing.
    QCoro::Task<> deleteSkillDir(QString dirName, QString skillName);
    // Direct sub-directories of "skills/"; 0 when it is missing.
    QCoro::Task<int> countSkills(QString dirName);
    // Files ending in ".md" (case-sensitive) directly inside "plugins/*/agents/".
    QCoro::Task<int> countPluginAgents(QString dirName);
    // Bytes of the regular files anywhere below the Murn's directory, walked on a worker
    // thread without following links (a link loop or a link to "/" adds nothing); 0 when the
    // directory is missing. A file whose size cannot be read is skipped; a failed listing
    // throws framework::IoError.
    QCoro::Task<qint64> getDiskUsage(QString dirName);

    // The file-system path of a "murn://<dirName>/<path>" text, or nullopt when it is no such
    // path, its directory name is unsafe, it leaves the Murn's directory after dot segments
    // are resolved, or its nearest existing ancestor, links followed, lies outside the Murn's
    // canonical directory. Never throws.
    std::optional<QString> resolveVirtualPath(const QString& path) const;

private:
    QCoro::Task<> writePluginJson(QString dirName, QString pluginId, QString fileName,
                                  framework::Json value);

    QString root_;
};

}  // namespace quintarel
