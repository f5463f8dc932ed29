#pragma once

#include <QString>
#include <exception>

namespace framework {

// What the user reads when a write into the SQLite file at `path` failed with `error`: for a
// full disk, a file or folder that cannot be written, or an I/O error, the cause found in the
// file's folder and what to do (storageProblemText); for any other failure its own text. Any
// thread.
QString sqliteWriteFailureText(const std::exception_ptr& error, const QString& path);

// True when `error` is SQLite's answer about the storage (full, read-only, I/O, cannot open),
// not about the statement.
bool isSqliteStorageFailure(const std::exception_ptr& error);

}  // namespace framework
