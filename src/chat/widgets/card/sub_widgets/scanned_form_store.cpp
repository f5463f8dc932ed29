#include "chat/widgets/card/sub_widgets/scanned_form_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

#include "chat/chat_logging.h"
#include "framework/core/clock.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/user_only_files.h"

namespace chat {

QString ScannedFormStore::directory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/scanned-forms");
}

QString ScannedFormStore::write(const QByteArray& jpeg) {
    try {
        framework::makeUserOnlyFolder(directory());
        QString path;
        for (qint64 millis = framework::Clock::now().toMSecsSinceEpoch();; ++millis) {
            path = directory() + QStringLiteral("/scan_%1.jpg").arg(millis);
            if (!QFileInfo::exists(path)) break;
        }
        framework::writeFileAtomically(path, jpeg, framework::FileAccess::UserOnly);
        return path;
    } catch (const std::exception& error) {
        qCWarning(lcChat) << "scanned form not written:" << error.what();
        return {};
    }
}

void ScannedFormStore::remove(const QString& path) {
    if (path.isEmpty()) return;
    const QString folder = QDir(directory()).canonicalPath();
    const QFileInfo file(path);
    if (folder.isEmpty() || file.canonicalPath() != folder) return;
    QFile::remove(file.absoluteFilePath());
}

void ScannedFormStore::purge() { QDir(directory()).removeRecursively(); }

}  // namespace chat
