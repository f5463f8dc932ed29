#include "velmora/stores/workspace_scan.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include "velmora/core/path/path_confinement.h"

Q_LOGGING_CATEGORY(lcWorkspaceScan, "velmora.workspace")

namespace velmora {

namespace {

class FolderScanner {
public:
    FolderScanner(const QSet<QString>& ignored, const QDateTime& scanTime, QString realRoot)
        : _ignored(ignored), _scanTime(scanTime), _realRoot(std::move(realRoot)) {}

    WorkspaceDirectory scan(const QString& path, const QString& realPath) {
        WorkspaceDirectory node;
        node.id = path;
        node.name = QFileInfo(path).fileName();
        node.path = path;
        node.isSystem = true;
        node.modifiedAt = _scanTime;
        QDir dir(path);
        if (!dir.isReadable()) {
            qCWarning(lcWorkspaceScan).noquote()
                << "Skipped unreadable directory: " + path + " (permission denied)";
            node.createdAt = _scanTime;
            return node;
        }
        _scanning.insert(realPath);
        const QFileInfoList entries = dir.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries) addEntry(node, entry, realPath);
        _scanning.remove(realPath);
        node.createdAt = QFileInfo(path).lastModified();
        return node;
    }

private:
    void addEntry(WorkspaceDirectory& node, const QFileInfo& entry, const QString& realParent) {
        const QString entryPath = entry.filePath();
        QString realPath = realParent + u'/' + entry.fileName();
        if (entry.isSymLink()) {
            const std::optional<QString> target = resolveLinks(entryPath);
            if (!target || !QFileInfo::exists(*target)) return;  // a link whose target is gone
            if (!isPathInside(*target, _realRoot)) {
                qCDebug(lcWorkspaceScan).noquote()
                    << "Skipped link leading outside the scanned folder: " + entryPath;
                return;
            }
            if (_scanning.contains(*target)) {
                qCDebug(lcWorkspaceScan).noquote()
                    << "Skipped link to a folder being scanned: " + entryPath;
                return;
            }
            realPath = *target;
        }
        if (entry.isFile()) {
            WorkspaceFile file;
            file.id = entryPath;
            file.name = entry.fileName();
            file.path = entryPath;
            file.size = entry.size();
            file.modifiedAt = entry.lastModified();
            node.files.append(std::move(file));
        } else if (entry.isDir()) {
            if (_ignored.contains(entry.fileName())) {
                qCDebug(lcWorkspaceScan).noquote() << "Ignored directory during scan: " + entryPath;
                return;
            }
            node.subdirectories.append(scan(entryPath, realPath));
        }
    }

    const QSet<QString>& _ignored;
    const QDateTime _scanTime;
    const QString _realRoot;
    QSet<QString> _scanning;
};

}  // namespace

WorkspaceScanResult scanWorkspaceFolder(const QString& path, const QSet<QString>& ignored,
                                        const QDateTime& scanTime) {
    if (!QFileInfo(path).isDir()) return {};
    const QString realRoot = resolveLinks(path).value_or(QFileInfo(path).absoluteFilePath());
    FolderScanner scanner(ignored, scanTime, realRoot);
    return {scanner.scan(path, realRoot)};
}

}  // namespace velmora
