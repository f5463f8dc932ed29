#include "velmora/data/storage/database_helper.h"

#include <QLoggingCategory>

#include "framework/data/sqlite/sqlite_database.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/data/storage/account_database.h"
#include "velmora/data/storage/account_database_schema.h"

Q_LOGGING_CATEGORY(lcDatabaseHelper, "velmora.storage")

namespace velmora {

namespace json = framework::json;
using framework::Json;

DatabaseHelper& DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

std::shared_ptr<AccountDatabase> DatabaseHelper::openCurrent() {
    const QString path =
        _accountDatabasePath.value_or(framework::dataDatabasePath(kLegacyFileName));
    qCInfo(lcDatabaseHelper).noquote() << "Initializing database at: " + path;
    auto handle = std::make_shared<AccountDatabase>(
        framework::openOwnSqliteDatabase(path, QStringLiteral("账户数据（对话记录与记忆）")), path);
    // WAL with NORMAL sync: a commit no longer waits for the disk, and readers do not block
    // the writer; a power loss can drop the last commits but never corrupts the file.
    handle->db().exec("PRAGMA journal_mode = WAL");
    handle->db().exec("PRAGMA synchronous = NORMAL");
    // Searches read the message tables and their indexes again and again: keep their pages in
    // the process (64 MiB of page cache) and map the file rather than copy from it.
    handle->db().exec("PRAGMA cache_size = -65536");
    handle->db().exec("PRAGMA mmap_size = 268435456");
    createAccountDatabaseSchema(*handle);
    return handle;
}

QCoro::Task<std::shared_ptr<AccountDatabase>> DatabaseHelper::database() {
    if (!_handle) _handle = openCurrent();
    // A copy: QCoro moves from a non-const lvalue handed to co_return.
    std::shared_ptr<AccountDatabase> handle = _handle;
    co_return handle;
}

void DatabaseHelper::releaseHandle() {
    if (!_handle) return;
    _handle->release();
    _handle.reset();
    Q_EMIT released();
}

QCoro::Task<> DatabaseHelper::initForAccount(QString accountId) {
    const QString path = UnifiedPathService::instance().getAccountDatabasePath(accountId);
    if (_accountDatabasePath == path && _handle) {
        qCDebug(lcDatabaseHelper).noquote()
            << "DatabaseHelper: already using DB for account " + accountId;
        co_return;
    }
    releaseHandle();
    UnifiedPathService::instance().ensureUserOnlyAccountDir(accountId);
    _accountDatabasePath = path;
    qCInfo(lcDatabaseHelper).noquote() << "DatabaseHelper: switching to account DB → " + path;
    co_await database();
}

QCoro::Task<> DatabaseHelper::resetAccount() {
    if (!_accountDatabasePath && !_handle) co_return;
    releaseHandle();
    _accountDatabasePath.reset();
    qCInfo(lcDatabaseHelper) << "DatabaseHelper: reset to legacy database";
}

QCoro::Task<> DatabaseHelper::upsertWorkspaceRegistry(Json workspace,
                                                      std::optional<QString> accountId) {
    try {
        std::shared_ptr<AccountDatabase> db = co_await database();
        json::expectObject(workspace, "workspace");
        const QString id = json::requireString(workspace, "id");
        std::optional<qint64> userId;
        std::optional<qint64> profileId;
        if (const Json* metadata = json::optObject(workspace, "metadata")) {
            userId = json::optInt(*metadata, "userId");
            profileId = json::optInt(*metadata, "profileId");
        }
        db->execute(
            "INSERT OR REPLACE INTO workspaces\n           (id, account_id, client_user_id, "
            "client_archive_id, data)\n           VALUES (?, ?, ?, ?, ?)",
            id, accountId, userId, profileId, json::dump(workspace));
    } catch (const std::exception& e) {
        qCCritical(lcDatabaseHelper).noquote()
            << "Failed to upsert workspace registry: " + QString::fromUtf8(e.what());
        throw;
    }
}

QCoro::Task<QList<Json>> DatabaseHelper::queryWorkspaceRegistry(std::optional<QString> accountId) {
    QList<Json> maps;
    try {
        std::shared_ptr<AccountDatabase> db = co_await database();
        const QList<framework::SqliteRow> rows =
            accountId ? db->query("SELECT data FROM workspaces WHERE account_id = ?", *accountId)
                      : db->query("SELECT data FROM workspaces");
        for (const framework::SqliteRow& row : rows) {
            Json map = json::parse(row.value(QStringLiteral("data")).toString());
            json::expectObject(map, "workspace");
            maps.append(std::move(map));
        }
    } catch (const std::exception& e) {
        qCCritical(lcDatabaseHelper).noquote()
            << "Failed to query workspace registry: " + QString::fromUtf8(e.what());
        maps.clear();
    }
    co_return maps;
}

void DatabaseHelper::resetForTesting() {
    releaseHandle();
    _accountDatabasePath.reset();
}

}  // namespace velmora
