#include "velmora/data/storage/account_database.h"

#include "framework/core/errors.h"

namespace velmora {

AccountDatabase::AccountDatabase(std::unique_ptr<SQLite::Database> db, QString path)
    : _db(std::move(db)), _path(std::move(path)) {}

SQLite::Database& AccountDatabase::db() {
    if (!_db) {
        throw framework::StateError(
            QStringLiteral("The account database %1 was released; ask DatabaseHelper for the "
                           "current one")
                .arg(_path));
    }
    return *_db;
}

void AccountDatabase::release() { _db.reset(); }

}  // namespace velmora
