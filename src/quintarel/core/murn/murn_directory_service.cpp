#include "quintarel/core/murn/murn_directory_service.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <exception>
#include <functional>

#include "framework/core/errors.h"
#include "framework/platform/atomic_file.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/core/murn/uri_dot_segments.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/worker_thread.h"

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

QString join(const QString& base, const QString& rest) { return base + u'/' + rest; }

QString dateStr(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

void makeDirectory(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path))
        throw framework::IoError(QStringLiteral("Cannot create directory: ") + path);
}

// "" for a missing file.
QString readUtf8File(const QString& path) {
    QFile file(path);
    if (!QFileInfo::exists(path)) return {};
    if (!file.open(QIODevice::ReadOnly))
        throw framework::IoError(QStringLiteral("Cannot read file: ") + path);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) throw framework::IoError(QStringLiteral("Invalid UTF-8: ") + path);
    return text;
}

void writeUtf8File(const QString& path, const QString& text) {
    framework::writeFileAtomically(path, text.toUtf8());
}

void writeWhenAbsent(const QString& path, const QString& text) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) writeUtf8File(path, text);
}

void appendAndSync(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw framework::IoError(QStringLiteral("Cannot append to file: ") + path);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        throw framework::IoError(QStringLiteral("Cannot append to file: ") + path);
}

// What a worker's file work gave: its text, or the failure to rethrow on the awaiting thread.
struct FileOutcome {
    QString text;
    std::exception_ptr error;
};

// Runs file work off the calling thread; the work's exception reaches the awaiting caller.
QCoro::Task<QString> onWorker(std::function<QString()> work) {
    auto guarded = [work = std::move(work)]() -> FileOutcome {
        try {
            return {work(), nullptr};
        } catch (...) {
            return {{}, std::current_exception()};
        }
    };
    QCoro::Task<FileOutcome> task = velmora::runOnWorker(std::move(guarded));
    FileOutcome outcome = co_await std::move(task);
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return outcome.text;
}

// A whole-file write of `text` to `path` on a worker.
QCoro::Task<> writeOnWorker(QString path, QString text) {
    std::function<QString()> work = [path, text] {
        writeUtf8File(path, text);
        return QString();
    };
    QCoro::Task<QString> task = onWorker(std::move(work));
    co_await std::move(task);
}

QCoro::Task<QString> readOnWorker(QString path) {
    std::function<QString()> work = [path] { return readUtf8File(path); };
    QCoro::Task<QString> task = onWorker(std::move(work));
    QString text = co_await std::move(task);
    co_return text;
}

}  // namespace

MurnDirectoryService::MurnDirectoryService(QString root) : root_(std::move(root)) {}

QString MurnDirectoryService::murnsRoot() const { return join(root_, QStringLiteral("murns")); }

QString MurnDirectoryService::murnDir(const QString& dirName) const {
    requireSafePathComponent(dirName, "dirName");
    return join(murnsRoot(), dirName);
}

QString MurnDirectoryService::murnZoneDir(const QString& dirName, const QString& zone) const {
    const QString dir = murnDir(dirName);
    requireSafePathComponent(zone, "zone");
    return join(dir, zone);
}

QString MurnDirectoryService::murnConfigPath(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("config/murn.yaml"));
}

QString MurnDirectoryService::murnWorkspacesConfigPath(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("config/workspaces.json"));
}

QString MurnDirectoryService::murnMemoryFilePath(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("memory/MEMORY.md"));
}

QString MurnDirectoryService::murnUserProfilePath(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("memory/USER.md"));
}

QString MurnDirectoryService::murnMemoryEntriesPath(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("memory/entries.jsonl"));
}

QString MurnDirectoryService::murnMemorySnapshotsDir(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("memory/snapshots"));
}

QString MurnDirectoryService::murnDailyDir(const QString& dirName, QDate date) const {
    return join(murnDir(dirName), QStringLiteral("workspace/daily/") + dateStr(date));
}

QString MurnDirectoryService::murnDailySummaryPath(const QString& dirName, QDate date) const {
    return join(murnDailyDir(dirName, date), QStringLiteral("summary.md"));
}

