#include "agent_benches/zareve/practice/zareve_database_schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QStringList>
#include <set>
#include <string>

#include "agent_benches/zareve/practice/zareve_database_errors.h"
#include "framework/data/sqlite/sqlite_statement.h"

namespace velmora::ZareveDatabaseSchema {

namespace {

constexpr const char* kZareveSchemaStatements[] = {
    R"(CREATE TABLE IF NOT EXISTS zareve_meta (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL))",
    R"(CREATE TABLE IF NOT EXISTS zareve_resources (
        resource_id TEXT PRIMARY KEY,
        resource_type TEXT NOT NULL,
        resource_subtype TEXT,
        name TEXT NOT NULL,
        aliases_json TEXT NOT NULL DEFAULT '[]',
        tags_json TEXT NOT NULL DEFAULT '[]',
        scope_json TEXT NOT NULL DEFAULT '{}',
        payload_json TEXT NOT NULL DEFAULT '{}',
        evidence_json TEXT NOT NULL DEFAULT '[]',
        summary TEXT,
        indications TEXT,
        resource_version INTEGER NOT NULL,
        lifecycle_status TEXT NOT NULL,
        review_status TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        release_id TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE IF NOT EXISTS zareve_resource_relations (
        relation_id TEXT PRIMARY KEY,
        source_resource_id TEXT NOT NULL
            REFERENCES zareve_resources(resource_id) ON DELETE CASCADE,
        target_resource_id TEXT NOT NULL
            REFERENCES zareve_resources(resource_id) ON DELETE CASCADE,
        relation_type TEXT NOT NULL,
        sort_order INTEGER NOT NULL DEFAULT 0,
        is_required INTEGER NOT NULL DEFAULT 0,
        condition_json TEXT))",
    R"(CREATE TABLE IF NOT EXISTS zareve_rules (
        rule_id TEXT PRIMARY KEY,
        rule_type TEXT NOT NULL,
        severity TEXT NOT NULL,
        expression TEXT NOT NULL,
        message TEXT NOT NULL,
        resource_ids_json TEXT NOT NULL DEFAULT '[]',
        evidence_json TEXT NOT NULL DEFAULT '[]',
        rule_version INTEGER NOT NULL DEFAULT 1))",
    R"(CREATE TABLE IF NOT EXISTS zareve_evidence_documents (
        evidence_id TEXT PRIMARY KEY,
        resource_id TEXT NOT NULL REFERENCES zareve_resources(resource_id) ON DELETE CASCADE,
        evidence_type TEXT NOT NULL,
        title TEXT NOT NULL,
        authors_json TEXT NOT NULL DEFAULT '[]',
        organization TEXT,
        journal TEXT,
        doi TEXT,
        pmid TEXT,
        publication_year INTEGER,
        edition TEXT,
        recommendation_grade TEXT,
        evidence_level TEXT,
        license_status TEXT NOT NULL,
        extraction_status TEXT NOT NULL,
        source_url TEXT,
        file_checksum TEXT,
        version INTEGER NOT NULL DEFAULT 1,
        release_id TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE IF NOT EXISTS zareve_evidence_sections (
        section_id TEXT PRIMARY KEY,
        evidence_id TEXT NOT NULL
            REFERENCES zareve_evidence_documents(evidence_id) ON DELETE CASCADE,
        section_key TEXT NOT NULL,
        heading TEXT,
        content TEXT NOT NULL,
        text_hash TEXT NOT NULL,
        page_start INTEGER,
        page_end INTEGER,
        paragraph_start INTEGER,
        paragraph_end INTEGER,
        evidence_level TEXT,
        recommendation_grade TEXT,
        version INTEGER NOT NULL DEFAULT 1,
        release_id TEXT NOT NULL DEFAULT '',
        UNIQUE (evidence_id, section_key, version)))",
    R"(CREATE TABLE IF NOT EXISTS zareve_bindings (
        binding_id TEXT PRIMARY KEY,
        resource_id TEXT NOT NULL REFERENCES zareve_resources(resource_id) ON DELETE CASCADE,
        resource_version INTEGER NOT NULL,
        target_system TEXT NOT NULL,
        target_type TEXT NOT NULL,
        target_key_json TEXT NOT NULL,
        adapter_version TEXT NOT NULL,
        binding_status TEXT NOT NULL))",
    R"(CREATE VIRTUAL TABLE IF NOT EXISTS zareve_resource_fts USING fts5(
        resource_id UNINDEXED, name, aliases, tags, summary, indications))",
    R"(CREATE VIRTUAL TABLE IF NOT EXISTS zareve_evidence_fts USING fts5(
        evidence_id UNINDEXED, title, authors, organization, keywords, abstract, section_title,
        excerpt))",
    "CREATE INDEX IF NOT EXISTS idx_zareve_bindings_resource "
    "ON zareve_bindings (resource_id, resource_version)",
    "CREATE INDEX IF NOT EXISTS idx_zareve_resources_type "
    "ON zareve_resources (resource_type, resource_subtype)",
    "CREATE INDEX IF NOT EXISTS idx_zareve_resources_release ON zareve_resources (release_id)",
    "CREATE INDEX IF NOT EXISTS idx_zareve_relations_source "
    "ON zareve_resource_relations (source_resource_id, sort_order)",
    "CREATE INDEX IF NOT EXISTS idx_zareve_evidence_type "
    "ON zareve_evidence_documents (evidence_type, publication_year)",
    "CREATE INDEX IF NOT EXISTS idx_zareve_sections_evidence "
    "ON zareve_evidence_sections (evidence_id, section_key)",
};

