#include "quintarel/data/murn_db_migration.h"

#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>

#include "framework/data/sqlite/sqlite_database.h"
#include "quintarel/data/murn_schema_steps.h"
#include "quintarel/support/murn_db_fixture.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/data/storage/account_database.h"

namespace quintarel {
namespace {

using testing_support::LogCapture;

constexpr const char* kMovedTables[] = {"murn_activities", "murn_memories", "murn_skills",
                                        "murn_sessions"};

class MurnDbMigrationTest : public quintarel_testing::MurnDbTest {
protected:
    // One row in every table the version has, with the "murns" parent the old keys need.
    void insertRows(int version) {
        if (version < 1) return;
        if (version < 5) {
            db->execute(
                "INSERT INTO murns (id, user_id, name, type, dir_name, created_at) "
                "VALUES ('1', 'u', 'Murn', 'custom', 'default', 0)");
        }
        db->execute(
            "INSERT INTO murn_activities (id, murn_id, type, content, created_at) "
            "VALUES ('11', '1', 'homeConversation', '问诊记录', 100)");
        db->execute(
            "INSERT INTO murn_memories (id, murn_id, topic, content, created_at, updated_at) "
            "VALUES ('m1', '1', 'MEMORY', '记忆', 100, 100)");
        db->execute(
            "INSERT INTO murn_skills (id, murn_id, name, created_at) VALUES ('s1', '1', 'sk', 1)");
        db->execute(
            "INSERT INTO murn_sessions (id, murn_id, created_at) VALUES ('sess', '1', 100)");
        db->execute(
            "INSERT INTO murn_messages (id, session_id, murn_id, role, content, created_at) "
            "VALUES ('msg', 'sess', '1', 'user', '患者血糖控制不佳，建议调整胰岛素剂量', 100)");
        if (version >= 6) {
            for (const char* run : {"completed", "failed"}) {
                db->execute(
                    "INSERT INTO murn_dream_runs (id, status, scheduled_for, started_at, "
                    "created_at, updated_at) VALUES (?, ?, 0, 0, 0, 0)",
                    QString::fromLatin1(run), QString::fromLatin1(run));
            }
        }
    }

    void expectFinalSchema() {
        EXPECT_EQ(column("SELECT version FROM murn_schema_version ORDER BY version").last(), "7");
        EXPECT_TRUE(column("SELECT name FROM sqlite_master WHERE name = 'murns'").isEmpty());
        for (const char* table : kMovedTables) {
            EXPECT_TRUE(foreignKeyTargets(table).isEmpty()) << table;
        }
        EXPECT_EQ(foreignKeyTargets("murn_messages"), QStringList{"murn_sessions"});
        EXPECT_TRUE(
            column("SELECT name FROM pragma_table_info('murn_skills')").contains("display_name"));
        EXPECT_TRUE(column("PRAGMA foreign_key_check").isEmpty());
        EXPECT_EQ(column("PRAGMA foreign_keys"), QStringList{"1"});
    }

    bool finds(const char* expression) {
        return !db->query("SELECT rowid FROM murn_messages_fts WHERE murn_messages_fts MATCH ?",
                          QString::fromUtf8(expression))
                    .isEmpty();
    }

