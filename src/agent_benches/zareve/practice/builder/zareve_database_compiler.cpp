#include "agent_benches/zareve/practice/builder/zareve_database_compiler.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "agent_benches/zareve/practice/zareve_database_schema.h"
#include "agent_benches/zareve/practice/zareve_job.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_source_validator.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/core/errors.h"
#include "framework/core/json/format_error.h"
#include "framework/core/json/json_text_form.h"
#include "framework/data/sqlite/sqlite_database.h"
#include "velmora/core/utils/compact_json.h"

namespace velmora {

namespace {

using namespace Qt::StringLiterals;

// Binds one row's values by position, converting the source texts as the columns need. The
// texts stay in the binder until the row is inserted, so SQLite need not copy them.
class ZareveRowBinder {
public:
    ZareveRowBinder(SQLite::Statement& statement, const ZareveSourceRow& row)
        : _statement(statement), _row(row) {
        _statement.reset();
        _statement.clearBindings();
    }

    ZareveRowBinder& text(const QString& value) { return utf8(value.toStdString()); }
    ZareveRowBinder& asWritten(const QString& column) { return text(_row.value(column)); }
    ZareveRowBinder& nullIfEmpty(const QString& column) {
        const QString v = _row.value(column);
        return v.isEmpty() ? null() : text(v);
    }
    // An integer, or NULL when the text reads as none (a NOT NULL column then refuses it).
    ZareveRowBinder& integer(const QString& column) {
        const auto v = readZareveInteger(_row.value(column));
        if (!v) return null();
        _statement.bind(++_index, static_cast<int64_t>(*v));
        return *this;
    }
    ZareveRowBinder& integer(int64_t value) {
        _statement.bind(++_index, value);
        return *this;
    }
    ZareveRowBinder& canonical(const QString& column) {
        const auto parsed = parseZareveJson(_row.value(column));
        if (!parsed) return null();
        return utf8(compactJson(*parsed, JsonKeyOrder::SortedUtf16).toStdString());
    }
    // The elements of a JSON list as texts joined by one blank; empty for anything else.
    ZareveRowBinder& listText(const QString& column) {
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
    ZareveRowBinder& utf8(std::string value) {
        std::string& kept = _texts.at(std::size_t(_index));
        kept = std::move(value);
        _statement.bindNoCopy(++_index, kept);
        return *this;
    }

    SQLite::Statement& _statement;
    const ZareveSourceRow& _row;
    int _index = 0;
    std::array<std::string, 20> _texts;  // the widest table has 19 columns
};

// The rows ordered by the text of `column`, by UTF-16 code units.
QList<const ZareveSourceRow*> zareveRowsSortedBy(const QList<ZareveSourceRow>& rows,
                                                 const QString& column) {
    std::vector<std::pair<QString, const ZareveSourceRow*>> keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (const ZareveSourceRow& r : rows) keyed.emplace_back(r.value(column), &r);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<const ZareveSourceRow*> out;
    out.reserve(rows.size());
    for (const auto& [key, row] : keyed) out.append(row);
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
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.resources, u"resource_id"_s)) {
        ZareveRowBinder(insert, *row)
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
            .insert();
        ZareveRowBinder(fts, *row)
            .asWritten(u"resource_id"_s)
            .asWritten(u"name"_s)
            .listText(u"aliases_json"_s)
            .listText(u"tags_json"_s)
            .asWritten(u"summary"_s)
            .asWritten(u"indications"_s)
            .insert();
    }
}

void writeZareveRelations(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_resource_relations(relation_id, source_resource_id, "
        "target_resource_id, relation_type, sort_order, is_required, condition_json) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.relations, u"relation_id"_s)) {
        ZareveRowBinder(insert, *row)
            .asWritten(u"relation_id"_s)
            .asWritten(u"source_resource_id"_s)
            .asWritten(u"target_resource_id"_s)
            .asWritten(u"relation_type"_s)
            .integer(u"sort_order"_s)
            .integer(row->value("is_required") == u"true" ? 1 : 0)
            .canonical(u"condition_json"_s)
            .insert();
    }
}

void writeZareveRules(SQLite::Database& db, const ZareveSourceBundle& bundle) {
    SQLite::Statement insert(
        db,
        "INSERT INTO zareve_rules(rule_id, rule_type, severity, expression, message, "
        "resource_ids_json, evidence_json, rule_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.rules, u"rule_id"_s)) {
        ZareveRowBinder(insert, *row)
            .asWritten(u"rule_id"_s)
            .asWritten(u"rule_type"_s)
            .asWritten(u"severity"_s)
            .asWritten(u"expression"_s)
            .asWritten(u"message"_s)
            .canonical(u"resource_ids_json"_s)
            .canonical(u"evidence_ids_json"_s)
            .integer(u"rule_version"_s)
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
    for (const ZareveSourceRow* row :
         zareveRowsSortedBy(bundle.evidenceDocuments, u"evidence_id"_s)) {
        ZareveRowBinder(insert, *row)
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
            .insert();
        QStringList headings;
        QStringList contents;
        for (const ZareveSourceRow* s :
             sectionsOf.value(row->value(QStringLiteral("evidence_id")))) {
            headings.append(s->value(QStringLiteral("heading")));
            contents.append(s->value(QStringLiteral("content")));
        }
        ZareveRowBinder(fts, *row)
            .asWritten(u"evidence_id"_s)
            .asWritten(u"title"_s)
            .listText(u"authors_json"_s)
            .asWritten(u"organization"_s)
            .listText(u"keywords_json"_s)
            .asWritten(u"abstract"_s)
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
    const QList<const ZareveSourceRow*> sections =
        zareveRowsSortedBy(bundle.evidenceSections, u"section_id"_s);
    // The hashes of sections without one, computed on the pool beforehand: hashing every
    // section's text one after another would hold the single connection's job for seconds.
    const QList<QString> hashes =
        QtConcurrent::blockingMapped(sections, [](const ZareveSourceRow* row) {
            const QString given = row->value(QStringLiteral("text_hash"));
            return given.isEmpty() ? zareveSectionHash(row->value(QStringLiteral("content")))
                                   : given;
        });
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const ZareveSourceRow* row = sections[i];
        ZareveRowBinder(section, *row)
            .asWritten(u"section_id"_s)
            .asWritten(u"evidence_id"_s)
            .asWritten(u"section_key"_s)
            .nullIfEmpty(u"heading"_s)
            .asWritten(u"content"_s)
            .text(hashes[i])
            .integer(u"page_start"_s)
            .integer(u"page_end"_s)
            .integer(u"paragraph_start"_s)
            .integer(u"paragraph_end"_s)
            .nullIfEmpty(u"evidence_level"_s)
            .nullIfEmpty(u"recommendation_grade"_s)
            .integer(u"version"_s)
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
    for (const ZareveSourceRow* row : zareveRowsSortedBy(bundle.bindings, u"binding_id"_s)) {
        ZareveRowBinder(insert, *row)
            .asWritten(u"binding_id"_s)
            .asWritten(u"resource_id"_s)
            .integer(u"resource_version"_s)
            .asWritten(u"target_system"_s)
            .asWritten(u"target_type"_s)
            .canonical(u"target_key_json"_s)
            .asWritten(u"adapter_version"_s)
            .asWritten(u"binding_status"_s)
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
