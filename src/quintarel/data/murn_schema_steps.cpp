#include "quintarel/data/murn_schema_steps.h"

#include <SQLiteCpp/Transaction.h>

#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <string>
#include <vector>

#include "framework/core/errors.h"
#include "quintarel/quintarel_logging.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {

namespace {

using velmora::AccountDatabase;

constexpr const char* kLabels[] = {"full Murn schema",
                                   "skill market fields",
                                   "partial unique index for skills",
                                   "product column type fix",
                                   "drop murns FK, remove murns table",
                                   "auto dream tables",
                                   "auto dream sync reserved"};

constexpr const char* kMurnsColumns =
    "id TEXT PRIMARY KEY, user_id TEXT NOT NULL, name TEXT NOT NULL, type TEXT NOT NULL, "
    "dir_name TEXT NOT NULL, icon TEXT NOT NULL DEFAULT '🤖', description TEXT, domains TEXT, "
    "product INTEGER NOT NULL DEFAULT 0, merchant TEXT, language INTEGER NOT NULL DEFAULT 0, "
    "preferred_model TEXT, privacy_level TEXT NOT NULL DEFAULT 'standard', "
    "auto_memory INTEGER NOT NULL DEFAULT 1, is_active INTEGER NOT NULL DEFAULT 1, "
    "version INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, last_active_at INTEGER, "
    "metadata TEXT";
constexpr const char* kMurnsIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_murns_dir_name ON murns(user_id, dir_name)";
constexpr const char* kMurnsFk = ", FOREIGN KEY (murn_id) REFERENCES murns(id) ON DELETE CASCADE";

constexpr const char* kSkillsBaseColumns =
    "id TEXT PRIMARY KEY, murn_id TEXT NOT NULL, name TEXT NOT NULL, "
    "description TEXT NOT NULL DEFAULT '', category TEXT NOT NULL DEFAULT 'general', "
    "content TEXT NOT NULL DEFAULT '', tags TEXT NOT NULL DEFAULT '[]', "
    "created_by TEXT NOT NULL DEFAULT 'agent', use_count INTEGER NOT NULL DEFAULT 0, "
    "created_at INTEGER NOT NULL, updated_at INTEGER, last_used_at INTEGER, "
    "is_archived INTEGER NOT NULL DEFAULT 0";
constexpr const char* kSkillsNameIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_skills_murn_name ON murn_skills(murn_id, name) "
    "WHERE is_archived = 0";
constexpr const char* kSkillsActiveIndex =
    "CREATE INDEX IF NOT EXISTS idx_skills_murn_active "
    "ON murn_skills(murn_id, is_archived, updated_at DESC)";
constexpr const char* kSkillsMarketIndex =
    "CREATE INDEX IF NOT EXISTS idx_skills_market_id ON murn_skills(murn_id, market_skill_id)";

// A table that step 5 rebuilds without its foreign key: the final columns, their names for the
// copy, and the final indexes.
struct RebuiltTable {
    const char* name;
    std::string columns;
    const char* columnNames;
    std::vector<const char*> indexes;
};

const std::vector<RebuiltTable>& rebuiltTables() {
    static const std::vector<RebuiltTable> tables = {
        {"murn_activities",
         "id TEXT PRIMARY KEY, murn_id TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL, "
         "related_entity_id TEXT, trigger_memory_update INTEGER NOT NULL DEFAULT 0, "
         "created_at INTEGER NOT NULL, metadata TEXT",
         "id, murn_id, type, content, related_entity_id, trigger_memory_update, created_at, "
         "metadata",
         {"CREATE INDEX IF NOT EXISTS idx_murn_activities_murn_time "
          "ON murn_activities(murn_id, created_at DESC)",
          "CREATE INDEX IF NOT EXISTS idx_murn_activities_type "
          "ON murn_activities(murn_id, type, created_at DESC)"}},
        {"murn_memories",
         "id TEXT PRIMARY KEY, murn_id TEXT NOT NULL, topic TEXT NOT NULL, "
         "content TEXT NOT NULL, version INTEGER NOT NULL DEFAULT 1, "
         "is_current INTEGER NOT NULL DEFAULT 1, source_activity_ids TEXT, "
         "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL",
         "id, murn_id, topic, content, version, is_current, source_activity_ids, created_at, "
         "updated_at",
         {"CREATE INDEX IF NOT EXISTS idx_murn_memories_current "
          "ON murn_memories(murn_id, topic, is_current)"}},
        {"murn_skills",
         std::string(kSkillsBaseColumns) + ", market_skill_id TEXT, market_version TEXT, "
                                           "market_source TEXT NOT NULL DEFAULT 'local'",
         "id, murn_id, name, description, category, content, tags, created_by, use_count, "
         "created_at, updated_at, last_used_at, is_archived, market_skill_id, market_version, "
         "market_source",
         {kSkillsNameIndex, kSkillsActiveIndex, kSkillsMarketIndex}},
        {"murn_sessions",
         "id TEXT PRIMARY KEY, murn_id TEXT NOT NULL, title TEXT, "
         "status TEXT NOT NULL DEFAULT 'idle', created_at INTEGER NOT NULL, "
         "last_active_at INTEGER, message_count INTEGER NOT NULL DEFAULT 0, summary TEXT",
         "id, murn_id, title, status, created_at, last_active_at, message_count, summary",
         {"CREATE INDEX IF NOT EXISTS idx_sessions_murn_status "
          "ON murn_sessions(murn_id, status, last_active_at DESC)"}},
    };
    return tables;
}

const RebuiltTable& rebuiltTable(const char* name) {
    for (const RebuiltTable& table : rebuiltTables()) {
        if (std::string(table.name) == name) return table;
    }
    throw framework::StateError(QStringLiteral("MurnDbMigration: no table %1").arg(name));
}

constexpr const char* kFtsTable =
    "CREATE VIRTUAL TABLE IF NOT EXISTS murn_messages_fts USING fts5(content, "
    "content='murn_messages', content_rowid='rowid', tokenize='trigram')";
constexpr const char* kFtsTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS murn_messages_ai AFTER INSERT ON murn_messages BEGIN "
    "INSERT INTO murn_messages_fts(rowid, content) VALUES (new.rowid, new.content); END",
    "CREATE TRIGGER IF NOT EXISTS murn_messages_ad AFTER DELETE ON murn_messages BEGIN "
    "INSERT INTO murn_messages_fts(murn_messages_fts, rowid, content) "
    "VALUES ('delete', old.rowid, old.content); END",
    "CREATE TRIGGER IF NOT EXISTS murn_messages_au AFTER UPDATE ON murn_messages BEGIN "
    "INSERT INTO murn_messages_fts(murn_messages_fts, rowid, content) "
    "VALUES ('delete', old.rowid, old.content); "
    "INSERT INTO murn_messages_fts(rowid, content) VALUES (new.rowid, new.content); END"};

