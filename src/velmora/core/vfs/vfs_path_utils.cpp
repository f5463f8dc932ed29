#include "velmora/core/vfs/vfs_path_utils.h"

namespace velmora {

namespace {

// The id up to the first "/" and the text after it.
QPair<QString, QString> splitId(const QString& rest) {
    const qsizetype slash = rest.indexOf(u'/');
    if (slash < 0) return {rest, QString()};
    return {rest.left(slash), rest.mid(slash + 1)};
}

}  // namespace

bool VFSPathUtils::isVirtualPath(const QString& path) {
    return path.startsWith(kWorkspace) || path.startsWith(kExternal) || path.startsWith(kTemp) ||
           path.startsWith(kSkill);
}

std::optional<QMap<QString, QString>> VFSPathUtils::parseVirtualPath(const QString& path) {
    const auto entry = [](const QString& scheme, const QString& id, const QString& rest) {
        return QMap<QString, QString>{{QStringLiteral("scheme"), scheme},
                                      {QStringLiteral("id"), id},
                                      {QStringLiteral("path"), rest}};
    };
    if (path.startsWith(kWorkspace)) {
        return entry(QStringLiteral("workspace"), {}, path.mid(kWorkspace.size()));
    }
    if (path.startsWith(kTemp)) return entry(QStringLiteral("temp"), {}, path.mid(kTemp.size()));
    if (path.startsWith(kExternal)) {
        const auto [id, rest] = splitId(path.mid(kExternal.size()));
        return entry(QStringLiteral("external"), id, rest);
    }
    if (path.startsWith(kSkill)) {
        const auto [id, rest] = splitId(path.mid(kSkill.size()));
        return entry(QStringLiteral("skill"), id, rest);
    }
    return std::nullopt;
}

QString VFSPathUtils::getRelativePath(const QString& path) {
    const auto parsed = parseVirtualPath(path);
    return parsed ? parsed->value(QStringLiteral("path")) : QString();
}

QString VFSPathUtils::workspacePath(const QString& relative) {
    return kWorkspace + (relative.startsWith(u'/') ? relative.mid(1) : relative);
}

}  // namespace velmora
