#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The reserved folders of every workspace root, and the tests on the text after "workspace://".
struct ReservedDirectoryNames {
    // inbox, workspace, artifacts, exports, cache, archived, temp, outputs, config.
    static const QStringList& all();
    // records, uploads (below inbox).
    static const QStringList& inboxSubdirectories();

    // "inbox" itself or a path beginning "inbox/" or "/inbox/".
    static bool isInboxPath(const QString& relative, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static bool isArchivedPath(const QString& relative, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    static bool isReadOnlyInputPath(const QString& relative,
                                    Qt::CaseSensitivity cs = Qt::CaseSensitive);
};

}  // namespace velmora