void exec(AccountDatabase& db, const std::string& sql) { db.execute(sql.c_str()); }

// Runs a statement whose failure the step tolerates; true when it succeeded.
bool tryExec(AccountDatabase& db, const char* sql) {
    try {
        db.execute(sql);
        return true;
    } catch (const std::exception& e) {
        qCDebug(lcQuintarel).noquote()
            << "MurnDbMigration: ignored failure: " + QString::fromUtf8(e.what());
        return false;
    }
}

void step1(AccountDatabase& db) {
    exec(db, std::string("CREATE TABLE IF NOT EXISTS murns (") + kMurnsColumns + ")");
    db.execute(kMurnsIndex);
    for (const char* name : {"murn_activities", "murn_memories"}) {
        const RebuiltTable& table = rebuiltTable(name);
        exec(db, std::string("CREATE TABLE IF NOT EXISTS ") + table.name + " (" + table.columns +
                     kMurnsFk + ")");
        for (const char* index : table.indexes) db.execute(index);
    }
    exec(db, std::string("CREATE TABLE IF NOT EXISTS murn_skills (") + kSkillsBaseColumns +
                 kMurnsFk + ")");
    db.execute(
        "CREATE UNIQUE INDEX IF NOT EXISTS idx_skills_murn_name ON murn_skills(murn_id, name)");
    db.execute(kSkillsActiveIndex);
    const RebuiltTable& sessions = rebuiltTable("murn_sessions");
    exec(db, std::string("CREATE TABLE IF NOT EXISTS murn_sessions (") + sessions.columns +
                 kMurnsFk + ")");
    for (const char* index : sessions.indexes) db.execute(index);
    db.execute(
        "CREATE TABLE IF NOT EXISTS murn_messages (id TEXT PRIMARY KEY, "
        "session_id TEXT NOT NULL, murn_id TEXT NOT NULL, role TEXT NOT NULL, "
        "content TEXT NOT NULL, created_at INTEGER NOT NULL, "
        "FOREIGN KEY (session_id) REFERENCES murn_sessions(id) ON DELETE CASCADE)");
    db.execute(
        "CREATE INDEX IF NOT EXISTS idx_messages_session_time "
        "ON murn_messages(session_id, created_at ASC)");
    db.execute(
        "CREATE INDEX IF NOT EXISTS idx_messages_murn_time "
        "ON murn_messages(murn_id, created_at DESC)");
    createMurnMessagesFtsIndex(db);
}

