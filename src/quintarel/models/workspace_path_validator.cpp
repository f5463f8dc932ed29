#include "quintarel/models/workspace_path_validator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "velmora/core/path/path_confinement.h"

namespace quintarel {

namespace {

bool isUnderAnyOf(const QString& path, const QStringList& roots) {
    for (const QString& root : roots) {
        if (velmora::isPathInside(path, root, Qt::CaseSensitive)) return true;
    }
    return false;
}

}  // namespace

bool WorkspacePathValidator::isValidAlias(const QString& alias) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9_]{1,32}$"));
    return pattern.match(alias).hasMatch();
}

bool WorkspacePathValidator::isSafe(const QString& path) {
    if (path.isEmpty() || velmora::containsControlCharacter(path)) return false;
    static const QStringList windowsRoots = {QStringLiteral("C:\\Windows"),
                                             QStringLiteral("C:\\Program Files")};
    if (isUnderAnyOf(path, windowsRoots)) return false;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString resolved = velmora::resolveLinks(clean).value_or(clean);
    static const QStringList systemRoots = {QStringLiteral("/System"), QStringLiteral("/usr"),
                                            QStringLiteral("/bin"),    QStringLiteral("/etc"),
                                            QStringLiteral("/var"),    QStringLiteral("/proc"),
                                            QStringLiteral("/sys"),    QStringLiteral("/dev"),
                                            QStringLiteral("/boot"),   QStringLiteral("/root")};
    for (const QString& candidate : {clean, resolved}) {
        if (candidate == u'/' || isUnderAnyOf(candidate, systemRoots)) return false;
        const QString home = QDir::homePath();
        if (home != u'/' && velmora::isPathInside(candidate, home) && candidate != home) {
            const QString first =
                candidate.mid(home.size()).split(u'/', Qt::SkipEmptyParts).value(0);
            if (first.startsWith(u'.')) return false;
        }
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!data.isEmpty() && velmora::isPathInside(candidate, QDir::cleanPath(data)))
            return false;
    }
    return true;
}

QString WorkspacePathValidator::autoAlias(ExtendedWorkspaceType type, const QString& path,
                                          const QStringList& aliasesInUse,
                                          std::optional<qint64> nowMs) {
    QString base;
    switch (type) {
        case ExtendedWorkspaceType::project:
            base = QStringLiteral("project");
            break;
        case ExtendedWorkspaceType::knowledgeBase:
            base = QStringLiteral("kb");
            break;
        case ExtendedWorkspaceType::custom:
            base = QStringLiteral("ws");
            break;
        case ExtendedWorkspaceType::client: {
            QString normalised = path;
            normalised.replace(u'\\', u'/');
            const QStringList pieces = normalised.split(u'/', Qt::SkipEmptyParts);
            const QString last = pieces.isEmpty() ? QStringLiteral("client") : pieces.last();
            for (const QChar c : last.toLower()) {
                const bool keep = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
                base.append(keep ? c : QChar(u'_'));
            }
            base = base.left(24);
            break;
        }
    }
    if (!aliasesInUse.contains(base)) return base;
    for (int n = 2; n <= 99; ++n) {
        const QString candidate = base + u'_' + QString::number(n);
        if (!aliasesInUse.contains(candidate)) return candidate;
    }
    const qint64 now = nowMs.value_or(QDateTime::currentMSecsSinceEpoch());
    return base + u'_' + QString::number(now % 100000);
}

}  // namespace quintarel
