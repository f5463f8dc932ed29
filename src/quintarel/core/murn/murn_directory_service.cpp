#include "quintarel/core/murn/murn_directory_service.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <functional>

#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/core/murn/uri_dot_segments.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/core/path/path_confinement.h"

namespace quintarel {

namespace {

const QString kMemoryTemplate = QStringLiteral(
    "# Murn Memory\n\n> 本文件由系统自动维护，记录该助理积累的工作经验和专业知识。\n\n"
    "<!-- 首次创建，等待活动沉淀后自动更新 -->\n");
const QString kUserProfileTemplate = QStringLiteral(
    "# User Profile\n\n> 本文件记录用户的角色、偏好和工作习惯，帮助 AI 提供个性化支持。\n\n"
    "<!-- 当前以手动编辑为主，自动画像构建待上线 -->\n");

const QStringList kMurnSubdirectories = {QStringLiteral("workspace/sessions"),
                                         QStringLiteral("workspace/daily"),
                                         QStringLiteral("workspace/drafts"),
                                         QStringLiteral("workspace/exports"),
                                         QStringLiteral("memory/topics"),
                                         QStringLiteral("memory/snapshots"),
                                         QStringLiteral("knowledge/clinical"),
                                         QStringLiteral("knowledge/research"),
                                         QStringLiteral("knowledge/imported"),
                                         QStringLiteral("skills"),
                                         QStringLiteral("scenarios"),
                                         QStringLiteral("plugins"),
                                         QStringLiteral("config")};

QString dateStr(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

MurnDirectoryService::MurnDirectoryService(QString root) : root_(std::move(root)) {}

QString MurnDirectoryService::murnsRoot() const {
    return joinMurnPath(root_, QStringLiteral("murns"));
}

QString MurnDirectoryService::murnDir(const QString& dirName) const {
    requireSafePathComponent(dirName, "dirName");
    return joinMurnPath(murnsRoot(), dirName);
}

QString MurnDirectoryService::murnZoneDir(const QString& dirName, const QString& zone) const {
    const QString dir = murnDir(dirName);
    requireSafePathComponent(zone, "zone");
    return joinMurnPath(dir, zone);
}

QString MurnDirectoryService::murnConfigPath(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("config/murn.yaml"));
}

QString MurnDirectoryService::murnWorkspacesConfigPath(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("config/workspaces.json"));
}

QString MurnDirectoryService::murnMemoryFilePath(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("memory/MEMORY.md"));
}

QString MurnDirectoryService::murnUserProfilePath(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("memory/USER.md"));
}

QString MurnDirectoryService::murnMemoryEntriesPath(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("memory/entries.jsonl"));
}

QString MurnDirectoryService::murnMemorySnapshotsDir(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("memory/snapshots"));
}

QString MurnDirectoryService::murnDailyDir(const QString& dirName, QDate date) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("workspace/daily/") + dateStr(date));
}

QString MurnDirectoryService::murnDailySummaryPath(const QString& dirName, QDate date) const {
    return joinMurnPath(murnDailyDir(dirName, date), QStringLiteral("summary.md"));
}

QString MurnDirectoryService::murnSkillFilePath(const QString& dirName,
                                                const QString& skillName) const {
    const QString dir = murnDir(dirName);
    requireSafePathComponent(skillName, "skillName");
    return joinMurnPath(dir, QStringLiteral("skills/") + skillName + QStringLiteral("/SKILL.md"));
}

QString MurnDirectoryService::murnPluginsRoot(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("plugins"));
}

QString MurnDirectoryService::murnPluginDir(const QString& dirName, const QString& pluginId) const {
    const QString plugins = murnPluginsRoot(dirName);
    requireSafePathComponent(pluginId, "pluginId");
    return joinMurnPath(plugins, pluginId);
}

QString MurnDirectoryService::murnScenariosRoot(const QString& dirName) const {
    return joinMurnPath(murnDir(dirName), QStringLiteral("scenarios"));
}

QString MurnDirectoryService::dreamRoot() const {
    return joinMurnPath(root_, QStringLiteral("dream"));
}

QString MurnDirectoryService::accountDreamPath() const {
    return joinMurnPath(dreamRoot(), QStringLiteral("DREAM.md"));
}

