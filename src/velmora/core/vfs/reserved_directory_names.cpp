#include "velmora/core/vfs/reserved_directory_names.h"

namespace velmora {

namespace {

bool isUnder(const QString& relative, const QString& name, Qt::CaseSensitivity cs) {
    return relative.compare(name, cs) == 0 || relative.startsWith(name + u'/', cs) ||
           relative.startsWith(u'/' + name + u'/', cs);
}

}  // namespace

const QStringList& ReservedDirectoryNames::all() {
    static const QStringList names = {
        QStringLiteral("inbox"),   QStringLiteral("workspace"), QStringLiteral("artifacts"),
        QStringLiteral("exports"), QStringLiteral("cache"),     QStringLiteral("archived"),
        QStringLiteral("temp"),    QStringLiteral("outputs"),   QStringLiteral("config")};
    return names;
}

const QStringList& ReservedDirectoryNames::inboxSubdirectories() {
    static const QStringList names = {QStringLiteral("records"), QStringLiteral("uploads")};
    return names;
}

bool ReservedDirectoryNames::isInboxPath(const QString& relative, Qt::CaseSensitivity cs) {
    return isUnder(relative, QStringLiteral("inbox"), cs);
}

bool ReservedDirectoryNames::isArchivedPath(const QString& relative, Qt::CaseSensitivity cs) {
    return isUnder(relative, QStringLiteral("archived"), cs);
}

bool ReservedDirectoryNames::isReadOnlyInputPath(const QString& relative, Qt::CaseSensitivity cs) {
    return isInboxPath(relative, cs) || isArchivedPath(relative, cs);
}

}  // namespace velmora
