#pragma once

#include <SQLiteCpp/Database.h>

#include <QString>
#include <memory>

namespace framework {

// Opens a SQLite file read-write, creating it when missing, or read-only. `uri` lets the path be
// a "file:" URI. Throws SQLite::Exception with SQLite's message when the file cannot be opened.
std::unique_ptr<SQLite::Database> openSqliteDatabase(const QString& path, bool uri,
                                                     bool readOnly = false);

// The application's per-user cache directory, created when missing. Throws IoError when the
// platform names none or it cannot be created.
QString getDirectory();

}  // namespace framework
