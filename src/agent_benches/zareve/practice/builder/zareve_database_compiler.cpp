#include "agent_benches/zareve/practice/builder/zareve_database_compiler.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "agent_benches/zareve/practice/builder/zareve_row_encoder.h"
#include "agent_benches/zareve/practice/builder/zareve_row_pipeline.h"
#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "agent_benches/zareve/practice/zareve_job.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "framework/data/sqlite/sqlite_database.h"

namespace velmora {

namespace {

using namespace Qt::StringLiterals;

// The rows ordered by the text of `column`, by UTF-16 code units.
QList<const ZareveSourceRow*> zareveRowsSortedBy(const QList<ZareveSourceRow>& rows,
                                                 const QString& column) {
    std::vector<std::pair<QString, const ZareveSourceRow*>> keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (const ZareveSourceRow& r : rows) keyed.emplace_back(r.value(column), &r);
    const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Source files often list their rows in id order already: one pass proves it.
    if (!std::is_sorted(keyed.begin(), keyed.end(), byKey)) {
        std::stable_sort(keyed.begin(), keyed.end(), byKey);
    }
    QList<const ZareveSourceRow*> out;
    out.reserve(rows.size());
    for (const auto& [key, row] : keyed) out.append(row);
    return out;
}

using ZareveOneStatement = std::array<ZareveCells, 1>;
using ZareveTwoStatements = std::array<ZareveCells, 2>;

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
    insertZareveRows<2>({&insert, &fts}, zareveRowsSortedBy(bundle.resources, u"resource_id"_s),
                        [&releaseId](const ZareveSourceRow& row) {
                            return ZareveTwoStatements{ZareveRowEncoder(row)
                                                           .asWritten(u"resource_id"_s)
                                                           .asWritten(u"resource_type"_s)
                                                           .nullIfEmpty(u"resource_subtype"_s)
                                                           .asWritten(u"name"_s)
                                                           .canonical(u"aliases_json"_s)
                                                           .canonical(u"tags_json"_s)
                                                           .canonical(u"scope_json"_s)
                                                           .canonical(u"payload_json"_s)
                                                           .canonical(u"evidence_json"_s)
                                                           .nullIfEmpty(u"summary"_s)
                                                           .nullIfEmpty(u"indications"_s)
                                                           .integer(u"resource_version"_s)
                                                           .asWritten(u"lifecycle_status"_s)
                                                           .asWritten(u"review_status"_s)
                                                           .asWritten(u"updated_at"_s)
                                                           .text(releaseId)
                                                           .take(),
                                                       ZareveRowEncoder(row)
                                                           .asWritten(u"resource_id"_s)
                                                           .asWritten(u"name"_s)
                                                           .listText(u"aliases_json"_s)
                                                           .listText(u"tags_json"_s)
                                                           .asWritten(u"summary"_s)
                                                           .asWritten(u"indications"_s)
                                                           .take()};
                        });
}

void writeZareveRelations(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_resource_relations(relation_id, source_resource_id, "
        "target_resource_id, relation_type, sort_order, is_required, condition_json) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insertZareveRows<1>(
        {&insert}, zareveRowsSortedBy(bundle.relations, u"relation_id"_s),
        [](const ZareveSourceRow& row) {
            return ZareveOneStatement{ZareveRowEncoder(row)
                                          .asWritten(u"relation_id"_s)
                                          .asWritten(u"source_resource_id"_s)
                                          .asWritten(u"target_resource_id"_s)
                                          .asWritten(u"relation_type"_s)
                                          .integer(u"sort_order"_s)
                                          .integer(row.value(u"is_required"_s) == u"true" ? 1 : 0)
                                          .canonical(u"condition_json"_s)
                                          .take()};
        });
}

void writeZareveRules(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_rules(rule_id, rule_type, severity, expression, message, "
        "resource_ids_json, evidence_json, rule_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insertZareveRows<1>({&insert}, zareveRowsSortedBy(bundle.rules, u"rule_id"_s),
                        [](const ZareveSourceRow& row) {
                            return ZareveOneStatement{ZareveRowEncoder(row)
                                                          .asWritten(u"rule_id"_s)
                                                          .asWritten(u"rule_type"_s)
                                                          .asWritten(u"severity"_s)
                                                          .asWritten(u"expression"_s)
                                                          .asWritten(u"message"_s)
                                                          .canonical(u"resource_ids_json"_s)
                                                          .canonical(u"evidence_ids_json"_s)
                                                          .integer(u"rule_version"_s)
                                                          .take()};
                        });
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
    insertZareveRows<2>(
        {&insert, &fts}, zareveRowsSortedBy(bundle.evidenceDocuments, u"evidence_id"_s),
        [&releaseId, &sectionsOf = std::as_const(sectionsOf)](const ZareveSourceRow& row) {
            QStringList headings;
            QStringList contents;
            for (const ZareveSourceRow* s : sectionsOf.value(row.value(u"evidence_id"_s))) {
                headings.append(s->value(u"heading"_s));
                contents.append(s->value(u"content"_s));
            }
            return ZareveTwoStatements{ZareveRowEncoder(row)
                                           .asWritten(u"evidence_id"_s)
                                           .asWritten(u"resource_id"_s)
                                           .asWritten(u"evidence_type"_s)
                                           .asWritten(u"title"_s)
                                           .canonical(u"authors_json"_s)
                                           .nullIfEmpty(u"organization"_s)
                                           .nullIfEmpty(u"journal"_s)
                                           .nullIfEmpty(u"doi"_s)
                                           .nullIfEmpty(u"pmid"_s)
                                           .integer(u"publication_year"_s)
                                           .nullIfEmpty(u"edition"_s)
                                           .nullIfEmpty(u"recommendation_grade"_s)
                                           .nullIfEmpty(u"evidence_level"_s)
                                           .asWritten(u"license_status"_s)
                                           .asWritten(u"extraction_status"_s)
                                           .nullIfEmpty(u"source_url"_s)
                                           .nullIfEmpty(u"file_checksum"_s)
                                           .integer(u"version"_s)
                                           .text(releaseId)
                                           .take(),
                                       ZareveRowEncoder(row)
                                           .asWritten(u"evidence_id"_s)
                                           .asWritten(u"title"_s)
                                           .listText(u"authors_json"_s)
                                           .asWritten(u"organization"_s)
                                           .listText(u"keywords_json"_s)
                                           .asWritten(u"abstract"_s)
                                           .text(headings.join(u' '))
                                           .text(contents.join(u' '))
                                           .take()};
        });
    SQLite::Statement section(
        db,
        "INSERT INTO zareve_evidence_sections(section_id, evidence_id, section_key, heading, "
        "content, text_hash, page_start, page_end, paragraph_start, paragraph_end, "
        "evidence_level, recommendation_grade, version, release_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A section without a hash gets its text's, computed with the rest of its row on the pool.
    insertZareveRows<1>(
        {&section}, zareveRowsSortedBy(bundle.evidenceSections, u"section_id"_s),
        [&releaseId](const ZareveSourceRow& row) {
            return ZareveOneStatement{ZareveRowEncoder(row)
                                          .asWritten(u"section_id"_s)
                                          .asWritten(u"evidence_id"_s)
                                          .asWritten(u"section_key"_s)
                                          .nullIfEmpty(u"heading"_s)
                                          .textAndHash(u"content"_s, row.value(u"text_hash"_s))
                                          .integer(u"page_start"_s)
                                          .integer(u"page_end"_s)
                                          .integer(u"paragraph_start"_s)
                                          .integer(u"paragraph_end"_s)
                                          .nullIfEmpty(u"evidence_level"_s)
                                          .nullIfEmpty(u"recommendation_grade"_s)
                                          .integer(u"version"_s)
                                          .text(releaseId)
                                          .take()};
        });
}

void writeZareveBindings(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_bindings(binding_id, resource_id, resource_version, target_system, "
        "target_type, target_key_json, adapter_version, binding_status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insertZareveRows<1>({&insert}, zareveRowsSortedBy(bundle.bindings, u"binding_id"_s),
                        [](const ZareveSourceRow& row) {
                            return ZareveOneStatement{ZareveRowEncoder(row)
                                                          .asWritten(u"binding_id"_s)
                                                          .asWritten(u"resource_id"_s)
                                                          .integer(u"resource_version"_s)
                                                          .asWritten(u"target_system"_s)
                                                          .asWritten(u"target_type"_s)
                                                          .canonical(u"target_key_json"_s)
                                                          .asWritten(u"adapter_version"_s)
                                                          .asWritten(u"binding_status"_s)
                                                          .take()};
                        });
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
                                                       const QString& databasePath,
                                                       SnapshotCheck check) {
    if (report.hasErrors()) {
        throw framework::FormatError(QStringLiteral("Zareve source validation failed: ") +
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
        if (check == SnapshotCheck::beforeReturn) {
            ZareveDatabaseSchema::verifySnapshot(*db, releaseId);
        }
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