    QString schemaText() {
        return column("SELECT sql FROM sqlite_master ORDER BY name").join('\n');
    }
};

TEST_F(MurnDbMigrationTest, NewDatabaseGetsEveryStepInOrderAndASecondRunChangesNothing) {
    {
        LogCapture log;
        MurnDbMigration::run(*db);
        for (int step = 1; step <= 7; ++step) {
            EXPECT_TRUE(log.contains(QStringLiteral("MurnDbMigration: applying V%1 (").arg(step)));
        }
        EXPECT_TRUE(log.contains("MurnDbMigration: migration completed → v7"));
    }
    EXPECT_EQ(column("SELECT version FROM murn_schema_version ORDER BY version"),
              (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    expectFinalSchema();
    EXPECT_TRUE(MurnDbMigration::isApplied(*db));

    const QString before = schemaText();
    LogCapture log;
    MurnDbMigration::run(*db);
    EXPECT_TRUE(log.contains("MurnDbMigration: schema up-to-date (v7), skipping"));
    EXPECT_FALSE(log.contains("applying"));
    EXPECT_FALSE(log.contains("trigram"));
    EXPECT_EQ(schemaText(), before);
    EXPECT_EQ(count("murn_schema_version"), 7);
}

TEST_F(MurnDbMigrationTest, OlderDatabasesReachTheLastVersionWithEveryRowKept) {
    for (int version : {0, 1, 4, 6}) {
        SCOPED_TRACE(version);
        openFile(QStringLiteral("v%1.db").arg(version));
        buildAtVersion(version);
        insertRows(version);
        MurnDbMigration::run(*db);
        expectFinalSchema();
        const qint64 rows = version >= 1 ? 1 : 0;
        for (const char* table : kMovedTables) EXPECT_EQ(count(table), rows) << table;
        EXPECT_EQ(count("murn_messages"), rows);
        if (version >= 1) {
            EXPECT_EQ(column("SELECT content FROM murn_activities"), QStringList{"问诊记录"});
            EXPECT_EQ(column("SELECT market_source FROM murn_skills"), QStringList{"local"});
            EXPECT_TRUE(finds("\"血糖控制\""));
        }
        if (version >= 6) {
            EXPECT_EQ(column("SELECT sync_status FROM murn_dream_runs ORDER BY id"),
                      (QStringList{"pending", "skipped"}));
        }
    }
}

TEST_F(MurnDbMigrationTest, SkillsThatAlreadyHaveTheMarketSourceColumnStillMigrate) {
    buildAtVersion(1);
    db->execute("ALTER TABLE murn_skills ADD COLUMN market_source TEXT NOT NULL DEFAULT 'hub'");
    insertRows(1);
    MurnDbMigration::run(*db);
    expectFinalSchema();
    EXPECT_EQ(column("SELECT market_source FROM murn_skills"), QStringList{"hub"});
    EXPECT_EQ(count("murn_schema_version"), 7);
}

TEST_F(MurnDbMigrationTest, AnIndexWithTheDefaultTokenizerMovesToTrigramsOnce) {
    buildAtVersion(7);
    db->execute("DROP TRIGGER murn_messages_ai");
    db->execute("DROP TRIGGER murn_messages_ad");
    db->execute("DROP TRIGGER murn_messages_au");
    db->execute("DROP TABLE murn_messages_fts");
    db->execute(
        "CREATE VIRTUAL TABLE murn_messages_fts USING fts5(content, content='murn_messages', "
        "content_rowid='rowid')");
    db->execute(
        "CREATE TRIGGER murn_messages_ai AFTER INSERT ON murn_messages BEGIN "
        "INSERT INTO murn_messages_fts(rowid, content) VALUES (new.rowid, new.content); END");
    db->execute(
        "CREATE TRIGGER murn_messages_ad AFTER DELETE ON murn_messages BEGIN "
        "INSERT INTO murn_messages_fts(murn_messages_fts, rowid, content) "
        "VALUES ('delete', old.rowid, old.content); END");
    insertRows(7);
    EXPECT_FALSE(finds("\"血糖控制\""));  // one token per run of ideographs

    {
        LogCapture log;
        MurnDbMigration::run(*db);
        EXPECT_TRUE(
            log.contains("MurnDbMigration: full-text index moved to the trigram tokenizer"));
    }
    EXPECT_TRUE(finds("\"血糖控制\""));
    EXPECT_EQ(column("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"),
              (QStringList{"murn_messages_ad", "murn_messages_ai", "murn_messages_au",
                           "murn_messages_short_ad", "murn_messages_short_ai",
                           "murn_messages_short_au"}));
    db->execute("UPDATE murn_messages SET content = '改用口服降糖药'");
    EXPECT_FALSE(finds("\"血糖控制\""));
    EXPECT_TRUE(finds("\"口服降糖\""));

    LogCapture log;
    MurnDbMigration::run(*db);
    EXPECT_FALSE(log.contains("trigram"));
}

// A database from before the short-term index gets it once, filled with the stored messages.
TEST_F(MurnDbMigrationTest, TheShortTermIndexIsAddedOnceAndHoldsTheStoredMessages) {
    buildAtVersion(7);
    insertRows(7);
    {
        LogCapture log;
        MurnDbMigration::run(*db);
        EXPECT_TRUE(log.contains("MurnDbMigration: short-term index created"));
    }
    const auto findsShort = [this](const char* term) {
        return !db->query(
                      "SELECT rowid FROM murn_messages_short_fts WHERE "
                      "murn_messages_short_fts MATCH ?",
                      QString::fromUtf8(term))
                    .isEmpty();
    };
    EXPECT_TRUE(findsShort("\"血糖\""));
    EXPECT_FALSE(findsShort("\"糖血\""));
    db->execute("UPDATE murn_messages SET content = '改用口服降糖药'");
    EXPECT_FALSE(findsShort("\"血糖\""));
    EXPECT_TRUE(findsShort("\"口服\""));

    LogCapture log;
    MurnDbMigration::run(*db);
    EXPECT_FALSE(log.contains("short-term index"));
}

TEST_F(MurnDbMigrationTest, ProductTypeFixKeepsTheRowsThatReferToMurns) {
    buildAtVersion(3);
    db->execute("PRAGMA foreign_keys = OFF");
    db->execute("DROP TABLE murns");
    db->execute(
        "CREATE TABLE murns (id TEXT PRIMARY KEY, user_id TEXT NOT NULL, name TEXT NOT NULL, "
        "type TEXT NOT NULL, dir_name TEXT NOT NULL, icon TEXT NOT NULL DEFAULT 'x', "
        "description TEXT, domains TEXT, product TEXT, merchant TEXT, language TEXT, "
        "preferred_model TEXT, privacy_level TEXT NOT NULL DEFAULT 'standard', "
        "auto_memory INTEGER NOT NULL DEFAULT 1, is_active INTEGER NOT NULL DEFAULT 1, "
        "version INTEGER NOT NULL DEFAULT 1, created_at INTEGER NOT NULL, "
        "last_active_at INTEGER, metadata TEXT)");
    db->execute("PRAGMA foreign_keys = ON");
    db->execute(
        "INSERT INTO murns (id, user_id, name, type, dir_name, product, language, created_at) "
        "VALUES ('1', 'u', 'Murn', 'custom', 'default', '3', NULL, 0)");
    db->execute(
        "INSERT INTO murn_activities (id, murn_id, type, content, created_at) "
        "VALUES ('11', '1', 'homeConversation', 'x', 100)");

    applyMurnSchemaStep(*db, 4);
    EXPECT_EQ(column("SELECT typeof(product) || ':' || product || ',' || language FROM murns"),
              QStringList{"integer:3,0"});
    EXPECT_EQ(count("murn_activities"), 1);
    EXPECT_EQ(foreignKeyTargets("murn_activities"), QStringList{"murns"});
    EXPECT_EQ(column("PRAGMA foreign_keys"), QStringList{"1"});
    EXPECT_TRUE(column("PRAGMA foreign_key_check").isEmpty());
}

TEST_F(MurnDbMigrationTest, AFailedForeignKeyRemovalRollsBackAndTheNextRunResumesThere) {
    buildAtVersion(4);
    insertRows(4);
    db->execute("CREATE TABLE murn_memories_v5 (blocker TEXT)");
    EXPECT_THROW(MurnDbMigration::run(*db), SQLite::Exception);
    EXPECT_EQ(column("SELECT MAX(version) FROM murn_schema_version"), QStringList{"4"});
    EXPECT_EQ(foreignKeyTargets("murn_activities"), QStringList{"murns"});
    EXPECT_EQ(count("murns"), 1);
    EXPECT_EQ(column("PRAGMA foreign_keys"), QStringList{"1"});

    db->execute("DROP TABLE murn_memories_v5");
    MurnDbMigration::run(*db);
    expectFinalSchema();
    EXPECT_EQ(count("murn_memories"), 1);
}

TEST_F(MurnDbMigrationTest, ArchivedSkillsMayShareANameButLiveOnesMayNot) {
    MurnDbMigration::run(*db);
    const char* insert =
        "INSERT INTO murn_skills (id, murn_id, name, created_at, is_archived) "
        "VALUES (?, '1', 'dose', 0, ?)";
    db->execute(insert, QStringLiteral("a1"), 1);
    db->execute(insert, QStringLiteral("a2"), 1);
    db->execute(insert, QStringLiteral("live"), 0);
    EXPECT_THROW(db->execute(insert, QStringLiteral("live2"), 0), SQLite::Exception);
}

TEST_F(MurnDbMigrationTest, IsAppliedIsFalseBeforeTheMigrationAndWhenTheTableCannotBeMade) {
    EXPECT_FALSE(MurnDbMigration::isApplied(*db));
    const QString file = path("readonly.db");
    framework::openSqliteDatabase(file, false);  // creates the empty file
    velmora::AccountDatabase readOnly(framework::openSqliteDatabase(file, false, true), file);
    EXPECT_FALSE(MurnDbMigration::isApplied(readOnly));
}

}  // namespace
}  // namespace quintarel