QString MurnDirectoryService::murnDreamDir(const QString& dirName) const {
    requireSafePathComponent(dirName, "dirName");
    return joinMurnPath(dreamRoot(), QStringLiteral("murns/") + dirName);
}

QString MurnDirectoryService::murnDreamPath(const QString& dirName) const {
    return joinMurnPath(murnDreamDir(dirName), QStringLiteral("DREAM.md"));
}

QString MurnDirectoryService::dreamRunsRoot() const {
    return joinMurnPath(dreamRoot(), QStringLiteral("runs"));
}

QString MurnDirectoryService::dreamRunMarkdownPath(const QString& runId) const {
    requireSafePathComponent(runId, "runId");
    return joinMurnPath(dreamRunsRoot(), runId + QStringLiteral(".md"));
}

QString MurnDirectoryService::dreamManifestsRoot() const {
    return joinMurnPath(dreamRoot(), QStringLiteral("manifests"));
}

QString MurnDirectoryService::dreamManifestPath(const QString& runId) const {
    requireSafePathComponent(runId, "runId");
    return joinMurnPath(dreamManifestsRoot(), runId + QStringLiteral(".json"));
}

QString MurnDirectoryService::dreamMetaPath() const {
    return joinMurnPath(dreamRoot(), QStringLiteral(".dream_meta.json"));
}

