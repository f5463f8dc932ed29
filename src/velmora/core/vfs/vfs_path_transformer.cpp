#include "velmora/core/vfs/vfs_path_transformer.h"

#include <QRegularExpression>

#include "velmora/core/vfs/vfs_context.h"

namespace velmora {

bool VFSPathTransformer::containsPhysicalPaths(const QString& text) const {
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("/Users/[^/]+/")),
        QRegularExpression(QStringLiteral("/home/[^/]+/")),
        QRegularExpression(QStringLiteral("C:\\\\Users\\\\")),
        QRegularExpression(QStringLiteral("D:\\\\")),
    };
    for (const QRegularExpression& pattern : patterns) {
        if (pattern.match(text).hasMatch()) return true;
    }
    return false;
}

QString VFSPathTransformer::physicalToVirtual(const QString& text) const {
    QString out = text;
    if (!_context.workspaceRoot().isEmpty()) {
        out.replace(_context.workspaceRoot(), QStringLiteral("workspace://"));
    }
    for (const ExternalDirectory& dir : _context.getExternalDirs()) {
        if (dir.physicalPath.isEmpty()) continue;
        out.replace(dir.physicalPath, QStringLiteral("external://") + dir.id + u'/');
    }
    return out;
}

QString VFSPathTransformer::sanitize(const QString& text) const {
    return containsPhysicalPaths(text) ? physicalToVirtual(text) : text;
}

}  // namespace velmora
