#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <chrono>
#include <memory>

namespace framework {

// How long a statement waits for another connection's lock before it fails with "database is
// locked".
inline constexpr std::chrono::milliseconds kSqliteBusyTimeout{5000};

// Opens a SQLite file read-write, creating it when missing, or read-only, with the busy
// timeout set. `uri` lets the path be a "file:" URI. Throws SQLite::Exception with SQLite's
// message when the file cannot be opened.
std::unique_ptr<SQLite::Database> openSqliteDatabase(const QString& path, bool uri,
                                                     bool readOnly = false);

// Opens one of the application's own database files read-write, creating it user-only when
// missing (its "-wal" and "-shm" files narrowed too). A file that is empty, is not a database or
// fails PRAGMA quick_check is moved aside, with its "-wal" and "-shm" files, to
// "<path>.damaged-<yyyyMMdd-HHmmss>", a fresh file takes its place, and the user is told once,
// in a toast, that `contents` (a phrase naming what the file held) were set aside and where
// (posted to the UI thread when another thread opens the file).
// Failures that say nothing about the file's state (a lock, a missing folder, no permission)
// throw SQLite::Exception or IoError and leave the file where it is.
std::unique_ptr<SQLite::Database> openOwnSqliteDatabase(const QString& path,
                                                        const QString& contents);

// The application's per-user cache directory, created when missing. Throws IoError when the
// platform names none or it cannot be created. Cleaners empty it: it keeps only files that can
// be rebuilt.
QString getDirectory();

// The application's per-user data folder (beside the instance lock), created user-only when
// missing. Throws IoError when the platform names none or it cannot be created.
QString getDataDirectory();

// The path of the database `fileName` in the data folder. Earlier versions kept it in the
// cache directory: a file left there is moved over first (moveSqliteDatabase), unless the data
// folder holds the file already. Throws IoError when the folder or the move fails.
QString dataDatabasePath(const QString& fileName);

// Moves the database `from` to `to` with its "-wal" and "-shm" files, so that a kill at any
// point loses nothing: the companions go first and the main file last, each through a
// temporary name beside the target, and a later call finishes or redoes a move cut short. With
// `to` in place or nothing in flight, nothing is moved. True when it moved the file; throws
// IoError when a step fails.
bool moveSqliteDatabase(const QString& from, const QString& to);

}  // namespace framework
