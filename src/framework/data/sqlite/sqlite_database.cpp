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

QString movingName(const QString& path) { return path + QStringLiteral(".moving"); }

// Puts `from` at `to`, replacing a stale `to`, through a temporary name beside `to`: across
// disks the rename copies, and `to` is never a partial copy. With `from` gone, finishes a move
// that stopped at the temporary name.
void moveFileOver(const QString& from, const QString& to) {
    const QString moving = movingName(to);
    if (QFileInfo::exists(from)) {
        if (QFileInfo::exists(moving) && !QFile::remove(moving)) {
            throw IoError(QStringLiteral("cannot remove %1").arg(moving));
        }
        if (!QFile::rename(from, moving)) {
            throw IoError(QStringLiteral("cannot move %1 to %2").arg(from, moving));
        }
    }
    if (!QFileInfo::exists(moving)) return;
    if (QFileInfo::exists(to) && !QFile::remove(to)) {
        throw IoError(QStringLiteral("cannot remove %1").arg(to));
    }
    if (!QFile::rename(moving, to)) {
        throw IoError(QStringLiteral("cannot move %1 to %2").arg(moving, to));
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

QString getDataDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) throw IoError(QStringLiteral("no data folder on this platform"));
    makeUserOnlyFolder(dir);
    return dir;
}

QString dataDatabasePath(const QString& fileName) {
    const QString path = QDir(getDataDirectory()).filePath(fileName);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty()) {
        const QString earlier = QDir(cache).filePath(fileName);
        if (moveSqliteDatabase(earlier, path)) {
            qCInfo(lcSqlite).noquote() << "moved" << earlier << "to the data folder:" << path;
        }
    }
    return path;
}

bool moveSqliteDatabase(const QString& from, const QString& to) {
    // A file in use at the target stays; so does a file nothing moves.
    if (QFileInfo::exists(from) ? QFileInfo::exists(to) : !QFileInfo::exists(movingName(to))) {
        return false;
    }
    // The main file last: while it waits in the old place, a later call redoes the rest.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        moveFileOver(from + suffix, to + suffix);
    }
    moveFileOver(from, to);
    return true;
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
