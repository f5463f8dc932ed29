#include "velmora/core/zareve/builder/zareve_database_compiler.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "framework/core/errors.h"
#include "framework/core/json/json_text_form.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "velmora/core/utils/errors.h"
#include "velmora/core/zareve/zareve_canonical_json.h"
#include "velmora/core/zareve/zareve_database_schema.h"
#include "velmora/core/zareve/zareve_job.h"
#include "velmora/core/zareve/zareve_source_bundle.h"
#include "velmora/core/zareve/zareve_source_validator.h"
#include "velmora/core/zareve/zareve_values.h"

namespace velmora {

namespace {

// Binds one row's values by position, converting the source texts as the columns need.
class ZareveRowBinder {
public:
    ZareveRowBinder(SQLite::Statement& statement, const ZareveSourceRow& row)
        : _statement(statement), _row(row) {
        _statement.reset();
        _statement.clearBindings();
    }

    ZareveRowBinder& text(const QString& value) {
        _statement.bind(++_index, value.toStdString());
        return *this;
    }
    ZareveRowBinder& asWritten(const char* column) { return text(_row.value(column)); }
    ZareveRowBinder& nullIfEmpty(const char* column) {
        const QString v = _row.value(column);
        return v.isEmpty() ? null() : text(v);
    }
    // An integer, or NULL when the text reads as none (a NOT NULL column then refuses it).
    ZareveRowBinder& integer(const char* column) {
        const auto v = readZareveInteger(_row.value(column));
        if (!v) return null();
        _statement.bind(++_index, static_cast<int64_t>(*v));
        return *this;
    }
    ZareveRowBinder& integer(int64_t value) {
        _statement.bind(++_index, value);
        return *this;
    }
    ZareveRowBinder& canonical(const char* column) {
        const auto parsed = parseZareveJson(_row.value(column));
        if (!parsed) return null();
        _statement.bind(++_index, zareveCanonicalJson(*parsed).toStdString());
        return *this;
    }
    // The elements of a JSON list as texts joined by one blank; empty for anything else.
    ZareveRowBinder& listText(const char* column) {
        QStringList parts;
        if (const auto parsed = parseZareveJson(_row.value(column)); parsed && parsed->is_array()) {
            for (const framework::Json& e : *parsed) parts.append(framework::json::textForm(e));
        }
        return text(parts.join(u' '));
    }
    ZareveRowBinder& null() {
        _statement.bind(++_index);
        return *this;
    }
    void insert() { _statement.exec(); }

private:
    SQLite::Statement& _statement;
    const ZareveSourceRow& _row;
    int _index = 0;
};

// The rows ordered by the text of `column`, by UTF-16 code units.
QList<const ZareveSourceRow*> zareveRowsSortedBy(const QList<ZareveSourceRow>& rows,
                                                 const char* column) {
    QList<const ZareveSourceRow*> out;
    out.reserve(rows.size());
    for (const ZareveSourceRow& r : rows) out.append(&r);
    const QString key = QString::fromLatin1(column);
    std::stable_sort(out.begin(), out.end(), [&key](const auto* a, const auto* b) {
        return a->values.value(key) < b->values.value(key);
    });
    return out;
}

void writeZareveResources(SQLite::Database& db, const ZareveSourceBundle& bundle,
                          const QString& releaseId) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_resources(resource_id, resource_type, resource_subtype, name, "
        "aliases_json, tags_json, scope_json, payload_json, evidence_json, summary, indications, "
        "resource_version, lifecycle_status, review_status, updated_at, release_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement fts(db,
                          "INSERT INTO zareve_resource_fts(resource_id, name, aliases, tags, "
                          "summary, indications) VALUES (?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.resources, "resource_id")) {
        ZareveRowBinder(insert, *row)
            .asWritten("resource_id")
            .asWritten("resource_type")
            .nullIfEmpty("resource_subtype")
            .asWritten("name")
            .canonical("aliases_json")
            .canonical("tags_json")
            .canonical("scope_json")
            .canonical("payload_json")
            .canonical("evidence_json")
            .nullIfEmpty("summary")
            .nullIfEmpty("indications")
            .integer("resource_version")
            .asWritten("lifecycle_status")
            .asWritten("review_status")
            .asWritten("updated_at")
            .text(releaseId)
            .insert();
        ZareveRowBinder(fts, *row)
            .asWritten("resource_id")
            .asWritten("name")
            .listText("aliases_json")
            .listText("tags_json")
            .asWritten("summary")
            .asWritten("indications")
            .insert();
    }
}

void writeZareveRelations(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_resource_relations(relation_id, source_resource_id, "
        "target_resource_id, relation_type, sort_order, is_required, condition_json) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.relations, "relation_id")) {
        ZareveRowBinder(insert, *row)
            .asWritten("relation_id")
            .asWritten("source_resource_id")
            .asWritten("target_resource_id")
            .asWritten("relation_type")
            .integer("sort_order")
            .integer(row->value("is_required") == u"true" ? 1 : 0)
            .canonical("condition_json")
            .insert();
    }
}

void writeZareveRules(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_rules(rule_id, rule_type, severity, expression, message, "
        "resource_ids_json, evidence_json, rule_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.rules, "rule_id")) {
        ZareveRowBinder(insert, *row)
            .asWritten("rule_id")
            .asWritten("rule_type")
            .asWritten("severity")
            .asWritten("expression")
            .asWritten("message")
            .canonical("resource_ids_json")
            .canonical("evidence_ids_json")
            .integer("rule_version")
            .insert();
    }
}

void writeZareveEvidence(SQLite::Database& db, const ZareveSourceBundle& bundle,
                         const QString& releaseId) {
    QHash<QString, QList<const ZareveSourceRow*>> sectionsOf;
    for (const ZareveSourceRow& s : bundle.evidenceSections) {
        sectionsOf[s.value(QStringLiteral("evidence_id"))].append(&s);
    }
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_evidence_documents(evidence_id, resource_id, evidence_type, title, "
        "authors_json, organization, journal, doi, pmid, publication_year, edition, "
        "recommendation_grade, evidence_level, license_status, extraction_status, source_url, "
        "file_checksum, version, release_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement fts(db,
                          "INSERT INTO zareve_evidence_fts(evidence_id, title, authors, "
                          "organization, keywords, abstract, section_title, excerpt) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.evidenceDocuments, "evidence_id")) {
        ZareveRowBinder(insert, *row)
            .asWritten("evidence_id")
            .asWritten("resource_id")
            .asWritten("evidence_type")
            .asWritten("title")
            .canonical("authors_json")
            .nullIfEmpty("organization")
            .nullIfEmpty("journal")
            .nullIfEmpty("doi")
            .nullIfEmpty("pmid")
            .integer("publication_year")
            .nullIfEmpty("edition")
            .nullIfEmpty("recommendation_grade")
            .nullIfEmpty("evidence_level")
            .asWritten("license_status")
            .asWritten("extraction_status")
            .nullIfEmpty("source_url")
            .nullIfEmpty("file_checksum")
            .integer("version")
            .text(releaseId)
            .insert();
        QStringList headings;
        QStringList contents;
        for (const ZareveSourceRow* s :
             sectionsOf.value(row->value(QStringLiteral("evidence_id")))) {
            headings.append(s->value(QStringLiteral("heading")));
            contents.append(s->value(QStringLiteral("content")));
        }
        ZareveRowBinder(fts, *row)
            .asWritten("evidence_id")
            .asWritten("title")
            .listText("authors_json")
            .asWritten("organization")
            .listText("keywords_json")
            .asWritten("abstract")
            .text(headings.join(u' '))
            .text(contents.join(u' '))
            .insert();
    }
    SQLite::Statement section(
        db,
        "INSERT INTO zareve_evidence_sections(section_id, evidence_id, section_key, heading, "
        "content, text_hash, page_start, page_end, paragraph_start, paragraph_end, "
        "evidence_level, recommendation_grade, version, release_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.evidenceSections, "section_id")) {
        const QString hash = row->value(QStringLiteral("text_hash"));
        ZareveRowBinder(section, *row)
            .asWritten("section_id")
            .asWritten("evidence_id")
            .asWritten("section_key")
            .nullIfEmpty("heading")
            .asWritten("content")
            .text(hash.isEmpty() ? zareveSectionHash(row->value(QStringLiteral("content"))) : hash)
            .integer("page_start")
            .integer("page_end")
            .integer("paragraph_start")
            .integer("paragraph_end")
            .nullIfEmpty("evidence_level")
            .nullIfEmpty("recommendation_grade")
            .integer("version")
            .text(releaseId)
            .insert();
    }
}

void writeZareveBindings(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_bindings(binding_id, resource_id, resource_version, target_system, "
        "target_type, target_key_json, adapter_version, binding_status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.bindings, "binding_id")) {
        ZareveRowBinder(insert, *row)
            .asWritten("binding_id")
            .asWritten("resource_id")
            .integer("resource_version")
            .asWritten("target_system")
            .asWritten("target_type")
            .canonical("target_key_json")
            .asWritten("adapter_version")
            .asWritten("binding_status")
            .insert();
    }
}

void writeZareveMeta(SQLite::Database& db, const ZareveSourceRow& release,
                     const QString& releaseId) {
    SQLite::Statement insert(db, "INSERT OR REPLACE INTO zareve_meta(key, value) VALUES (?, ?)");
    const std::pair<const char*, QString> entries[] = {
        {"activeReleaseId", releaseId},
        {"snapshotState", QStringLiteral("active")},
        {"datasetVersion", release.value(QStringLiteral("dataset_version"))},
        {"ruleCompilerVersion", release.value(QStringLiteral("rule_compiler_version"))},
        {"sourceCommit", release.value(QStringLiteral("source_commit"))},
    };
    for (const auto& [key, value] : entries) {
        insert.reset();
        insert.bind(1, key);
        insert.bind(2, value.toStdString());
        insert.exec();
    }
}

void fillZareveTables(SQLite::Database& db, const ZareveSourceBundle& bundle,
                      const QString& releaseId) {
    db.exec("BEGIN IMMEDIATE");
    try {
        writeZareveResources(db, bundle, releaseId);
        writeZareveRelations(db, bundle);
        writeZareveRules(db, bundle);
        writeZareveEvidence(db, bundle, releaseId);
        writeZareveBindings(db, bundle);
        writeZareveMeta(db, bundle.release.front(), releaseId);
        db.exec("COMMIT");
    } catch (...) {
        // The fill's own failure is what the caller needs; a rollback that fails too (a COMMIT
        // that already ended the transaction) adds nothing to it.
        try {
            db.exec("ROLLBACK");
        } catch (const SQLite::Exception&) {
        }
        throw;
    }
}

struct ZareveCompileWork {
    ZareveSourceBundle bundle;
    QString databasePath;

