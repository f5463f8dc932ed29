#pragma once

#include <QDir>
#include <QString>

namespace quintarel {

// The client (patient) workspace the chat works in, as the browser shows it. Its four folders
// are joined to the root with the platform's separator rules (QDir::filePath).
struct MurnClientWorkspaceContext {
    QString localPath;
    QString name;
    QString vfsAlias;

    QString inboxPath() const { return QDir(localPath).filePath(QStringLiteral("inbox")); }
    QString workspacePath() const { return QDir(localPath).filePath(QStringLiteral("workspace")); }
    QString artifactsPath() const { return QDir(localPath).filePath(QStringLiteral("artifacts")); }
    QString exportsPath() const { return QDir(localPath).filePath(QStringLiteral("exports")); }

    bool operator==(const MurnClientWorkspaceContext&) const = default;
};

}  // namespace quintarel
