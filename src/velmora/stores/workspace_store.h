#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

#include "velmora/core/task/models/workspace_directory.h"
#include "velmora/core/task/models/workspace_file.h"
#include "velmora/core/task/models/workspace_statistics.h"
#include "velmora/core/tool/current_workspace.h"

namespace velmora {

// The observable file view of an agent workspace: its root and current directory, the tree of
// the folder scanned last, the files and folders of the current directory, a loading flag and
// an error text. It keeps the path resolver's workspace root and current directory in step.
//
// A scan runs on a worker thread and builds the tree there; the store applies it on its own
// thread. Only the latest scan sets the tree, and isLoading stays true until the last running
// action ends. A scan follows a link only when its target lies inside the scanned folder and is
// not a folder being scanned already (so cycles end); other links are left out. Folders named
// "scenario_runs" or "panorama" are left out. A store destroyed while a scan runs drops its
// result. UI thread only.
class WorkspaceStore : public QObject, public CurrentWorkspace {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> rootDirectory READ rootDirectory NOTIFY rootDirectoryChanged)
    Q_PROPERTY(std::optional<QString> currentDirectory READ currentDirectory NOTIFY
                   currentDirectoryChanged)
    Q_PROPERTY(QList<velmora::WorkspaceFile> outputFiles READ outputFiles NOTIFY outputFilesChanged)
    Q_PROPERTY(std::optional<velmora::WorkspaceDirectory> directoryTree READ directoryTree NOTIFY
                   directoryTreeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(std::optional<velmora::WorkspaceFile> selectedFile READ selectedFile CONSTANT)
    Q_PROPERTY(std::optional<velmora::WorkspaceDirectory> selectedDirectory READ selectedDirectory
                   CONSTANT)
    Q_PROPERTY(QList<velmora::WorkspaceFile> filesInCurrentDirectory READ filesInCurrentDirectory
                   NOTIFY currentViewChanged)
    Q_PROPERTY(QList<velmora::WorkspaceDirectory> subdirectoriesInCurrentDirectory READ
                   subdirectoriesInCurrentDirectory NOTIFY currentViewChanged)
    Q_PROPERTY(qint64 totalOutputFileSize READ totalOutputFileSize NOTIFY outputFilesChanged)
    Q_PROPERTY(QString totalOutputFileSizeDisplay READ totalOutputFileSizeDisplay NOTIFY
                   outputFilesChanged)
    Q_PROPERTY(velmora::WorkspaceStatistics statistics READ statistics NOTIFY statisticsChanged)

public:
    explicit WorkspaceStore(QObject* parent = nullptr);
    ~WorkspaceStore() override;

    // Directories with these base names are left out of scans.
    QSet<QString> ignoredDirectoryNames = {QStringLiteral("scenario_runs"),
                                           QStringLiteral("panorama")};

    const std::optional<QString>& rootDirectory() const { return _rootDirectory; }
    const std::optional<QString>& currentDirectory() const override { return _currentDirectory; }
    const QList<WorkspaceFile>& outputFiles() const { return _outputFiles; }
    const std::optional<WorkspaceDirectory>& directoryTree() const { return _directoryTree; }
    bool isLoading() const { return _running > 0; }
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    std::optional<WorkspaceFile> selectedFile() const { return std::nullopt; }
    std::optional<WorkspaceDirectory> selectedDirectory() const { return std::nullopt; }

    // The files (folders) of the tree's node whose path is the current directory exactly;
    // empty without either or when no node matches.
    QList<WorkspaceFile> filesInCurrentDirectory() const;
    QList<WorkspaceDirectory> subdirectoriesInCurrentDirectory() const;
    qint64 totalOutputFileSize() const;
    QString totalOutputFileSizeDisplay() const;
    WorkspaceStatistics statistics() const;

    // Sets the root ("~/" expanded), points the path resolver's root and current directory at
    // it, then scans it.
    QCoro::Task<> setRootDirectory(QString path);
    // Sets the current directory and the resolver's; no scan.
    QCoro::Task<> setCurrentDirectory(QString path);
    // Rebuilds directoryTree from the folder. A missing folder clears the tree ("目录不存在: "
    // and the path as given); a failure keeps it ("扫描目录失败: " and the error).
    QCoro::Task<> scanDirectory(QString path);
    // Scans the current directory; nothing without one.
    QCoro::Task<> refresh() override;

    // The observables, then the computed values, one "name: value" per line.
    QString toString() const;

Q_SIGNALS:
    void rootDirectoryChanged();
    void currentDirectoryChanged();
    void outputFilesChanged();
    void directoryTreeChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void currentViewChanged();
    void statisticsChanged();

private:
    // False when the store was destroyed during the scan; it is not touched then.
    QCoro::Task<bool> runScan(QString path);
    void beginRunning();
    void endRunning();
    void setErrorMessage(const std::optional<QString>& message);
    void setDirectoryTree(std::optional<WorkspaceDirectory> tree);

    std::optional<QString> _rootDirectory;
    std::optional<QString> _currentDirectory;
    QList<WorkspaceFile> _outputFiles;
    std::optional<WorkspaceDirectory> _directoryTree;
    int _running = 0;
    quint64 _latestScan = 0;
    std::optional<QString> _errorMessage;
};

}  // namespace velmora
