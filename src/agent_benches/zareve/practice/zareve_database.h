#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace velmora {

// A handle on one practice database file. Its connection stays on the thread that opened it (for
// meta); the integrity and snapshot checks run on a worker over a read-only connection of their
// own. The caller owns the handle and calls dispose.
class ZareveDatabase {
public:
    ~ZareveDatabase();
    ZareveDatabase(const ZareveDatabase&) = delete;
    ZareveDatabase& operator=(const ZareveDatabase&) = delete;

    // Opens the file, creating its folder and an empty schema when missing, and runs initialize.
    // A failure closes the connection before it propagates.
    static QCoro::Task<std::unique_ptr<ZareveDatabase>> open(QString path);

    // Refuses a newer or unmigratable schema, creates a missing one, and verifies an existing one.
    QCoro::Task<void> initialize();
    // The value of `key` in zareve_meta; none when it has no row. Throws StateError once disposed.
    std::optional<QString> meta(const QString& key) const;
    // Throw ZareveDatabaseIntegrityException at the first failing check.
    QCoro::Task<void> verifyIntegrity() const;
    QCoro::Task<void> verifySnapshot(std::optional<QString> expectedReleaseId = std::nullopt) const;
    void dispose();

    const QString& path() const { return _path; }

private:
    ZareveDatabase(QString path, std::unique_ptr<SQLite::Database> db);
    SQLite::Database& connection() const;

    QString _path;
    std::unique_ptr<SQLite::Database> _db;
};

}  // namespace velmora