QCoro::Task<> MurnDirectoryService::initMurnsRoot() {
    const QString path = murnsRoot();
    std::function<QString()> work = [path] {
        makeMurnDirectory(path);
        return QString();
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "MurnDirectoryService: murnsRoot initialized → " + path;
}

QCoro::Task<> MurnDirectoryService::initializeMurnDirectories(QString dirName) {
    const QString dir = murnDir(dirName);
    qCInfo(lcQuintarel).noquote() << "Initializing Murn directories: " + dir;
    const QString memory = murnMemoryFilePath(dirName);
    const QString entries = murnMemoryEntriesPath(dirName);
    const QString profile = murnUserProfilePath(dirName);
    const QString index = joinMurnPath(dir, QStringLiteral("knowledge/index.json"));
    std::function<QString()> work = [dir, memory, entries, profile, index] {
        makeMurnDirectory(dir);
        for (const QString& sub : kMurnSubdirectories) makeMurnDirectory(joinMurnPath(dir, sub));
        writeMurnFileWhenAbsent(memory, kMemoryTemplate);
        writeMurnFileWhenAbsent(entries, QString());
        writeMurnFileWhenAbsent(profile, kUserProfileTemplate);
        writeMurnFileWhenAbsent(index,
                                QStringLiteral("{\"version\":1,\"items\":[],\"updatedAt\":%1}")
                                    .arg(QDateTime::currentMSecsSinceEpoch()));
        return QString();
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "Murn directories ready: " + dirName;
}

QCoro::Task<models::MurnConfig> MurnDirectoryService::readConfig(qint64 murnId, QString dirName) {
    const QString path = murnConfigPath(dirName);
    if (!QFileInfo::exists(path)) co_return models::MurnConfig::defaults(murnId);
    QCoro::Task<QString> read = readMurnFileOnWorker(path);
    const QString text = co_await std::move(read);
    co_return models::MurnConfig::fromYamlString(murnId, text);
}

QCoro::Task<> MurnDirectoryService::writeConfig(QString dirName, models::MurnConfig config) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnConfigPath(dirName), config.toYamlString());
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "MurnConfig written: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readMemory(QString dirName) {
    QCoro::Task<QString> read = readMurnFileOnWorker(murnMemoryFilePath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeMemory(QString dirName, QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnMemoryFilePath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "Memory updated: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readUserProfile(QString dirName) {
    QCoro::Task<QString> read = readMurnFileOnWorker(murnUserProfilePath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeUserProfile(QString dirName, QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnUserProfilePath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "User profile updated: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readMemoryEntries(QString dirName) {
    QCoro::Task<QString> read = readMurnFileOnWorker(murnMemoryEntriesPath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeMemoryEntries(QString dirName, QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnMemoryEntriesPath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "Memory entries updated: " + dirName;
}

QCoro::Task<QList<framework::Json>> MurnDirectoryService::readWorkspacesConfig(QString dirName) {
    const QString path = murnWorkspacesConfigPath(dirName);
    QList<framework::Json> workspaces;
    if (!QFileInfo::exists(path)) co_return workspaces;
    QCoro::Task<QString> read = readMurnFileOnWorker(path);
    const QString text = co_await std::move(read);
    const QByteArray bytes = text.toUtf8();
    const std::optional<framework::Json> doc = framework::json::tryParse(bytes);
    if (!doc) {
        qCWarning(lcQuintarel).noquote()
            << "MurnDirectoryService: failed to parse workspaces.json: " +
                   framework::json::parseError(bytes);
        co_return workspaces;
    }
    if (!doc->is_object() || !doc->contains("workspaces") || !(*doc)["workspaces"].is_array())
        co_return workspaces;
    for (const framework::Json& item : (*doc)["workspaces"])
        if (item.is_object()) workspaces.append(item);
    co_return workspaces;
}

QCoro::Task<> MurnDirectoryService::writeWorkspacesConfig(QString dirName,
                                                          QList<framework::Json> workspaces) {
    framework::Json doc = framework::Json::object();
    doc["version"] = 1;
    doc["workspaces"] = framework::Json::array();
    for (const framework::Json& item : workspaces) doc["workspaces"].push_back(item);
    QCoro::Task<> write = writeMurnFileOnWorker(murnWorkspacesConfigPath(dirName),
                                                QString::fromStdString(doc.dump(2)));
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "MurnDirectoryService: workspaces.json updated for " + dirName;
}

QCoro::Task<> MurnDirectoryService::appendDailyLog(QString dirName, QDate date, QString entry) {
    const QString dir = murnDailyDir(dirName, date);
    const QString header = QStringLiteral("# ") + dateStr(date) + QStringLiteral(" 活动日志\n\n");
    std::function<QString()> work = [dir, header, entry] {
        makeMurnDirectory(dir);
        const QString path = joinMurnPath(dir, QStringLiteral("activity_log.md"));
        writeMurnFileWhenAbsent(path, header);
        appendMurnFile(path, entry);
        return QString();
    };
    QCoro::Task<QString> task = onMurnWorker(std::move(work));
    co_await std::move(task);
}

QCoro::Task<> MurnDirectoryService::writeDailyReport(QString dirName, QDate date,
                                                     QString markdown) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnDailySummaryPath(dirName, date), markdown);
    co_await std::move(write);
    qCInfo(lcQuintarel).noquote() << "Daily report written: " + dirName + " / " + dateStr(date);
}

std::optional<QString> MurnDirectoryService::resolveVirtualPath(const QString& path) const {
    const QString prefix = QStringLiteral("murn://");
    if (!path.startsWith(prefix)) return std::nullopt;
    QString rest = path.mid(prefix.size());
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (end >= 0) rest.truncate(end);
    const qsizetype slash = rest.indexOf(u'/');
    const QString dirName =
        QUrl::fromPercentEncoding(rest.left(slash < 0 ? rest.size() : slash).toUtf8());
    if (!isSafePathComponent(dirName)) return std::nullopt;
    const QString base = murnDir(dirName);

    QString result = base;
    const QString encodedPath = removeDotSegments(slash < 0 ? QString() : rest.mid(slash));
    for (const QString& segment : encodedPath.split(u'/', Qt::SkipEmptyParts)) {
        const QString decoded = QUrl::fromPercentEncoding(segment.toUtf8());
        if (velmora::containsControlCharacter(decoded)) return std::nullopt;
        result = joinMurnPath(result, decoded);
    }
    result = QDir::cleanPath(result);
    if (!velmora::isPathInside(result, base)) return std::nullopt;

    // A link inside the tree must not lead out of it.
    const std::optional<QString> canonicalBase = velmora::resolveLinks(base);
    const std::optional<QString> resolved = velmora::resolveLinks(result);
    if (!canonicalBase || !resolved) return std::nullopt;
    if (!velmora::isPathInside(QDir::cleanPath(*resolved), QDir::cleanPath(*canonicalBase)))
        return std::nullopt;
    return result;
}

}  // namespace quintarel