constexpr const char* kZareveRequiredTables[] = {
    "zareve_meta",     "zareve_resources",          "zareve_resource_relations",
    "zareve_rules",    "zareve_evidence_documents", "zareve_evidence_sections",
    "zareve_bindings", "zareve_resource_fts",       "zareve_evidence_fts"};

int zarevePragmaInt(SQLite::Database& db, const char* pragma) {
    SQLite::Statement query(db, pragma);
    return query.executeStep() ? query.getColumn(0).getInt() : 0;
}

}  // namespace

void create(SQLite::Database& db) {
    db.exec("PRAGMA foreign_keys = ON");
    for (const char* statement : kZareveSchemaStatements) db.exec(statement);
    db.exec("INSERT OR REPLACE INTO zareve_meta(key, value) VALUES ('schemaVersion', '1')");
    db.exec("INSERT OR IGNORE INTO zareve_meta(key, value) VALUES ('activeReleaseId', '')");
    db.exec("INSERT OR IGNORE INTO zareve_meta(key, value) VALUES ('snapshotState', 'active')");
    db.exec("PRAGMA user_version = 1");
}

bool prepare(SQLite::Database& db) {
    const int version = zarevePragmaInt(db, "PRAGMA user_version");
    if (version > kVersion) {
        throw ZareveDatabaseSchemaException(
            QStringLiteral("Database schema %1 is newer than supported version %2")
                .arg(version)
                .arg(kVersion));
    }
    if (version == 0) {
        create(db);
        return false;
    }
    if (version < kVersion) {
        // No migration step is registered.
        throw ZareveDatabaseSchemaException(
            QStringLiteral("No migration registered from %1 to %2").arg(version).arg(kVersion));
    }
    return true;
}

void verifyIntegrity(SQLite::Database& db) {
    std::set<std::string> present;
    SQLite::Statement tables(
        db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'virtual table')");
    while (tables.executeStep()) present.insert(tables.getColumn(0).getString());
    QStringList missing;
    for (const char* name : kZareveRequiredTables) {
        if (!present.count(name)) missing.append(QString::fromLatin1(name));
    }
    if (!missing.isEmpty()) {
        throw ZareveDatabaseIntegrityException(QStringLiteral("Missing Zareve tables: ") +
                                               missing.join(QStringLiteral(", ")));
    }
    SQLite::Statement integrity(db, "PRAGMA integrity_check");
    if (!integrity.executeStep() || integrity.getColumn(0).getString() != "ok") {
        throw ZareveDatabaseIntegrityException(QStringLiteral("SQLite integrity_check failed"));
    }
    SQLite::Statement foreignKeys(db, "PRAGMA foreign_key_check");
    if (foreignKeys.executeStep()) {
        throw ZareveDatabaseIntegrityException(
            QStringLiteral("Foreign-key references are invalid"));
    }
    SQLite::Statement resourceProbe(db, "SELECT rowid FROM zareve_resource_fts LIMIT 1");
    resourceProbe.executeStep();
    SQLite::Statement evidenceProbe(db, "SELECT rowid FROM zareve_evidence_fts LIMIT 1");
    evidenceProbe.executeStep();
}

std::optional<QString> meta(SQLite::Database& db, const QString& key) {
    SQLite::Statement query(db, "SELECT value FROM zareve_meta WHERE key = ?");
    query.bind(1, key.toStdString());
    if (!query.executeStep()) return std::nullopt;
    return framework::sqliteText(query.getColumn(0));
}

void verifySnapshot(SQLite::Database& db, const std::optional<QString>& expectedReleaseId) {
    verifyIntegrity(db);
    const QString active = meta(db, QStringLiteral("activeReleaseId")).value_or(QString());
    if (active.trimmed().isEmpty()) {
        throw ZareveDatabaseIntegrityException(QStringLiteral("Active release is empty"));
    }
    if (expectedReleaseId && *expectedReleaseId != active) {
        throw ZareveDatabaseIntegrityException(
            QStringLiteral("Active release %1 does not match %2").arg(active, *expectedReleaseId));
    }
    SQLite::Statement other(
        db, "SELECT resource_id FROM zareve_resources WHERE release_id <> ? LIMIT 1");
    other.bind(1, active.toStdString());
    if (other.executeStep()) {
        throw ZareveDatabaseIntegrityException(QStringLiteral("Resource release mismatch"));
    }
}

}  // namespace velmora::ZareveDatabaseSchema
