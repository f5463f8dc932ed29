#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <system_error>

#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/core/murn/murn_file_io.h"
#include "quintarel/core/murn/murn_path_component.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

namespace fs = std::filesystem;

QString pluginAgentLogPath(const QString& dirName, const QString& pluginId,
                           const QString& agentName) {
    return dirName + QStringLiteral("/plugins/") + pluginId + QStringLiteral("/agents/") +
           agentName + QStringLiteral(".md");
}

// Regular files only: links (to files, to directories, in loops) are neither followed nor
// counted.
qint64 regularFileBytesBelow(const QString& dir) {
    const fs::path root(dir.toStdU16String());
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(root, error))) return 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    if (error)
        throw framework::IoError(QStringLiteral("Cannot list directory: ") + dir + u' ' +
                                 QString::fromStdString(error.message()));
    qint64 total = 0;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::error_code statusError;
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError) continue;
        std::error_code sizeError;
        const std::uintmax_t size = it->file_size(sizeError);
        if (!sizeError) total += qint64(size);
    }
    if (error)
        throw framework::IoError(QStringLiteral("Cannot list directory: ") + dir + u' ' +
                                 QString::fromStdString(error.message()));
    return total;
}

}  // namespace

QCoro::Task<> MurnDirectoryService::writePluginJson(QString dirName, QString pluginId,
                                                    QString fileName, framework::Json value) {
    const QString path = joinMurnPath(murnPluginDir(dirName, pluginId), fileName);
    const QString text = QString::fromStdString(
        value.dump(2, ' ', false, framework::Json::error_handler_t::replace));
    QCoro::Task<> write = writeMurnFileOnWorker(path, text);
    co_await std::move(write);
}

QCoro::Task<> MurnDirectoryService::writePluginMetadata(QString dirName, QString pluginId,
                                                        framework::Json metadata) {
    QCoro::Task<> write =
        writePluginJson(dirName, pluginId, QStringLiteral(".plugin.json"), std::move(metadata));
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "Plugin metadata written: " + dirName + QStringLiteral("/plugins/") + pluginId;
}

QCoro::Task<> MurnDirectoryService::writePluginManifest(QString dirName, QString pluginId,
                                                        framework::Json manifest) {
    QCoro::Task<> write =
        writePluginJson(dirName, pluginId, QStringLiteral("plugin.json"), std::move(manifest));
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "Plugin manifest written: " + dirName + QStringLiteral("/plugins/") + pluginId;
}

QCoro::Task<> MurnDirectoryService::writePluginAgentFile(QString dirName, QString pluginId,
                                                         QString agentName, QString text) {
    const QString pluginDir = murnPluginDir(dirName, pluginId);
    requireSafePathComponent(agentName, "agentName");
    const QString path = pluginDir + QStringLiteral("/agents/") + agentName + QStringLiteral(".md");
    QCoro::Task<> write = writeMurnFileOnWorker(path, text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "Plugin agent written: " + pluginAgentLogPath(dirName, pluginId, agentName);
}

QCoro::Task<> MurnDirectoryService::deletePluginAgentFile(QString dirName, QString pluginId,
                                                          QString agentName) {
    const QString pluginDir = murnPluginDir(dirName, pluginId);
    requireSafePathComponent(agentName, "agentName");
    const QString path = pluginDir + QStringLiteral("/agents/") + agentName + QStringLiteral(".md");
    std::function<bool()> work = [path] {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) return false;
        removeMurnFile(path);
        return true;
    };
    QCoro::Task<bool> task = onMurnWorker(std::move(work));
    if (!co_await std::move(task)) co_return;
    qCInfo(lcQuintarel).noquote() << "Plugin agent deleted: " +
                                         pluginAgentLogPath(dirName, pluginId, agentName);
}

QCoro::Task<QStringList> MurnDirectoryService::listInstalledPlugins(QString dirName) {
    const QString plugins = murnPluginsRoot(dirName);
    std::function<QStringList()> work = [plugins] {
        QStringList installed;
        for (const QString& name : listMurnDirectory(plugins, QDir::Dirs)) {
            if (QFileInfo(joinMurnPath(joinMurnPath(plugins, name), QStringLiteral("plugin.json")))
                    .isFile())
                installed.append(name);
        }
        return installed;
    };
    QCoro::Task<QStringList> task = onMurnWorker(std::move(work));
    QStringList installed = co_await std::move(task);
    co_return installed;
}

QCoro::Task<> MurnDirectoryService::writeSkillFile(QString dirName, QString skillName,
                                                   QString text) {
    QCoro::Task<> write = writeMurnFileOnWorker(murnSkillFilePath(dirName, skillName), text);
    co_await std::move(write);
    qCDebug(lcQuintarel).noquote()
        << "Skill written: " + dirName + QStringLiteral("/skills/") + skillName;
}

QCoro::Task<> MurnDirectoryService::deleteSkillDir(QString dirName, QString skillName) {
    const QString skillDir = QFileInfo(murnSkillFilePath(dirName, skillName)).path();
    std::function<bool()> work = [skillDir] {
        const QFileInfo info(skillDir);
        if (!info.exists() && !info.isSymLink()) return false;
        // A link is removed itself: what it points at lies outside the Murn's tree.
        if (info.isSymLink() || !info.isDir()) {
            removeMurnFile(skillDir);
        } else if (!QDir(skillDir).removeRecursively()) {
            throw framework::IoError(QStringLiteral("Cannot delete directory: ") + skillDir);
        }
        return true;
    };
    QCoro::Task<bool> task = onMurnWorker(std::move(work));
    if (!co_await std::move(task)) co_return;
    qCInfo(lcQuintarel).noquote() << "Skill dir deleted: " + dirName + QStringLiteral("/skills/") +
                                         skillName;
}

QCoro::Task<int> MurnDirectoryService::countSkills(QString dirName) {
    const QString skills = murnZoneDir(dirName, QStringLiteral("skills"));
    std::function<int()> work = [skills] {
        return int(listMurnDirectory(skills, QDir::Dirs).size());
    };
    QCoro::Task<int> task = onMurnWorker(std::move(work));
    const int count = co_await std::move(task);
    co_return count;
}

QCoro::Task<int> MurnDirectoryService::countPluginAgents(QString dirName) {
    const QString plugins = murnPluginsRoot(dirName);
    std::function<int()> work = [plugins] {
        int count = 0;
        for (const QString& plugin : listMurnDirectory(plugins, QDir::Dirs)) {
            const QString agents =
                joinMurnPath(joinMurnPath(plugins, plugin), QStringLiteral("agents"));
            for (const QString& file : listMurnDirectory(agents, QDir::Files)) {
                if (file.endsWith(QStringLiteral(".md"), Qt::CaseSensitive)) ++count;
            }
        }
        return count;
    };
    QCoro::Task<int> task = onMurnWorker(std::move(work));
    const int count = co_await std::move(task);
    co_return count;
}

QCoro::Task<qint64> MurnDirectoryService::getDiskUsage(QString dirName) {
    const QString dir = murnDir(dirName);
    std::function<qint64()> work = [dir] { return regularFileBytesBelow(dir); };
    QCoro::Task<qint64> task = onMurnWorker(std::move(work));
    const qint64 bytes = co_await std::move(task);
    co_return bytes;
}

}  // namespace quintarel
