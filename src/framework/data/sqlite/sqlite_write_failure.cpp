#include "framework/data/sqlite/sqlite_write_failure.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QFileInfo>

#include "framework/core/errors.h"
#include "framework/platform/storage_problem.h"

namespace framework {

namespace {

// SQLite's primary result code of the failure, or 0 when it is none of SQLite's.
int sqlitePrimaryCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& e) {
        return e.getErrorCode() & 0xff;
    } catch (...) {
    }
    return 0;
}

}  // namespace

bool isSqliteStorageFailure(const std::exception_ptr& error) {
    switch (sqlitePrimaryCode(error)) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            return true;
        default:
            return false;
    }
}

QString sqliteWriteFailureText(const std::exception_ptr& error, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    switch (sqlitePrimaryCode(error)) {
        case SQLITE_FULL:
            return storageProblemText(StorageProblem::DiskFull, folder);
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return storageProblemText(StorageProblem::NotWritable, folder);
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            return describeStorageProblem(folder);
        default:
            return errorText(error);
    }
}

}  // namespace framework
