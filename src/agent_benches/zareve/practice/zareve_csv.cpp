#include "agent_benches/zareve/practice/zareve_csv.h"

namespace velmora {

const QList<ZareveCsvContract>& zareveCsvContracts() {
    static const QList<ZareveCsvContract> contracts = {
        {QStringLiteral("release.csv"),
         {"release_id", "schema_version", "dataset_version", "scope_json", "min_client_version",
          "rule_compiler_version", "source_commit", "released_at"},
         {"base_release_id"}},
        {QStringLiteral("resources.csv"),
         {"resource_id", "resource_type", "resource_subtype", "name", "aliases_json", "tags_json",
          "scope_json", "payload_json", "evidence_json", "summary", "indications",
          "resource_version", "lifecycle_status", "review_status", "updated_at"},
         {}},
        {QStringLiteral("relations.csv"),
         {"relation_id", "source_resource_id", "target_resource_id", "relation_type", "sort_order",
          "is_required", "condition_json"},
         {}},
        {QStringLiteral("rules.csv"),
         {"rule_id", "rule_type", "severity", "expression", "message", "resource_ids_json",
          "evidence_ids_json", "rule_version"},
         {}},
        {QStringLiteral("evidence_documents.csv"),
         {"evidence_id",
          "resource_id",
          "resource_version",
          "evidence_type",
          "title",
          "authors_json",
          "organization",
          "journal",
          "doi",
          "pmid",
          "publication_year",
          "edition",
          "recommendation_grade",
          "evidence_level",
          "license_status",
          "extraction_status",
          "source_url",
          "file_checksum",
          "keywords_json",
          "abstract",
          "version"},
         {}},
        {QStringLiteral("evidence_sections.csv"),
         {"section_id", "evidence_id", "section_key", "heading", "content", "text_hash",
          "page_start", "page_end", "paragraph_start", "paragraph_end", "evidence_level",
          "recommendation_grade", "version"},
         {}},
        {QStringLiteral("bindings.csv"),
         {"binding_id", "resource_id", "resource_version", "target_system", "target_type",
          "target_key_json", "adapter_version", "binding_status"},
         {}},
    };
    return contracts;
}

QList<QStringList> readZareveCsvRecords(QStringView text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;      // inside a quoted section
    bool recordOpen = false;  // something of the current record has been read
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        recordOpen = true;
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\n') {
            record.append(field);
            field.clear();
            records.append(record);
            record.clear();
            recordOpen = false;
        } else {
            field.append(c);
        }
    }
    if (recordOpen || quoted) {
        record.append(field);
        records.append(record);
    }
    return records;
}

}  // namespace velmora
