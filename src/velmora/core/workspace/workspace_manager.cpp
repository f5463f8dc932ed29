#include "velmora/core/workspace/workspace_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/path/path_normalizer.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/utils/json_date_time.h"
#include "velmora/core/workspace/workspace_exception.h"
#include "velmora/data/storage/database_helper.h"
#include "velmora/records/local_date_time.h"

Q_LOGGING_CATEGORY(lcWorkspaceManager, "velmora.workspace")

namespace velmora {

using framework::Json;

namespace {

WorkspaceSubdir subdir(const char* name, const char* displayName, const char* description,
                       bool autoCleanup, std::optional<std::chrono::seconds> maxAge,
                       const char* iconName) {
    return {QString::fromUtf8(name),
            QString::fromUtf8(displayName),
            QString::fromUtf8(description),
            false,
            autoCleanup,
            maxAge,
            std::nullopt,
            QString::fromUtf8(iconName)};
}

std::vector<std::pair<QString, WorkspaceSubdir>> supervisorSubdirectories() {
    std::vector<std::pair<QString, WorkspaceSubdir>> out;
    for (WorkspaceSubdir s : {
             subdir("projects", "项目", "与具体客户无关的研究/项目工作", false, {}, "work"),
             subdir("templates", "模板库", "报告/文档/对话模板（AI 只读引用）", false, {},
                    "description"),
             subdir("exports", "导出", "跨客户汇总报告导出", false, {}, "file_download"),
             subdir("scratch", "草稿", "临时工作草稿", false, {}, "edit_note"),
         }) {
        out.emplace_back(s.name, s);
    }
    return out;
}

std::vector<std::pair<QString, WorkspaceSubdir>> userSubdirectories() {
    std::vector<std::pair<QString, WorkspaceSubdir>> out;
    for (WorkspaceSubdir s : {
             subdir("artifacts", "AI产出物", "AI 生成的文件", false, {}, "auto_awesome"),
             subdir("cache", "临时缓存", "处理过程中的临时数据", true, std::chrono::seconds(86400),
                    "cached"),
         }) {
        out.emplace_back(s.name, s);
    }
    return out;
}

void makeWorkspaceFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return;
    if (!QDir().mkpath(path)) {
        throw framework::IoError(QStringLiteral("Cannot create directory %1").arg(path));
    }
    qCInfo(lcWorkspaceManager).noquote() << "Created directory: " + path;
}

// `base` with every entry of `extra` put after it (an entry of the same key replaces it).
Json mergedMetadata(Json base, const Json& extra) {
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) base[it.key()] = it.value();
    }
    return base;
}

}  // namespace

WorkspaceManager& WorkspaceManager::instance() {
    static WorkspaceManager manager;
    return manager;
}

qsizetype WorkspaceManager::indexOf(const QString& workspaceId) const {
    for (qsizetype i = 0; i < _workspaces.size(); ++i) {
        if (_workspaces.at(i).id == workspaceId) return i;
    }
    return -1;
}

std::optional<Workspace> WorkspaceManager::getWorkspace(const QString& workspaceId) const {
    const qsizetype i = indexOf(workspaceId);
    if (i < 0) return std::nullopt;
    return _workspaces.at(i);
}

void WorkspaceManager::announce(const std::optional<Workspace>& workspace) {
    if (!_disposed) Q_EMIT currentWorkspaceChanged(workspace);
}

QCoro::Task<> WorkspaceManager::initialize() {
    if (_initialized) {
        qCInfo(lcWorkspaceManager) << "WorkspaceManager already initialized";
        co_return;
    }
    qCInfo(lcWorkspaceManager) << "Initializing WorkspaceManager...";
    co_await loadRegistry();
    _initialized = true;
    qCInfo(lcWorkspaceManager).noquote()
        << QStringLiteral("WorkspaceManager initialized (accountId: %1, workspaces: %2)")
               .arg(_currentAccount.value_or(QStringLiteral("null")))
               .arg(_workspaces.size());
}

