#include "quintarel/stores/extended_workspace_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <exception>

#include "framework/core/errors.h"
#include "quintarel/core/murn/murn_directory_service.h"
#include "quintarel/models/workspace_path_validator.h"
#include "quintarel/quintarel_logging.h"

namespace quintarel {

namespace {

QString workspacesText(const QList<ExtendedWorkspace>& list) {
    QStringList names;
    for (const auto& w : list) names.append(w.vfsAlias);
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

ExtendedWorkspaceStore::ExtendedWorkspaceStore(std::shared_ptr<MurnDirectoryService> directory,
                                               QObject* parent)
    : QObject(parent), _directory(std::move(directory)) {
    connect(this, &ExtendedWorkspaceStore::workspacesChanged, this,
            &ExtendedWorkspaceStore::mountedIdsChanged);
}

QList<ExtendedWorkspace> ExtendedWorkspaceStore::mountedWorkspaces() const {
    QList<ExtendedWorkspace> out;
    for (const auto& w : _workspaces) {
        if (_mountedIds.contains(w.id)) out.append(w);
    }
    return out;
}

QList<ExtendedWorkspace> ExtendedWorkspaceStore::autoMountWorkspaces() const {
    QList<ExtendedWorkspace> out;
    for (const auto& w : _workspaces) {
        if (w.autoMount && w.permissions.read && w.exists()) out.append(w);
    }
    return out;
}

QCoro::Task<> ExtendedWorkspaceStore::loadForMurn(QString dirName) {
    const auto self = shared_from_this();
    if (_loadedDirName == dirName) co_return;
    _loadedDirName = dirName;
    setMountedIds({});
    setWorkspaces({});
    try {
        QCoro::Task<QList<framework::Json>> read = _directory->readWorkspacesConfig(dirName);
        const QList<framework::Json> objects = co_await std::move(read);
        if (_loadedDirName != dirName) co_return;  // another Murn was loaded meanwhile
        QList<ExtendedWorkspace> loaded;
        for (const auto& object : objects) loaded.append(ExtendedWorkspace::fromJson(object));
        setWorkspaces(std::move(loaded));
        qCDebug(lcQuintarel).noquote()
            << QStringLiteral("ExtendedWorkspaceStore: loaded %1 workspaces for %2")
                   .arg(_workspaces.size())
                   .arg(dirName);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "ExtendedWorkspaceStore: failed to load workspaces: " +
                                                framework::errorText(std::current_exception());
    }
}

QCoro::Task<std::optional<QString>> ExtendedWorkspaceStore::addWorkspace(
    ExtendedWorkspace workspace) {
    const auto self = shared_from_this();
    if (!WorkspacePathValidator::isValidAlias(workspace.vfsAlias)) {
        qCWarning(lcQuintarel).noquote()
            << "ExtendedWorkspaceStore: invalid alias " + workspace.vfsAlias;
        co_return QStringLiteral("格式不正确（小写字母/数字/下划线，1-32字符）");
    }
    for (const auto& existing : _workspaces) {
        if (existing.vfsAlias == workspace.vfsAlias) {
            qCWarning(lcQuintarel).noquote()
                << "ExtendedWorkspaceStore: alias " + workspace.vfsAlias + " already in use";
            co_return QStringLiteral("别名已被使用");
        }
    }
    if (!QDir::isAbsolutePath(workspace.localPath)) {
        qCWarning(lcQuintarel).noquote()
            << "ExtendedWorkspaceStore: path is not absolute: " + workspace.localPath;
        co_return QStringLiteral("请输入绝对路径");
    }
    if (!WorkspacePathValidator::isSafe(workspace.localPath)) {
        qCWarning(lcQuintarel).noquote()
            << "ExtendedWorkspaceStore: unsafe path refused: " + workspace.localPath;
        co_return QStringLiteral("不允许挂载系统目录");
    }
    const QString canonical = QFileInfo(workspace.localPath).canonicalFilePath();
    workspace.localPath = canonical.isEmpty() ? QDir::cleanPath(workspace.localPath) : canonical;
    QList<ExtendedWorkspace> next = _workspaces;
    next.append(workspace);
    setWorkspaces(std::move(next));
    QCoro::Task<> save = _persist();
    co_await std::move(save);
    co_return std::nullopt;
}

QCoro::Task<> ExtendedWorkspaceStore::removeWorkspace(QString id) {
    const auto self = shared_from_this();
    QSet<QString> mounted = _mountedIds;
    mounted.remove(id);
    setMountedIds(std::move(mounted));
    QList<ExtendedWorkspace> next;
    for (const auto& w : _workspaces) {
        if (w.id != id) next.append(w);
    }
    setWorkspaces(std::move(next));
    QCoro::Task<> save = _persist();
    co_await std::move(save);
}

QCoro::Task<> ExtendedWorkspaceStore::updateWorkspace(ExtendedWorkspace workspace) {
    const auto self = shared_from_this();
    for (qsizetype i = 0; i < _workspaces.size(); ++i) {
        if (_workspaces[i].id != workspace.id) continue;
        if (!WorkspacePathValidator::isValidAlias(workspace.vfsAlias)) {
            qCWarning(lcQuintarel).noquote()
                << "ExtendedWorkspaceStore: invalid alias " + workspace.vfsAlias;
            co_return;
        }
        QList<ExtendedWorkspace> next = _workspaces;
        next[i] = workspace;
        setWorkspaces(std::move(next));
        QCoro::Task<> save = _persist();
        co_await std::move(save);
        co_return;
    }
}

void ExtendedWorkspaceStore::mountWorkspace(const QString& id) {
    for (const auto& w : _workspaces) {
        if (w.id == id && !w.permissions.read) {
            qCWarning(lcQuintarel).noquote()
                << "ExtendedWorkspaceStore: workspace " + id + " has no read right, not mounted";
            return;
        }
        if (w.id == id && !WorkspacePathValidator::isSafe(w.localPath)) {
            qCWarning(lcQuintarel).noquote()
                << "ExtendedWorkspaceStore: workspace " + id + " is a system folder, not mounted";
            return;
        }
    }
    QSet<QString> mounted = _mountedIds;
    mounted.insert(id);
    setMountedIds(std::move(mounted));
}

void ExtendedWorkspaceStore::unmountWorkspace(const QString& id) {
    QSet<QString> mounted = _mountedIds;
    mounted.remove(id);
    setMountedIds(std::move(mounted));
}

QCoro::Task<> ExtendedWorkspaceStore::_persist() {
    if (!_loadedDirName) co_return;
    QList<framework::Json> objects;
    for (const auto& w : _workspaces) objects.append(w.toJson());
    try {
        QCoro::Task<> write = _directory->writeWorkspacesConfig(*_loadedDirName, objects);
        co_await std::move(write);
    } catch (...) {
        qCWarning(lcQuintarel).noquote() << "ExtendedWorkspaceStore: persist failed: " +
                                                framework::errorText(std::current_exception());
    }
}

QString ExtendedWorkspaceStore::buildWorkspaceContext() const {
    const QList<ExtendedWorkspace> mounted = mountedWorkspaces();
    if (mounted.isEmpty()) return {};
    QStringList lines = {QStringLiteral("## 🗂 当前挂载的扩展工作区"), QString(),
                         QStringLiteral("以下目录已通过 VFS 挂载，可直接使用文件工具访问："),
                         QString()};
    for (const auto& w : mounted) {
        lines.append(
            QStringLiteral("- `ext_%1://` → %2（%3）")
                .arg(w.vfsAlias, w.name,
                     w.permissions.write ? QStringLiteral("读写") : QStringLiteral("只读")));
        if (w.description) lines.append(QStringLiteral("  📋 ") + *w.description);
        lines.append(QStringLiteral("  📂 ") + w.localPath);
    }
    lines.append(QString());
    lines.append(QStringLiteral("访问示例："));
    lines.append(QStringLiteral("- 读文件：`read_file(\"ext_kb://guidelines/guide.pdf\")`"));
    lines.append(QStringLiteral("- 列目录：`list_directory(\"ext_project://data/\")`"));
    return lines.join(u'\n') + u'\n';
}

QString ExtendedWorkspaceStore::toString() const {
    QStringList ids(_mountedIds.begin(), _mountedIds.end());
    ids.sort();
    return QStringLiteral("workspaces: ") + workspacesText(_workspaces) +
           QStringLiteral("\nmountedIds: {") + ids.join(QStringLiteral(", ")) +
           QStringLiteral("}\nmountedWorkspaces: ") + workspacesText(mountedWorkspaces()) +
           QStringLiteral("\nautoMountWorkspaces: ") + workspacesText(autoMountWorkspaces());
}

void ExtendedWorkspaceStore::setWorkspaces(QList<ExtendedWorkspace> workspaces) {
    if (workspaces == _workspaces) return;
    _workspaces = std::move(workspaces);
    Q_EMIT workspacesChanged();
}

void ExtendedWorkspaceStore::setMountedIds(QSet<QString> ids) {
    if (ids == _mountedIds) return;
    _mountedIds = std::move(ids);
    Q_EMIT mountedIdsChanged();
}

}  // namespace quintarel