    ZareveCompileResult operator()() const {
        const ZareveValidationReport report = ZareveSourceValidator().validate(bundle);
        return ZareveDatabaseCompiler::compileNow(bundle, report, databasePath);
    }
};

}  // namespace

ZareveCompileResult ZareveDatabaseCompiler::compileNow(const ZareveSourceBundle& bundle,
                                                       const ZareveValidationReport& report,
                                                       const QString& databasePath) {
    if (report.hasErrors()) {
        throw FormatError(QStringLiteral("Zareve source validation failed: ") +
                          framework::json::dump(report.toJson()));
    }
    if (QFileInfo::exists(databasePath)) {
        throw framework::IoError(QStringLiteral("Refusing to overwrite Zareve database: ") +
                                 databasePath);
    }
    std::unique_ptr<SQLite::Database> db;
    try {
        if (!QDir().mkpath(QFileInfo(databasePath).absolutePath())) {
            throw framework::IoError(QStringLiteral("Cannot create the folder of ") + databasePath);
        }
        db = framework::openSqliteDatabase(databasePath, false);
        db->exec("PRAGMA page_size = 4096");
        db->exec("PRAGMA journal_mode = DELETE");
        db->exec("PRAGMA synchronous = FULL");
        ZareveDatabaseSchema::create(*db);
        const QString releaseId = bundle.release.front().value(QStringLiteral("release_id"));
        fillZareveTables(*db, bundle, releaseId);
        db->exec("PRAGMA optimize");
        ZareveDatabaseSchema::verifySnapshot(*db, releaseId);
        db.reset();
    } catch (...) {
        db.reset();
        QFile::remove(databasePath);
        QFile::remove(databasePath + QStringLiteral("-journal"));
        throw;
    }
    return {int(bundle.resources.size()), int(bundle.relations.size()), int(bundle.rules.size()),
            int(bundle.evidenceDocuments.size()), int(bundle.evidenceSections.size())};
}

QCoro::Task<ZareveCompileResult> ZareveDatabaseCompiler::compile(ZareveSourceBundle bundle,
                                                                 QString databasePath) const {
    QCoro::Task<ZareveCompileResult> compiling =
        runZareveJob(ZareveCompileWork{std::move(bundle), std::move(databasePath)});
    co_return co_await std::move(compiling);
}

}  // namespace velmora