QCoro::Task<> WorkspaceManager::loadRegistry() {
    qCInfo(lcWorkspaceManager) << "Loading workspace registry...";
    if (!_currentAccount) {
        qCInfo(lcWorkspaceManager) << "Loaded 0 workspaces from registry";
        co_return;
    }
    const std::optional<QString> account = _currentAccount;
    const QList<Json> rows = co_await DatabaseHelper::instance().queryWorkspaceRegistry(account);
    for (const Json& row : rows) {
        try {
            Workspace workspace = Workspace::fromJson(row);
            const qsizetype i = indexOf(workspace.id);
            if (i >= 0) {
                _workspaces[i] = std::move(workspace);
            } else {
                _workspaces.append(std::move(workspace));
            }
        } catch (const std::exception& e) {
            qCWarning(lcWorkspaceManager).noquote()
                << "Failed to deserialize workspace from registry: " + QString::fromUtf8(e.what());
        }
    }
    qCInfo(lcWorkspaceManager).noquote()
        << QStringLiteral("Loaded %1 workspaces from registry").arg(_workspaces.size());
}

QCoro::Task<> WorkspaceManager::saveRegistry() {
    qCInfo(lcWorkspaceManager) << "Saving workspace registry...";
    const QList<Workspace> snapshot = _workspaces;
    const std::optional<QString> account = _currentAccount;
    try {
        for (const Workspace& workspace : snapshot) {
            Json data = workspace.toJson();
            co_await DatabaseHelper::instance().upsertWorkspaceRegistry(std::move(data), account);
        }
    } catch (...) {
        qCCritical(lcWorkspaceManager) << "Failed to save workspace registry";
        throw;
    }
}

QCoro::Task<> WorkspaceManager::setCurrentAccount(std::optional<QString> accountId) {
    if (accountId == _currentAccount) co_return;
    qCInfo(lcWorkspaceManager).noquote()
        << "Switching account context: " + _currentAccount.value_or(QStringLiteral("null")) +
               " → " + accountId.value_or(QStringLiteral("null"));
    _currentAccount = accountId;
    _workspaces.clear();
    _currentWorkspace.reset();
    co_await loadRegistry();
    announce(std::nullopt);
}

void WorkspaceManager::registerWithPathResolver(const Workspace& workspace) {
    if (_currentWorkspace && _currentWorkspace->id == workspace.id) {
        PathResolver::instance().setWorkspaceRoot(workspace.physicalPath);
    }
    if (workspace.isExternal) {
        PathResolver::instance().registerExternalDirectory(
            {workspace.id, workspace.name, workspace.physicalPath, workspace.createdAt, true});
    }
}

QCoro::Task<Workspace> WorkspaceManager::addAndSave(Workspace workspace) {
    const QList<Workspace> before = _workspaces;
    const qsizetype i = indexOf(workspace.id);
    if (i >= 0) {
        _workspaces[i] = workspace;
    } else {
        _workspaces.append(workspace);
    }
    std::exception_ptr failure;
    try {
        co_await saveRegistry();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        _workspaces = before;
        std::rethrow_exception(failure);
    }
    registerWithPathResolver(workspace);
    co_return workspace;
}

QCoro::Task<Workspace> WorkspaceManager::createSupervisorWorkspace(
    QString accountId, std::optional<QString> displayName, Json additionalMetadata) {
    if (!_initialized) co_await initialize();
    const QString id = QStringLiteral("supervisor_") + accountId;
    if (auto existing = getWorkspace(id)) {
        qCInfo(lcWorkspaceManager).noquote() << "Supervisor workspace already registered: " + id;
        co_return *existing;
    }
    // No await lies between the check above and the insert in addAndSave, so overlapping
    // creates of one account cannot both build the workspace.
    Workspace built = buildSupervisorWorkspace(accountId, displayName, additionalMetadata);
    Workspace saved = co_await addAndSave(std::move(built));
    qCInfo(lcWorkspaceManager).noquote()
        << "✅ Supervisor workspace created: " + id + " → " + saved.physicalPath;
    co_return saved;
}

