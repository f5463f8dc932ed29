#include "framework/data/sqlite/sqlite_database.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <optional>

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_logging.h"
#include "framework/platform/user_only_files.h"

namespace framework {

namespace {

// Why an existing file cannot serve as a database, or nothing when it can. Only the answers of
// SQLite that describe the file's content count; every other failure reaches the caller.
std::optional<QString> damageOf(const QString& path) {
    if (QFileInfo(path).size() == 0) return QStringLiteral("the file is empty");
    try {
        auto db = openSqliteDatabase(path, false);
        SQLite::Statement check(*db, "PRAGMA quick_check");
        QStringList problems;
        while (check.executeStep()) {
            const QString line = QString::fromUtf8(check.getColumn(0).getText());
            if (line != QLatin1String("ok")) problems.append(line);
        }
        if (problems.isEmpty()) return std::nullopt;
        return problems.join(QStringLiteral("; "));
    } catch (const SQLite::Exception& e) {
        const int code = e.getErrorCode() & 0xff;
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) throw;
        return QString::fromUtf8(e.what());
    }
}

// A name beside the file that nothing holds yet.
QString asideName(const QString& path) {
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n) {
        name = base + u'-' + QString::number(n);
    }
    return name;
}

void moveAside(const QString& path, const QString& aside) {
    if (!QFile::rename(path, aside)) {
        throw IoError(QStringLiteral("cannot move the damaged database %1 aside").arg(path));
    }
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix)) QFile::rename(path + suffix, aside + suffix);
    }
}

}  // namespace

std::unique_ptr<SQLite::Database> openSqliteDatabase(const QString& path, bool uri, bool readOnly) {
    int flags = readOnly ? SQLite::OPEN_READONLY : (SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    if (uri) flags |= SQLite::OPEN_URI;
    auto db = std::make_unique<SQLite::Database>(path.toStdString(), flags);
    db->setBusyTimeout(static_cast<int>(kSqliteBusyTimeout.count()));
    return db;
}

std::unique_ptr<SQLite::Database> openOwnSqliteDatabase(const QString& path,
                                                        const QString& contents) {
    if (QFileInfo::exists(path)) {
        if (const std::optional<QString> damage = damageOf(path)) {
            const QString aside = asideName(path);
            moveAside(path, aside);
            qCWarning(lcSqlite).noquote() << "damaged database" << path << "(" + *damage + ")"
                                          << "moved to" << aside << "; a fresh one is created";
            const QString told =
                QStringLiteral("本地数据文件已损坏：%1已移到 %2，已新建空白的数据文件。")
                    .arg(contents, aside);
            // The event bus is the UI thread's: a worker's opening tells the user through it.
            QCoreApplication* app = QCoreApplication::instance();
            if (!app || QThread::currentThread() == app->thread()) {
                Application::toast(told);
            } else {
                QMetaObject::invokeMethod(
                    app, [told] { Application::toast(told); }, Qt::QueuedConnection);
            }
        }
    }
    restrictFileToUser(path, true);
    return openSqliteDatabase(path, false);
}

QString getDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty()) throw IoError(QStringLiteral("no cache directory on this platform"));
    if (!QDir().mkpath(dir)) {
        throw IoError(QStringLiteral("cannot create the cache directory %1").arg(dir));
    }
    return dir;
}

}  // namespace framework