void step2(AccountDatabase& db) {
    tryExec(db, "ALTER TABLE murn_skills ADD COLUMN market_skill_id TEXT");
    tryExec(db, "ALTER TABLE murn_skills ADD COLUMN market_version TEXT");
    tryExec(db, "ALTER TABLE murn_skills ADD COLUMN market_source TEXT NOT NULL DEFAULT 'local'");
    tryExec(db, kSkillsMarketIndex);
}

void step3(AccountDatabase& db) {
    tryExec(db, "DROP INDEX IF EXISTS idx_skills_murn_name");
    tryExec(db, kSkillsNameIndex);
}

bool murnsNeedsIntegerColumns(AccountDatabase& db) {
    try {
        for (const framework::SqliteRow& column : db.query("PRAGMA table_info(murns)")) {
            const QString name = column.value(QStringLiteral("name")).toString();
            if ((name == u"product" || name == u"language") &&
                column.value(QStringLiteral("type")).toString().toUpper() != u"INTEGER") {
                return true;
            }
        }
    } catch (const std::exception& e) {
        qCDebug(lcQuintarel).noquote()
            << "MurnDbMigration: ignored failure: " + QString::fromUtf8(e.what());
    }
    return false;
}

// Switches foreign keys off (outside any transaction, where the pragma takes effect) and back
// on when it goes.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(AccountDatabase& db) : db_(db) {
        db_.execute("PRAGMA foreign_keys = OFF");
    }
    ~ForeignKeysOff() { tryExec(db_, "PRAGMA foreign_keys = ON"); }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    AccountDatabase& db_;
};

// Foreign keys off for the rebuild: dropping the renamed parent would otherwise delete every
// child row through ON DELETE CASCADE. Legacy renaming keeps the children's references naming
// "murns", the rebuilt table, instead of following the rename to "murns_old".
void step4(AccountDatabase& db) {
    if (!murnsNeedsIntegerColumns(db)) return;
    ForeignKeysOff foreignKeysOff(db);
    db.execute("PRAGMA legacy_alter_table = ON");
    try {
        db.execute("ALTER TABLE murns RENAME TO murns_old");
        exec(db, std::string("CREATE TABLE murns (") + kMurnsColumns + ")");
        db.execute(
            "INSERT INTO murns (id, user_id, name, type, dir_name, icon, description, domains, "
            "product, merchant, language, preferred_model, privacy_level, auto_memory, "
            "is_active, version, created_at, last_active_at, metadata) "
            "SELECT id, user_id, name, type, dir_name, icon, description, domains, "
            "CAST(COALESCE(product, '0') AS INTEGER), merchant, "
            "CAST(COALESCE(language, '0') AS INTEGER), preferred_model, privacy_level, "
            "auto_memory, is_active, version, created_at, last_active_at, metadata "
            "FROM murns_old");
        db.execute("DROP TABLE murns_old");
        db.execute(kMurnsIndex);
    } catch (...) {
        tryExec(db, "PRAGMA legacy_alter_table = OFF");
        throw;
    }
    db.execute("PRAGMA legacy_alter_table = OFF");
}

