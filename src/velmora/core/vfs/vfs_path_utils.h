#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace velmora {

// Text helpers for the four fixed virtual path schemes.
struct VFSPathUtils {
    static inline const QString kWorkspace = QStringLiteral("workspace://");
    static inline const QString kExternal = QStringLiteral("external://");
    static inline const QString kTemp = QStringLiteral("temp://");
    static inline const QString kSkill = QStringLiteral("skill://");

    // Begins with "workspace://", "external://", "temp://" or "skill://" (case-sensitive).
    static bool isVirtualPath(const QString& path);
    // {"scheme", "id", "path"}; nullopt for any other text.
    static std::optional<QMap<QString, QString>> parseVirtualPath(const QString& path);
    // The "path" entry of parseVirtualPath, or the empty text.
    static QString getRelativePath(const QString& path);
    // "workspace://" + the relative path without one leading "/".
    static QString workspacePath(const QString& relative);
};

}  // namespace velmora
