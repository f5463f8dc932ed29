#include "agent_benches/zareve/practice/zareve_database.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "agent_benches/zareve/practice/zareve_database_errors.h"
#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "support/run_task.h"
#include "support/temp_dir_fixture.h"
#include "support/test_files.h"
#include "zareve_fixture.h"

namespace velmora {
namespace {

using testing_support::runTask;
using velmora_testing::zareveRowsOf;

// How many of this process's open files are `path`.
int openDescriptorsOf(const QString& path) {
    int count = 0;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        if (fd.symLinkTarget() == canonical) ++count;
    }
    return count;
}

class ZareveDatabaseTest : public testing_support::TempDirTest {
protected:
    // A file with the current schema, changed by `sql` (foreign keys off, so it may dangle).
    QString fixture(const QString& name, const std::string& sql, bool withSchema = true) {
        const QString file = path(name);
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        if (withSchema) ZareveDatabaseSchema::create(db);
        db.exec("PRAGMA foreign_keys = OFF");
        if (!sql.empty()) db.exec(sql);
        return file;
    }

    // The text of the failure of `task`, or "ok".
    template <class T>
    QString failureOf(QCoro::Task<T> task) {
        try {
            runTask(std::move(task));
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

TEST_F(ZareveDatabaseTest, OpenCreatesTheSchemaOfTheFormat) {
    const QString file = path("new/dir/zareve.db");
    auto handle = runTask(ZareveDatabase::open(file));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(handle->meta("schemaVersion"), QString("1"));
    EXPECT_EQ(handle->meta("activeReleaseId"), QString(""));
    EXPECT_EQ(handle->meta("snapshotState"), QString("active"));
    EXPECT_EQ(handle->meta("datasetVersion"), std::nullopt);
    EXPECT_EQ(failureOf(handle->verifyIntegrity()), "ok");
    EXPECT_EQ(failureOf(handle->verifySnapshot()),
              "ZareveDatabaseIntegrityException: Active release is empty");
    handle->dispose();
    EXPECT_THROW(handle->meta("schemaVersion"), std::exception);

    SQLite::Database db(file.toStdString());
    EXPECT_EQ(zareveRowsOf(db, "PRAGMA user_version"), QStringList{"1"});
    const std::pair<const char*, QStringList> tables[] = {
        {"zareve_meta", {"0|key|TEXT|0|∅|1", "1|value|TEXT|1|∅|0"}},
        {"zareve_resources",
         {"0|resource_id|TEXT|0|∅|1", "1|resource_type|TEXT|1|∅|0", "2|resource_subtype|TEXT|0|∅|0",
          "3|name|TEXT|1|∅|0", "4|aliases_json|TEXT|1|'[]'|0", "5|tags_json|TEXT|1|'[]'|0",
          "6|scope_json|TEXT|1|'{}'|0", "7|payload_json|TEXT|1|'{}'|0",
          "8|evidence_json|TEXT|1|'[]'|0", "9|summary|TEXT|0|∅|0", "10|indications|TEXT|0|∅|0",
          "11|resource_version|INTEGER|1|∅|0", "12|lifecycle_status|TEXT|1|∅|0",
          "13|review_status|TEXT|1|∅|0", "14|updated_at|TEXT|1|∅|0", "15|release_id|TEXT|1|''|0"}},
        {"zareve_resource_relations",
         {"0|relation_id|TEXT|0|∅|1", "1|source_resource_id|TEXT|1|∅|0",
          "2|target_resource_id|TEXT|1|∅|0", "3|relation_type|TEXT|1|∅|0",
          "4|sort_order|INTEGER|1|0|0", "5|is_required|INTEGER|1|0|0",
          "6|condition_json|TEXT|0|∅|0"}},
        {"zareve_rules",
         {"0|rule_id|TEXT|0|∅|1", "1|rule_type|TEXT|1|∅|0", "2|severity|TEXT|1|∅|0",
          "3|expression|TEXT|1|∅|0", "4|message|TEXT|1|∅|0", "5|resource_ids_json|TEXT|1|'[]'|0",
          "6|evidence_json|TEXT|1|'[]'|0", "7|rule_version|INTEGER|1|1|0"}},
        {"zareve_evidence_documents",
         {"0|evidence_id|TEXT|0|∅|1", "1|resource_id|TEXT|1|∅|0", "2|evidence_type|TEXT|1|∅|0",
          "3|title|TEXT|1|∅|0", "4|authors_json|TEXT|1|'[]'|0", "5|organization|TEXT|0|∅|0",
          "6|journal|TEXT|0|∅|0", "7|doi|TEXT|0|∅|0", "8|pmid|TEXT|0|∅|0",
          "9|publication_year|INTEGER|0|∅|0", "10|edition|TEXT|0|∅|0",
          "11|recommendation_grade|TEXT|0|∅|0", "12|evidence_level|TEXT|0|∅|0",
          "13|license_status|TEXT|1|∅|0", "14|extraction_status|TEXT|1|∅|0",
          "15|source_url|TEXT|0|∅|0", "16|file_checksum|TEXT|0|∅|0", "17|version|INTEGER|1|1|0",
          "18|release_id|TEXT|1|''|0"}},
        {"zareve_evidence_sections",
         {"0|section_id|TEXT|0|∅|1", "1|evidence_id|TEXT|1|∅|0", "2|section_key|TEXT|1|∅|0",
          "3|heading|TEXT|0|∅|0", "4|content|TEXT|1|∅|0", "5|text_hash|TEXT|1|∅|0",
          "6|page_start|INTEGER|0|∅|0", "7|page_end|INTEGER|0|∅|0",
          "8|paragraph_start|INTEGER|0|∅|0", "9|paragraph_end|INTEGER|0|∅|0",
          "10|evidence_level|TEXT|0|∅|0", "11|recommendation_grade|TEXT|0|∅|0",
          "12|version|INTEGER|1|1|0", "13|release_id|TEXT|1|''|0"}},
        {"zareve_bindings",
         {"0|binding_id|TEXT|0|∅|1", "1|resource_id|TEXT|1|∅|0", "2|resource_version|INTEGER|1|∅|0",
          "3|target_system|TEXT|1|∅|0", "4|target_type|TEXT|1|∅|0", "5|target_key_json|TEXT|1|∅|0",
          "6|adapter_version|TEXT|1|∅|0", "7|binding_status|TEXT|1|∅|0"}},
        {"zareve_resource_fts",
         {"0|resource_id||0|∅|0", "1|name||0|∅|0", "2|aliases||0|∅|0", "3|tags||0|∅|0",
          "4|summary||0|∅|0", "5|indications||0|∅|0"}},
        {"zareve_evidence_fts",
         {"0|evidence_id||0|∅|0", "1|title||0|∅|0", "2|authors||0|∅|0", "3|organization||0|∅|0",
          "4|keywords||0|∅|0", "5|abstract||0|∅|0", "6|section_title||0|∅|0", "7|excerpt||0|∅|0"}},
    };
    for (const auto& [table, columns] : tables) {
        EXPECT_EQ(zareveRowsOf(db, std::string("PRAGMA table_info(") + table + ")"), columns)
            << table;
    }
    // name | unique | origin, sorted by name
    const auto indexes = [&](const char* table) {
        QStringList rows = zareveRowsOf(
            db, std::string("SELECT name, \"unique\", origin FROM pragma_index_list('") + table +
                    "') ORDER BY name");
        return rows;
    };
    EXPECT_EQ(indexes("zareve_bindings"), (QStringList{"idx_zareve_bindings_resource|0|c",
                                                       "sqlite_autoindex_zareve_bindings_1|1|pk"}));
    EXPECT_EQ(indexes("zareve_resources"),
              (QStringList{"idx_zareve_resources_release|0|c", "idx_zareve_resources_type|0|c",
                           "sqlite_autoindex_zareve_resources_1|1|pk"}));
    EXPECT_EQ(indexes("zareve_resource_relations"),
              (QStringList{"idx_zareve_relations_source|0|c",
                           "sqlite_autoindex_zareve_resource_relations_1|1|pk"}));
    EXPECT_EQ(indexes("zareve_evidence_documents"),
              (QStringList{"idx_zareve_evidence_type|0|c",
                           "sqlite_autoindex_zareve_evidence_documents_1|1|pk"}));
    EXPECT_EQ(indexes("zareve_evidence_sections"),
              (QStringList{"idx_zareve_sections_evidence|0|c",
                           "sqlite_autoindex_zareve_evidence_sections_1|1|pk",
                           "sqlite_autoindex_zareve_evidence_sections_2|1|u"}));
    const std::pair<const char*, QStringList> indexColumns[] = {
        {"idx_zareve_bindings_resource", {"resource_id", "resource_version"}},
        {"idx_zareve_resources_type", {"resource_type", "resource_subtype"}},
        {"idx_zareve_resources_release", {"release_id"}},
        {"idx_zareve_relations_source", {"source_resource_id", "sort_order"}},
        {"idx_zareve_evidence_type", {"evidence_type", "publication_year"}},
        {"idx_zareve_sections_evidence", {"evidence_id", "section_key"}},
        {"sqlite_autoindex_zareve_evidence_sections_2", {"evidence_id", "section_key", "version"}},
    };
    for (const auto& [index, columns] : indexColumns) {
        EXPECT_EQ(zareveRowsOf(db, std::string("SELECT name FROM pragma_index_info('") + index +
                                       "') ORDER BY seqno"),
                  columns)
            << index;
    }
    // table | from | to | on_delete
    const auto foreignKeys = [&](const char* table) {
        return zareveRowsOf(db, std::string("SELECT \"table\", \"from\", \"to\", on_delete FROM "
                                            "pragma_foreign_key_list('") +
                                    table + "') ORDER BY \"from\"");
    };
    EXPECT_EQ(foreignKeys("zareve_resource_relations"),
              (QStringList{"zareve_resources|source_resource_id|resource_id|CASCADE",
                           "zareve_resources|target_resource_id|resource_id|CASCADE"}));
    EXPECT_EQ(foreignKeys("zareve_evidence_documents"),
              QStringList{"zareve_resources|resource_id|resource_id|CASCADE"});
    EXPECT_EQ(foreignKeys("zareve_evidence_sections"),
              QStringList{"zareve_evidence_documents|evidence_id|evidence_id|CASCADE"});
    EXPECT_EQ(foreignKeys("zareve_bindings"),
              QStringList{"zareve_resources|resource_id|resource_id|CASCADE"});
    EXPECT_EQ(foreignKeys("zareve_rules"), QStringList{});
}

TEST_F(ZareveDatabaseTest, OpenJudgesFixtureFilesByTheirSchema) {
    struct Case {
        const char* name;
        std::string sql;
        bool withSchema;
        QString failure;
    };
    const QList<Case> cases = {
        {"v0", "PRAGMA user_version = 0", false, "ok"},
        {"v1", "", true, "ok"},
        {"v2", "PRAGMA user_version = 2", false,
         "ZareveDatabaseSchemaException: Database schema 2 is newer than supported version 1"},
        {"v-1", "PRAGMA user_version = -1", false,
         "ZareveDatabaseSchemaException: No migration registered from -1 to 1"},
        {"no-fts", "DROP TABLE zareve_evidence_fts", true,
         "ZareveDatabaseIntegrityException: Missing Zareve tables: zareve_evidence_fts"},
        {"no-tables", "DROP TABLE zareve_rules; DROP TABLE zareve_resource_fts", true,
         "ZareveDatabaseIntegrityException: Missing Zareve tables: zareve_rules, "
         "zareve_resource_fts"},
        {"dangling",
         "INSERT INTO zareve_resource_relations(relation_id, source_resource_id, "
         "target_resource_id, relation_type) VALUES ('r', 'gone', 'gone', 't')",
         true, "ZareveDatabaseIntegrityException: Foreign-key references are invalid"},
    };
    for (const Case& c : cases) {
        const QString file = fixture(c.name, c.sql, c.withSchema);
        const QByteArray before = testing_support::contentOf(file);
        EXPECT_EQ(failureOf(ZareveDatabase::open(file)), c.failure) << c.name;
        if (c.failure != "ok") {
            EXPECT_EQ(testing_support::contentOf(file), before) << c.name;
            // The failed open closed its connection.
            EXPECT_EQ(openDescriptorsOf(file), 0) << c.name;
        }
    }
}

TEST_F(ZareveDatabaseTest, SnapshotChecksTheActiveRelease) {
    const std::string resource =
        "INSERT INTO zareve_resources(resource_id, resource_type, name, resource_version, "
        "lifecycle_status, review_status, updated_at, release_id) VALUES ('x', 'drug', 'X', 1, "
        "'draft', 'pending', 't', ";
    const std::string active = "UPDATE zareve_meta SET value = ";
    struct Case {
        const char* name;
        std::string sql;
        std::optional<QString> expected;
        QString failure;
    };
    const QList<Case> cases = {
        {"match", active + "'r1' WHERE key = 'activeReleaseId'; " + resource + "'r1')", "r1", "ok"},
        {"any release", active + "'r1' WHERE key = 'activeReleaseId'", std::nullopt, "ok"},
        {"other expected", active + "'r1' WHERE key = 'activeReleaseId'", "r9",
         "ZareveDatabaseIntegrityException: Active release r1 does not match r9"},
        {"blank", active + "'  ' WHERE key = 'activeReleaseId'", std::nullopt,
         "ZareveDatabaseIntegrityException: Active release is empty"},
        {"no row", "DELETE FROM zareve_meta WHERE key = 'activeReleaseId'", std::nullopt,
         "ZareveDatabaseIntegrityException: Active release is empty"},
        {"other release", active + "'r1' WHERE key = 'activeReleaseId'; " + resource + "'r2')",
         std::nullopt, "ZareveDatabaseIntegrityException: Resource release mismatch"},
    };
    for (const Case& c : cases) {
        const QString file = fixture(c.name, c.sql);
        auto handle = runTask(ZareveDatabase::open(file));
        EXPECT_EQ(failureOf(handle->verifySnapshot(c.expected)), c.failure) << c.name;
        handle->dispose();
    }
}

}  // namespace
}  // namespace velmora