Workspace WorkspaceManager::buildSupervisorWorkspace(const QString& accountId,
                                                     const std::optional<QString>& displayName,
                                                     const Json& additionalMetadata) {
    const QString id = QStringLiteral("supervisor_") + accountId;
    qCInfo(lcWorkspaceManager).noquote() << "Creating supervisor workspace: " + id;
    auto& paths = UnifiedPathService::instance();
    paths.initializeAccountDirectories(accountId);
    const QString physicalPath = paths.getAccountWorkspaceDir(accountId);
    for (SupervisorZone zone : {SupervisorZone::projects, SupervisorZone::templates,
                                SupervisorZone::exports, SupervisorZone::scratch}) {
        const QString folder =
            PathNormalizer::instance().join(physicalPath, supervisorZoneName(zone));
        if (!QFileInfo(folder).isDir()) {
            makeWorkspaceFolder(folder);
            qCInfo(lcWorkspaceManager).noquote()
                << "Created supervisor zone: " + supervisorZoneName(zone);
        }
    }
    const QDateTime now = framework::Clock::now();
    Workspace workspace;
    workspace.id = id;
    workspace.name = displayName.value_or(QStringLiteral("我的工作区"));
    workspace.type = WorkspaceType::supervisorProject;
    workspace.physicalPath = physicalPath;
    workspace.createdAt = now;
    workspace.modifiedAt = now;
    workspace.metadata = mergedMetadata(
        Json{{"accountId", accountId}, {"createdAt", toIsoLocal(now)}}, additionalMetadata);
    workspace.subdirectories = supervisorSubdirectories();
    return workspace;
}

QCoro::Task<Workspace> WorkspaceManager::createUserWorkspace(Json metadata, QString path,
                                                             QString name) {
    if (!_initialized) co_await initialize();
    Workspace built = buildUserWorkspace(metadata, path, name);
    const QString id = built.id;
    Workspace saved = co_await addAndSave(std::move(built));
    qCInfo(lcWorkspaceManager).noquote() << "✅ User workspace created: " + id;
    co_return saved;
}

Workspace WorkspaceManager::buildUserWorkspace(const Json& metadata, const QString& path,
                                               const QString& name) const {
    if (containsControlCharacter(path)) {
        throw WorkspaceException(QStringLiteral("Directory path contains control characters"));
    }
    const QString normalized = PathNormalizer::instance().normalize(path);
    const QString physicalPath = resolveLinks(normalized).value_or(normalized);
    if (!QFileInfo(physicalPath).isDir()) {
        throw WorkspaceException(QStringLiteral("Directory does not exist: ") + physicalPath);
    }
    // Ids are taken from the clock; two creates within one millisecond get the next free one.
    qint64 stamp = framework::Clock::nowMs();
    while (indexOf(QStringLiteral("user_") + QString::number(stamp)) >= 0) ++stamp;
    const QString id = QStringLiteral("user_") + QString::number(stamp);
    qCInfo(lcWorkspaceManager).noquote()
        << "Creating user workspace: " + id + " at " + physicalPath;
    makeWorkspaceFolder(physicalPath);
    for (const auto& [subdirName, subdir] : userSubdirectories()) {
        makeWorkspaceFolder(PathNormalizer::instance().join(physicalPath, subdirName));
        qCDebug(lcWorkspaceManager).noquote() << "Created subdirectory: " + subdirName;
    }
    const QDateTime now = framework::Clock::now();
    Workspace workspace;
    workspace.id = id;
    workspace.name = name;
    workspace.type = WorkspaceType::userDefined;
    workspace.physicalPath = physicalPath;
    workspace.isExternal = true;
    workspace.createdAt = now;
    workspace.modifiedAt = now;
    workspace.metadata =
        mergedMetadata(Json{{"sourcePath", path}, {"createdAt", toIsoLocal(now)}}, metadata);
    workspace.subdirectories = userSubdirectories();
    workspace.quota = {2147483648, 50000, 209715200, 90};
    return workspace;
}

QCoro::Task<> WorkspaceManager::switchWorkspace(QString workspaceId) {
    const std::optional<Workspace> workspace = getWorkspace(workspaceId);
    if (!workspace) throw WorkspaceException(QStringLiteral("Workspace not found"), workspaceId);
    qCInfo(lcWorkspaceManager).noquote() << "Switching to workspace: " + workspaceId;
    _currentWorkspace = workspace;
    PathResolver::instance().setWorkspaceRoot(workspace->physicalPath);
    PathResolver::instance().setCurrentDirectory(workspace->physicalPath);
    announce(workspace);
    qCInfo(lcWorkspaceManager).noquote() << "✅ Switched to workspace: " + workspaceId;
    co_return;
}

void WorkspaceManager::dispose() { _disposed = true; }

void WorkspaceManager::resetForTesting() {
    _initialized = false;
    _disposed = false;
    _currentAccount.reset();
    _workspaces.clear();
    _currentWorkspace.reset();
}

}  // namespace velmora
