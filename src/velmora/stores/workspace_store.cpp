#include "velmora/stores/workspace_store.h"

#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

#include "framework/core/clock.h"
#include "framework/core/errors.h"
#include "framework/core/json/json.h"
#include "framework/platform/owner_bound.h"
#include "velmora/core/path/path_resolver.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/stores/workspace_scan.h"

Q_LOGGING_CATEGORY(lcWorkspaceStore, "velmora.workspace")

namespace velmora {

namespace {

// "~/…" or "~\…" with the tilde replaced by the home directory (empty when there is none).
QString expandHome(const QString& path) {
    if (path.startsWith(QLatin1String("~/")) || path.startsWith(QLatin1String("~\\"))) {
        return UnifiedPathService::instance().homeDirectory().value_or(QString()) + path.mid(1);
    }
    return path;
}

const WorkspaceDirectory* findNode(const WorkspaceDirectory& node, const QString& path) {
    if (node.path == path) return &node;
    for (const WorkspaceDirectory& sub : node.subdirectories) {
        if (const WorkspaceDirectory* found = findNode(sub, path)) return found;
    }
    return nullptr;
}

QString optionalText(const std::optional<QString>& value) { return value.value_or("null"); }

}  // namespace

WorkspaceStore::WorkspaceStore(QObject* parent) : QObject(parent) {
    connect(this, &WorkspaceStore::currentDirectoryChanged, this,
            &WorkspaceStore::currentViewChanged);
    connect(this, &WorkspaceStore::directoryTreeChanged, this, &WorkspaceStore::currentViewChanged);
    connect(this, &WorkspaceStore::directoryTreeChanged, this, &WorkspaceStore::statisticsChanged);
    connect(this, &WorkspaceStore::outputFilesChanged, this, &WorkspaceStore::statisticsChanged);
}

WorkspaceStore::~WorkspaceStore() = default;

QList<WorkspaceFile> WorkspaceStore::filesInCurrentDirectory() const {
    if (!_currentDirectory || !_directoryTree) return {};
    const WorkspaceDirectory* node = findNode(*_directoryTree, *_currentDirectory);
    return node ? node->files : QList<WorkspaceFile>();
}

QList<WorkspaceDirectory> WorkspaceStore::subdirectoriesInCurrentDirectory() const {
    if (!_currentDirectory || !_directoryTree) return {};
    const WorkspaceDirectory* node = findNode(*_directoryTree, *_currentDirectory);
    return node ? node->subdirectories : QList<WorkspaceDirectory>();
}

qint64 WorkspaceStore::totalOutputFileSize() const {
    qint64 total = 0;
    for (const WorkspaceFile& file : _outputFiles) total += file.size.value_or(0);
    return total;
}

QString WorkspaceStore::totalOutputFileSizeDisplay() const {
    return formatByteSize(totalOutputFileSize());
}

WorkspaceStatistics WorkspaceStore::statistics() const {
    qint64 aiGenerated = 0;
    for (const WorkspaceFile& file : _outputFiles) aiGenerated += file.isAIGenerated ? 1 : 0;
    return {_outputFiles.size(), _directoryTree ? _directoryTree->totalFileCount() : 0,
            totalOutputFileSize(), aiGenerated};
}

void WorkspaceStore::beginRunning() {
    if (_running++ == 0) Q_EMIT isLoadingChanged();
}

void WorkspaceStore::endRunning() {
    if (--_running == 0) Q_EMIT isLoadingChanged();
}

void WorkspaceStore::setErrorMessage(const std::optional<QString>& message) {
    if (_errorMessage == message) return;
    _errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void WorkspaceStore::setDirectoryTree(std::optional<WorkspaceDirectory> tree) {
    _directoryTree = std::move(tree);
    Q_EMIT directoryTreeChanged();
}

QCoro::Task<> WorkspaceStore::setRootDirectory(QString path) {
    beginRunning();
    setErrorMessage(std::nullopt);
    const QString expanded = expandHome(path);
    _rootDirectory = expanded;
    Q_EMIT rootDirectoryChanged();
    PathResolver::instance().setWorkspaceRoot(expanded);
    PathResolver::instance().setCurrentDirectory(expanded);
    qCInfo(lcWorkspaceStore).noquote() << "PathResolver updated with workspace: " + expanded;
    std::exception_ptr failure;
    bool alive = true;
    try {
        alive = co_await runScan(expanded);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    if (failure)
        setErrorMessage(QStringLiteral("设置根目录失败: ") + framework::errorText(failure));
    endRunning();
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> WorkspaceStore::setCurrentDirectory(QString path) {
    const QString expanded = expandHome(path);
    _currentDirectory = expanded;
    Q_EMIT currentDirectoryChanged();
    PathResolver::instance().setCurrentDirectory(expanded);
    co_return;
}

QCoro::Task<> WorkspaceStore::scanDirectory(QString path) { co_await runScan(path); }

QCoro::Task<bool> WorkspaceStore::runScan(QString path) {
    beginRunning();
    const quint64 scan = ++_latestScan;
    const QString expanded = expandHome(path);
    qCDebug(lcWorkspaceStore).noquote()
        << "🔍 Scanning directory: " + expanded + " (original: " + path + ")";
    auto* watcher = new QFutureWatcher<WorkspaceScanResult>(this);
    // Armed before the work starts, so a scan that ends at once is still seen.
    auto finished = framework::signalOrGone(watcher, &QFutureWatcherBase::finished);
    watcher->setFuture(QtConcurrent::run(
        [expanded, ignored = ignoredDirectoryNames, scanTime = framework::Clock::now()] {
            return scanWorkspaceFolder(expanded, ignored, scanTime);
        }));
    if (!co_await std::move(finished)) co_return false;  // the store is gone
    watcher->deleteLater();
    WorkspaceScanResult result;
    std::optional<QString> failure;
    try {
        result = watcher->result();  // rethrows what the worker threw
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        qCCritical(lcWorkspaceStore).noquote()
            << "❌ Failed to scan directory: " + path + " (" + *failure + ")";
    }
    if (scan == _latestScan) {
        if (failure) {
            setErrorMessage(QStringLiteral("扫描目录失败: ") + *failure);
        } else if (result.tree) {
            setDirectoryTree(result.tree);
            setErrorMessage(std::nullopt);
            qCInfo(lcWorkspaceStore).noquote() << "✅ Directory scanned: " + path;
            qCInfo(lcWorkspaceStore).noquote()
                << QStringLiteral("   Found %1 files").arg(result.tree->totalFileCount());
        } else {
            setErrorMessage(QStringLiteral("目录不存在: ") + path);
            setDirectoryTree(std::nullopt);
        }
    }
    endRunning();
    co_return true;
}

QCoro::Task<> WorkspaceStore::refresh() {
    if (!_currentDirectory) co_return;
    const QString current = *_currentDirectory;
    co_await runScan(current);
}

QString WorkspaceStore::toString() const {
    QStringList files;
    for (const WorkspaceFile& file : filesInCurrentDirectory()) files << file.name;
    QStringList subdirectories;
    for (const WorkspaceDirectory& dir : subdirectoriesInCurrentDirectory()) {
        subdirectories << dir.name;
    }
    return QStringList{
        QStringLiteral("rootDirectory: ") + optionalText(_rootDirectory),
        QStringLiteral("currentDirectory: ") + optionalText(_currentDirectory),
        QStringLiteral("outputFiles: %1").arg(_outputFiles.size()),
        QStringLiteral("directoryTree: ") +
            (_directoryTree ? _directoryTree->path : QStringLiteral("null")),
        QStringLiteral("isLoading: ") + (isLoading() ? "true" : "false"),
        QStringLiteral("errorMessage: ") + optionalText(_errorMessage),
        QStringLiteral("selectedFile: null"),
        QStringLiteral("selectedDirectory: null"),
        QStringLiteral("filesInCurrentDirectory: [") + files.join(", ") + "]",
        QStringLiteral("subdirectoriesInCurrentDirectory: [") + subdirectories.join(", ") + "]",
        QStringLiteral("totalOutputFileSize: %1").arg(totalOutputFileSize()),
        QStringLiteral("totalOutputFileSizeDisplay: ") + totalOutputFileSizeDisplay(),
        QStringLiteral("statistics: ") + statistics().toString(),
    }
        .join(u'\n');
}

}  // namespace velmora