QString MurnDirectoryService::murnSkillFilePath(const QString& dirName,
                                                const QString& skillName) const {
    const QString dir = murnDir(dirName);
    requireSafePathComponent(skillName, "skillName");
    return join(dir, QStringLiteral("skills/") + skillName + QStringLiteral("/SKILL.md"));
}

QString MurnDirectoryService::murnPluginsRoot(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("plugins"));
}

QString MurnDirectoryService::murnPluginDir(const QString& dirName, const QString& pluginId) const {
    const QString plugins = murnPluginsRoot(dirName);
    requireSafePathComponent(pluginId, "pluginId");
    return join(plugins, pluginId);
}

QString MurnDirectoryService::murnScenariosRoot(const QString& dirName) const {
    return join(murnDir(dirName), QStringLiteral("scenarios"));
}

QString MurnDirectoryService::dreamRoot() const { return join(root_, QStringLiteral("dream")); }

QString MurnDirectoryService::accountDreamPath() const {
    return join(dreamRoot(), QStringLiteral("DREAM.md"));
}

QString MurnDirectoryService::murnDreamDir(const QString& dirName) const {
    requireSafePathComponent(dirName, "dirName");
    return join(dreamRoot(), QStringLiteral("murns/") + dirName);
}

QString MurnDirectoryService::murnDreamPath(const QString& dirName) const {
    return join(murnDreamDir(dirName), QStringLiteral("DREAM.md"));
}

QString MurnDirectoryService::dreamRunsRoot() const {
    return join(dreamRoot(), QStringLiteral("runs"));
}

QString MurnDirectoryService::dreamRunMarkdownPath(const QString& runId) const {
    requireSafePathComponent(runId, "runId");
    return join(dreamRunsRoot(), runId + QStringLiteral(".md"));
}

QString MurnDirectoryService::dreamManifestsRoot() const {
    return join(dreamRoot(), QStringLiteral("manifests"));
}

QString MurnDirectoryService::dreamManifestPath(const QString& runId) const {
    requireSafePathComponent(runId, "runId");
    return join(dreamManifestsRoot(), runId + QStringLiteral(".json"));
}

QString MurnDirectoryService::dreamMetaPath() const {
    return join(dreamRoot(), QStringLiteral(".dream_meta.json"));
}

QCoro::Task<> MurnDirectoryService::initMurnsRoot() {
    const QString path = murnsRoot();
    std::function<QString()> work = [path] {
        makeDirectory(path);
        return QString();
    };
    QCoro::Task<QString> task = onWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "MurnDirectoryService: murnsRoot initialized → " + path;
}

QCoro::Task<> MurnDirectoryService::initializeMurnDirectories(QString dirName) {
    const QString dir = murnDir(dirName);
    qCInfo(lcQuintarel).noquote() << "Initializing Murn directories: " + dir;
    const QString memory = murnMemoryFilePath(dirName);
    const QString entries = murnMemoryEntriesPath(dirName);
    const QString profile = murnUserProfilePath(dirName);
    const QString index = join(dir, QStringLiteral("knowledge/index.json"));
    std::function<QString()> work = [dir, memory, entries, profile, index] {
        makeDirectory(dir);
        for (const QString& sub : kMurnSubdirectories) makeDirectory(join(dir, sub));
        writeWhenAbsent(memory, kMemoryTemplate);
        writeWhenAbsent(entries, QString());
        writeWhenAbsent(profile, kUserProfileTemplate);
        writeWhenAbsent(index, QStringLiteral("{\"version\":1,\"items\":[],\"updatedAt\":%1}")
                                   .arg(QDateTime::currentMSecsSinceEpoch()));
        return QString();
    };
    QCoro::Task<QString> task = onWorker(std::move(work));
    co_await std::move(task);
    qCDebug(lcQuintarel).noquote() << "Murn directories ready: " + dirName;
}