void step5(AccountDatabase& db) {
    ForeignKeysOff foreignKeysOff(db);
    SQLite::Transaction transaction(db.db());
    for (const RebuiltTable& table : rebuiltTables()) {
        const std::string name = table.name;
        exec(db, "CREATE TABLE " + name + "_v5 (" + table.columns + ")");
        exec(db, "INSERT INTO " + name + "_v5 (" + table.columnNames + ") SELECT " +
                     table.columnNames + " FROM " + name);
        exec(db, "DROP TABLE " + name);
        exec(db, "ALTER TABLE " + name + "_v5 RENAME TO " + name);
        for (const char* index : table.indexes) db.execute(index);
    }
    db.execute("DROP TABLE IF EXISTS murns");
    transaction.commit();
}

void step6(AccountDatabase& db) {
    db.execute(
        "CREATE TABLE IF NOT EXISTS murn_dream_runs (id TEXT PRIMARY KEY, "
        "scope TEXT NOT NULL DEFAULT 'account', murn_id TEXT, status TEXT NOT NULL, "
        "scheduled_for INTEGER NOT NULL, started_at INTEGER NOT NULL, completed_at INTEGER, "
        "last_success_input_at INTEGER, input_watermark INTEGER, summary TEXT, "
        "result_json TEXT, error TEXT, created_at INTEGER NOT NULL, "
        "updated_at INTEGER NOT NULL)");
    db.execute(
        "CREATE INDEX IF NOT EXISTS idx_dream_runs_scope_status_time "
        "ON murn_dream_runs(scope, status, completed_at DESC)");
    db.execute(
        "CREATE INDEX IF NOT EXISTS idx_dream_runs_murn_time "
        "ON murn_dream_runs(murn_id, completed_at DESC)");
    db.execute(
        "CREATE TABLE IF NOT EXISTS murn_dream_events (id TEXT PRIMARY KEY, "
        "run_id TEXT NOT NULL, status TEXT NOT NULL, message TEXT NOT NULL, "
        "progress REAL NOT NULL DEFAULT 0, payload TEXT, created_at INTEGER NOT NULL)");
    db.execute(
        "CREATE INDEX IF NOT EXISTS idx_dream_events_run_time "
        "ON murn_dream_events(run_id, created_at ASC)");
}

void step7(AccountDatabase& db) {
    // Only a column added now gets its value from the run's status; one that a run already had
    // keeps its value.
    if (tryExec(db,
                "ALTER TABLE murn_dream_runs ADD COLUMN sync_status TEXT NOT NULL "
                "DEFAULT 'pending'")) {
        tryExec(db,
                "UPDATE murn_dream_runs SET sync_status = "
                "CASE WHEN status = 'completed' THEN 'pending' ELSE 'skipped' END");
    }
    tryExec(db, "ALTER TABLE murn_dream_runs ADD COLUMN synced_at INTEGER");
    tryExec(db, "ALTER TABLE murn_dream_runs ADD COLUMN sync_attempts INTEGER NOT NULL DEFAULT 0");
    tryExec(db, "ALTER TABLE murn_dream_runs ADD COLUMN sync_error TEXT");
    tryExec(db,
            "CREATE INDEX IF NOT EXISTS idx_dream_runs_sync "
            "ON murn_dream_runs(sync_status, updated_at ASC)");
}

}  // namespace

const char* murnSchemaStepLabel(int step) { return kLabels[step - 1]; }

void applyMurnSchemaStep(velmora::AccountDatabase& db, int step) {
    switch (step) {
        case 1:
            return step1(db);
        case 2:
            return step2(db);
        case 3:
            return step3(db);
        case 4:
            return step4(db);
        case 5:
            return step5(db);
        case 6:
            return step6(db);
        case 7:
            return step7(db);
    }
}

void ensureSkillDisplayNameColumn(velmora::AccountDatabase& db) {
    for (const framework::SqliteRow& column : db.query("PRAGMA table_info(murn_skills)")) {
        if (column.value(QStringLiteral("name")).toString() == u"display_name") return;
    }
    db.execute("ALTER TABLE murn_skills ADD COLUMN display_name TEXT");
}

void createMurnMessagesFtsIndex(velmora::AccountDatabase& db) {
    db.execute(kFtsTable);
    for (const char* trigger : kFtsTriggers) db.execute(trigger);
}

}  // namespace quintarel
