#pragma once

#include <QString>
#include <optional>

namespace SQLite {
class Database;
}

namespace velmora {

// The practice database's schema and the checks every handle on it runs. Each takes an open
// connection and runs synchronously on the connection's thread.
namespace ZareveDatabaseSchema {

inline constexpr int kVersion = 1;

// Creates whatever of the schema is missing and sets the schema version.
void create(SQLite::Database& db);

// Refuses a newer or unmigratable schema and creates a fresh one; returns whether the file
// already had the schema, which must then pass verifyIntegrity.
bool prepare(SQLite::Database& db);

// Throws ZareveDatabaseIntegrityException at the first failing check.
void verifyIntegrity(SQLite::Database& db);
void verifySnapshot(SQLite::Database& db, const std::optional<QString>& expectedReleaseId);

// The meta value of `key`; none when the key has no row.
std::optional<QString> meta(SQLite::Database& db, const QString& key);

}  // namespace ZareveDatabaseSchema

}  // namespace velmora
