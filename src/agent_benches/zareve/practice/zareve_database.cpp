#include "agent_benches/zareve/practice/zareve_database.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFileInfo>

#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "agent_benches/zareve/practice/zareve_job.h"
#include "framework/core/errors.h"
#include "framework/data/sqlite/sqlite_database.h"

namespace velmora {

namespace {

struct VerifyZareveWork {
    QString path;
    bool snapshot = false;
    std::optional<QString> expectedReleaseId;

    bool operator()() const {
        auto db = framework::openSqliteDatabase(path, false, true);
        if (snapshot) {
            ZareveDatabaseSchema::verifySnapshot(*db, expectedReleaseId);
        } else {
            ZareveDatabaseSchema::verifyIntegrity(*db);
        }
        return true;
    }
};

}  // namespace

ZareveDatabase::ZareveDatabase(QString path, std::unique_ptr<SQLite::Database> db)
    : _path(std::move(path)), _db(std::move(db)) {}

ZareveDatabase::~ZareveDatabase() = default;

QCoro::Task<std::unique_ptr<ZareveDatabase>> ZareveDatabase::open(QString path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(absolute).absolutePath())) {
        throw framework::IoError(QStringLiteral("Cannot create the folder of ") + absolute);
    }
    // A failing initialize unwinds this frame, and the handle's connection closes with it.
    std::unique_ptr<ZareveDatabase> handle(
        new ZareveDatabase(absolute, framework::openSqliteDatabase(absolute, false)));
    QCoro::Task<void> initializing = handle->initialize();
    co_await std::move(initializing);
    co_return handle;
}

QCoro::Task<void> ZareveDatabase::initialize() {
    if (!ZareveDatabaseSchema::prepare(connection())) co_return;
    QCoro::Task<void> verifying = verifyIntegrity();
    co_await std::move(verifying);
}

std::optional<QString> ZareveDatabase::meta(const QString& key) const {
    return ZareveDatabaseSchema::meta(connection(), key);
}

QCoro::Task<void> ZareveDatabase::verifyIntegrity() const {
    connection();
    QCoro::Task<bool> checking = runZareveJob(VerifyZareveWork{_path, false, std::nullopt});
    co_await std::move(checking);
}

QCoro::Task<void> ZareveDatabase::verifySnapshot(std::optional<QString> expectedReleaseId) const {
    connection();
    QCoro::Task<bool> checking =
        runZareveJob(VerifyZareveWork{_path, true, std::move(expectedReleaseId)});
    co_await std::move(checking);
}

void ZareveDatabase::dispose() { _db.reset(); }

SQLite::Database& ZareveDatabase::connection() const {
    if (!_db)
        throw framework::StateError(QStringLiteral("The Zareve database is closed: ") + _path);
    return *_db;
}

}  // namespace velmora
