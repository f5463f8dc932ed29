#include "quintarel/support/murn_db_fixture.h"

#include <SQLiteCpp/Statement.h>

#include <string>

#include "framework/data/sqlite/sqlite_database.h"
#include "quintarel/data/murn_schema_steps.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel_testing {

void MurnDbTest::SetUp() { openFile(QStringLiteral("7_v3.db")); }

void MurnDbTest::openFile(const QString& name) {
    const QString file = path(name);
    db = std::make_shared<velmora::AccountDatabase>(framework::openSqliteDatabase(file, false),
                                                    file);
    // As the account file runs: WAL with NORMAL sync.
    db->db().exec("PRAGMA journal_mode = WAL");
    db->db().exec("PRAGMA synchronous = NORMAL");
    db->execute("PRAGMA foreign_keys = ON");
}

void MurnDbTest::buildAtVersion(int version) {
    db->execute(
        "CREATE TABLE IF NOT EXISTS murn_schema_version (version INTEGER NOT NULL, "
        "applied_at INTEGER NOT NULL)");
    for (int step = 1; step <= version; ++step) {
        quintarel::applyMurnSchemaStep(*db, step);
        db->execute("INSERT INTO murn_schema_version (version, applied_at) VALUES (?, 0)", step);
    }
}

QStringList MurnDbTest::column(const char* sql) {
    SQLite::Statement statement(db->db(), sql);
    QStringList values;
    while (statement.executeStep())
        values.append(QString::fromUtf8(statement.getColumn(0).getText()));
    return values;
}

qint64 MurnDbTest::count(const char* table) {
    SQLite::Statement statement(db->db(), std::string("SELECT COUNT(*) FROM ") + table);
    statement.executeStep();
    return statement.getColumn(0).getInt64();
}

QStringList MurnDbTest::foreignKeyTargets(const char* table) {
    SQLite::Statement statement(db->db(), std::string("PRAGMA foreign_key_list(") + table + ")");
    QStringList targets;
    while (statement.executeStep()) {
        targets.append(QString::fromUtf8(statement.getColumn("table").getText()));
    }
    return targets;
}

}  // namespace quintarel_testing