QCoro::Task<models::MurnConfig> MurnDirectoryService::readConfig(qint64 murnId, QString dirName) {
    const QString path = murnConfigPath(dirName);
    if (!QFileInfo::exists(path)) co_return models::MurnConfig::defaults(murnId);
    QCoro::Task<QString> read = readOnWorker(path);
    const QString text = co_await std::move(read);
    co_return models::MurnConfig::fromYamlString(murnId, text);
}

QCoro::Task<> MurnDirectoryService::writeConfig(QString dirName, models::MurnConfig config) {
    QCoro::Task<> write = writeOnWorker(murnConfigPath(dirName), config.toYamlString());
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "MurnConfig written: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readMemory(QString dirName) {
    QCoro::Task<QString> read = readOnWorker(murnMemoryFilePath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeMemory(QString dirName, QString text) {
    QCoro::Task<> write = writeOnWorker(murnMemoryFilePath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "Memory updated: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readUserProfile(QString dirName) {
    QCoro::Task<QString> read = readOnWorker(murnUserProfilePath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeUserProfile(QString dirName, QString text) {
    QCoro::Task<> write = writeOnWorker(murnUserProfilePath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "User profile updated: " + dirName;
}

QCoro::Task<QString> MurnDirectoryService::readMemoryEntries(QString dirName) {
    QCoro::Task<QString> read = readOnWorker(murnMemoryEntriesPath(dirName));
    QString text = co_await std::move(read);
    co_return text;
}

QCoro::Task<> MurnDirectoryService::writeMemoryEntries(QString dirName, QString text) {
    QCoro::Task<> write = writeOnWorker(murnMemoryEntriesPath(dirName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote() << "Memory entries updated: " + dirName;
}

QCoro::Task<QList<framework::Json>> MurnDirectoryService::readWorkspacesConfig(QString dirName) {
    const QString path = murnWorkspacesConfigPath(dirName);
    QList<framework::Json> workspaces;
    if (!QFileInfo::exists(path)) co_return workspaces;
    QCoro::Task<QString> read = readOnWorker(path);
    const QString text = co_await std::move(read);
    const QByteArray bytes = text.toUtf8();
    try {
        const framework::Json doc = framework::Json::parse(bytes.begin(), bytes.end());
        if (!doc.is_object() || !doc.contains("workspaces") || !doc["workspaces"].is_array())
            co_return workspaces;
        for (const framework::Json& item : doc["workspaces"])
            if (item.is_object()) workspaces.append(item);
    } catch (const framework::Json::parse_error& e) {
        qCWarning(lcQuintarel).noquote()
            << "MurnDirectoryService: failed to parse workspaces.json: " +
                   QString::fromUtf8(e.what());
    }
    co_return workspaces;
}

QCoro::Task<> MurnDirectoryService::writeWorkspacesConfig(QString dirName,
                                                          QList<framework::Json> workspaces) {
    framework::Json doc = framework::Json::object();
    doc["version"] = 1;
    doc["workspaces"] = framework::Json::array();
    for (const framework::Json& item : workspaces) doc["workspaces"].push_back(item);
    QCoro::Task<> write =
        writeOnWorker(murnWorkspacesConfigPath(dirName), QString::fromStdString(doc.dump(2)));
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "MurnDirectoryService: workspaces.json updated for " + dirName;
}

QCoro::Task<> MurnDirectoryService::appendDailyLog(QString dirName, QDate date, QString entry) {
    const QString dir = murnDailyDir(dirName, date);
    const QString header = QStringLiteral("# ") + dateStr(date) + QStringLiteral(" 活动日志\n\n");
    std::function<QString()> work = [dir, header, entry] {
        makeDirectory(dir);
        const QString path = join(dir, QStringLiteral("activity_log.md"));
        writeWhenAbsent(path, header);
        appendAndSync(path, entry);
        return QString();
    };
    QCoro::Task<QString> task = onWorker(std::move(work));
    co_await std::move(task);
}

QCoro::Task<> MurnDirectoryService::writeDailyReport(QString dirName, QDate date,
                                                     QString markdown) {
    QCoro::Task<> write = writeOnWorker(murnDailySummaryPath(dirName, date), markdown);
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
        result = join(result, decoded);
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
