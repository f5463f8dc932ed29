#include "agent_benches/zareve/practice/zareve_source_validator.h"

#include <QRegularExpression>
#include <QSet>

#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/core/json/json_text_form.h"
#include "models/zareve/zareve_resource_type.h"

namespace velmora {

namespace {

using framework::Json;

// The checks of one validation pass, with the id sets they build on the way.
class ZareveValidationPass {
public:
    explicit ZareveValidationPass(const ZareveSourceBundle& bundle) : _bundle(bundle) {}

    QList<ZareveDiagnostic> run() {
        for (const ZareveSourceRow& row : _bundle.resources) checkResource(row);
        for (const ZareveSourceRow& row : _bundle.evidenceDocuments) checkEvidence(row);
        for (const ZareveSourceRow& row : _bundle.relations) checkRelation(row);
        for (const ZareveSourceRow& row : _bundle.rules) checkRule(row);
        for (const ZareveSourceRow& row : _bundle.evidenceSections) checkSection(row);
        for (const ZareveSourceRow& row : _bundle.bindings) checkBinding(row);
        for (const ZareveSourceRow& row : _bundle.release) checkRelease(row);
        return std::move(_out);
    }

private:
    static QString entityIdOf(const ZareveSourceRow& row) {
        static const QStringList kColumns = {"resource_id", "relation_id", "rule_id",
                                             "evidence_id", "section_id",  "release_id"};
        for (const QString& column : kColumns) {
            const QString v = row.value(column);
            if (!v.isEmpty()) return v;
        }
        return {};
    }

    void error(const ZareveSourceRow& row, const char* code, const QString& column,
               const QString& message) {
        _out.append({ZareveDiagnosticSeverity::error, QString::fromLatin1(code), row.file, row.row,
                     column, entityIdOf(row), message});
    }

    static bool validIdFormat(const QString& value) {
        static const QRegularExpression shape(QStringLiteral("^[a-z0-9][a-z0-9._:-]{0,127}$"));
        return shape.match(value).hasMatch();
    }

    // Format and novelty are one check; a good new id joins `known`.
    static bool admitId(const QString& value, QSet<QString>& known) {
        if (!validIdFormat(value) || known.contains(value)) return false;
        known.insert(value);
        return true;
    }

    static bool admitNew(const QString& value, QSet<QString>& seen) {
        if (seen.contains(value)) return false;
        seen.insert(value);
        return true;
    }

    void positiveInt(const ZareveSourceRow& row, const QString& column) {
        const auto v = readZareveInteger(row.value(column));
        if (!v || *v < 1) {
            error(row, "ZAREVE_INT_001", column,
                  column + QStringLiteral(" must be a positive integer"));
        }
    }

    void utc(const ZareveSourceRow& row, const QString& column) {
        if (!isZareveUtcTime(row.value(column))) {
            error(row, "ZAREVE_TIME_001", column, column + QStringLiteral(" must be ISO 8601 UTC"));
        }
    }

    std::optional<Json> json(const ZareveSourceRow& row, const QString& column) {
        auto parsed = parseZareveJson(row.value(column));
        if (!parsed) error(row, "ZAREVE_JSON_001", column, QStringLiteral("Invalid JSON"));
        return parsed;
    }

    void range(const ZareveSourceRow& row, const QString& startColumn, const QString& endColumn) {
        const QString startText = row.value(startColumn);
        const QString endText = row.value(endColumn);
        if (startText.isEmpty() && endText.isEmpty()) return;
        const auto start = readZareveInteger(startText);
        const auto end = readZareveInteger(endText);
        if (!start || !end || *start < 0 || *end < *start) {
            error(row, "ZAREVE_RANGE_001", startColumn,
                  startColumn + u'/' + endColumn + QStringLiteral(" is invalid"));
        }
    }

    static bool isArray(const std::optional<Json>& v) { return v && v->is_array(); }
    static bool isObject(const std::optional<Json>& v) { return v && v->is_object(); }

    void checkPayload(const ZareveSourceRow& row, const QString& type, const Json& payload) {
        struct Required {
            const char* property;
            bool list;
        };
        static const QHash<QString, QList<Required>> kRequired = {
            {"atomic", {{"action", false}}},
            {"bundle", {{"purpose", false}}},
            {"solution", {{"goal", false}}},
            {"drug", {{"genericName", false}, {"doseUnit", false}}},
            {"lab", {{"specimen", false}, {"unit", false}}},
            {"exam", {{"modality", false}}},
            {"therapy", {{"method", false}}},
            {"nursing", {{"measure", false}}},
            {"rule", {{"ruleIds", true}}},
            {"evidence", {{"evidenceIds", true}}},
        };
        for (const Required& r : kRequired.value(type)) {
            const auto it = payload.find(r.property);
            bool ok = false;
            if (it != payload.end()) {
                if (r.list) {
                    ok = it->is_array() && std::all_of(it->begin(), it->end(),
                                                       [](const Json& e) { return e.is_string(); });
                } else {
                    ok = it->is_string() && !it->get_ref<const std::string&>().empty();
                }
            }
            if (!ok) {
                error(row, "ZAREVE_PAYLOAD_001", QStringLiteral("payload_json"),
                      type + QStringLiteral(" requires ") + QString::fromLatin1(r.property));
            }
        }
    }

    void checkResource(const ZareveSourceRow& row) {
        const QString id = row.value("resource_id");
        if (!admitId(id, _resourceIds)) {
            error(row, "ZAREVE_ID_001", "resource_id",
                  QStringLiteral("Invalid or duplicate resource ID: ") + id);
        }
        const QString type = row.value("resource_type");
        const bool knownType =
            models::zareveResourceTypeFromWireValue(type) != models::ZareveResourceType::unknown;
        if (!knownType) {
            error(row, "ZAREVE_ENUM_001", "resource_type", QStringLiteral("Unknown resource type"));
        }
        positiveInt(row, "resource_version");
        utc(row, "updated_at");
        const auto aliases = json(row, "aliases_json");
        const auto tags = json(row, "tags_json");
        const auto scope = json(row, "scope_json");
        const auto payload = json(row, "payload_json");
        const auto evidence = json(row, "evidence_json");
        if (!isArray(aliases) || !isArray(tags) || !isArray(evidence)) {
            error(row, "ZAREVE_JSON_002", "aliases_json",
                  QStringLiteral("List JSON field has wrong type"));
        }
        const bool objects = isObject(scope) && isObject(payload);
        if (!objects) {
            error(row, "ZAREVE_JSON_003", "payload_json",
                  QStringLiteral("Object JSON field has wrong type"));
        } else if (knownType) {
            checkPayload(row, type, *payload);
        }
        static const QStringList kLifecycle = {"draft", "published", "archived"};
        static const QStringList kReview = {"pending", "approved", "rejected"};
        if (!kLifecycle.contains(row.value("lifecycle_status"))) {
            error(row, "ZAREVE_ENUM_002", "lifecycle_status",
                  QStringLiteral("Unknown lifecycle status"));
        }
        if (!kReview.contains(row.value("review_status"))) {
            error(row, "ZAREVE_ENUM_003", "review_status", QStringLiteral("Unknown review status"));
        }
    }

    void checkEvidence(const ZareveSourceRow& row) {
        const QString id = row.value("evidence_id");
        if (!admitId(id, _evidenceIds)) {
            error(row, "ZAREVE_ID_002", "evidence_id",
                  QStringLiteral("Invalid or duplicate evidence ID: ") + id);
        }
        if (!_resourceIds.contains(row.value("resource_id"))) {
            error(row, "ZAREVE_REF_004", "resource_id",
                  QStringLiteral("Evidence resource does not exist"));
        }
        static const QStringList kTypes = {"literature", "guideline", "consensus"};
        if (!kTypes.contains(row.value("evidence_type"))) {
            error(row, "ZAREVE_ENUM_004", "evidence_type", QStringLiteral("Unknown evidence type"));
        }
        positiveInt(row, "resource_version");
        positiveInt(row, "version");
        const auto authors = json(row, "authors_json");
        bool keywordsOk = false;
        if (isArray(authors)) {
            keywordsOk =
                row.value("keywords_json").isEmpty() || isArray(json(row, "keywords_json"));
        }
        if (!keywordsOk) {
            error(row, "ZAREVE_JSON_004", "authors_json",
                  QStringLiteral("Evidence list JSON has wrong type"));
        }
    }

    void checkRelation(const ZareveSourceRow& row) {
        if (!admitNew(row.value("relation_id"), _relationIds)) {
            error(row, "ZAREVE_ID_003", "relation_id", QStringLiteral("Duplicate relation ID"));
        }
        if (!_resourceIds.contains(row.value("source_resource_id")) ||
            !_resourceIds.contains(row.value("target_resource_id"))) {
            error(row, "ZAREVE_REF_003", "target_resource_id",
                  QStringLiteral("Relation resource does not exist"));
        }
        const auto order = readZareveInteger(row.value("sort_order"));
        if (!order || *order < 0) {
            error(row, "ZAREVE_INT_002", "sort_order",
                  QStringLiteral("sort_order must be non-negative"));
        }
        const QString required = row.value("is_required");
        if (required != u"true" && required != u"false") {
            error(row, "ZAREVE_BOOL_001", "is_required",
                  QStringLiteral("Boolean must be true or false"));
        }
        if (!row.value("condition_json").isEmpty() && !isObject(json(row, "condition_json"))) {
            error(row, "ZAREVE_JSON_005", "condition_json",
                  QStringLiteral("Condition must be an object"));
        }
    }

    void checkRule(const ZareveSourceRow& row) {
        if (!admitNew(row.value("rule_id"), _ruleIds)) {
            error(row, "ZAREVE_ID_004", "rule_id", QStringLiteral("Duplicate rule ID"));
        }
        static const QStringList kTypes = {"interaction", "contraindication", "monitoring",
                                           "eligibility"};
        if (!kTypes.contains(row.value("rule_type")) ||
            zareveSeverityFromWireValue(row.value("severity")) == ZareveSeverity::unknown) {
            error(row, "ZAREVE_ENUM_005", "rule_type",
                  QStringLiteral("Unknown rule type or severity"));
        }
        positiveInt(row, "rule_version");
        const auto resources = json(row, "resource_ids_json");
        const auto evidence = json(row, "evidence_ids_json");
        if (!isArray(resources) || !isArray(evidence)) {
            error(row, "ZAREVE_JSON_006", "resource_ids_json",
                  QStringLiteral("Rule references must be lists"));
            return;
        }
        for (const Json& e : *resources) {
            const QString ref = framework::json::textForm(e);
            if (!_resourceIds.contains(ref)) {
                error(row, "ZAREVE_REF_005", "resource_ids_json",
                      QStringLiteral("Rule resource does not exist: ") + ref);
            }
        }
        for (const Json& e : *evidence) {
            const QString ref = framework::json::textForm(e);
            if (!_evidenceIds.contains(ref)) {
                error(row, "ZAREVE_REF_006", "evidence_ids_json",
                      QStringLiteral("Rule evidence does not exist: ") + ref);
            }
        }
    }

    void checkSection(const ZareveSourceRow& row) {
        if (!admitNew(row.value("section_id"), _sectionIds)) {
            error(row, "ZAREVE_ID_007", "section_id",
                  QStringLiteral("Duplicate evidence section ID"));
        }
        if (!_evidenceIds.contains(row.value("evidence_id"))) {
            error(row, "ZAREVE_REF_007", "evidence_id",
                  QStringLiteral("Section evidence does not exist"));
        }
        positiveInt(row, "version");
        // The version as the database stores it, so "1" and "01" are one key.
        const QString versionText = row.value("version");
        const auto version = readZareveInteger(versionText);
        const QString key = row.value("evidence_id") + u'|' + row.value("section_key") + u'|' +
                            (version ? QString::number(*version) : versionText);
        if (!admitNew(key, _sectionKeys)) {
            error(row, "ZAREVE_ID_005", "section_key",
                  QStringLiteral("Duplicate evidence section version"));
        }
        const QString hash = row.value("text_hash");
        if (!hash.isEmpty() && hash != zareveSectionHash(row.value("content"))) {
            error(row, "ZAREVE_HASH_001", "text_hash",
                  QStringLiteral("Section text hash mismatch"));
        }
        range(row, "page_start", "page_end");
        range(row, "paragraph_start", "paragraph_end");
    }

    void checkBinding(const ZareveSourceRow& row) {
        if (!admitId(row.value("binding_id"), _bindingIds)) {
            error(row, "ZAREVE_ID_006", "binding_id",
                  QStringLiteral("Invalid or duplicate binding ID"));
        }
        if (!_resourceIds.contains(row.value("resource_id"))) {
            error(row, "ZAREVE_REF_008", "resource_id",
                  QStringLiteral("Binding resource does not exist"));
        }
        positiveInt(row, "resource_version");
        if (!isObject(json(row, "target_key_json"))) {
            error(row, "ZAREVE_JSON_008", "target_key_json",
                  QStringLiteral("Binding target key must be an object"));
        }
        if (row.value("target_system").isEmpty() || row.value("target_type").isEmpty() ||
            row.value("adapter_version").isEmpty() || row.value("binding_status").isEmpty()) {
            error(row, "ZAREVE_BINDING_001", "target_system",
                  QStringLiteral("Binding target, adapter version and status are required"));
        }
    }

    void checkRelease(const ZareveSourceRow& row) {
        // A blank release id would compile every row and then fail the snapshot check.
        if (row.value("release_id").trimmed().isEmpty()) {
            error(row, "ZAREVE_ID_008", "release_id", QStringLiteral("Release ID is required"));
        }
        positiveInt(row, "schema_version");
        positiveInt(row, "dataset_version");
        utc(row, "released_at");
        if (!isObject(json(row, "scope_json"))) {
            error(row, "ZAREVE_JSON_007", "scope_json",
                  QStringLiteral("Release scope must be an object"));
        }
        if (row.value("rule_compiler_version") == u"unavailable") {
            _out.append({ZareveDiagnosticSeverity::warning,
                         QStringLiteral("RULE_ENGINE_UNAVAILABLE"), row.file, row.row,
                         QStringLiteral("rule_compiler_version"), std::nullopt,
                         QStringLiteral("The Zareve rule evaluator is not available")});
        }
    }

    const ZareveSourceBundle& _bundle;
    QList<ZareveDiagnostic> _out;
    QSet<QString> _resourceIds, _evidenceIds, _relationIds, _ruleIds, _sectionIds, _sectionKeys,
        _bindingIds;
};

}  // namespace

ZareveValidationReport ZareveSourceValidator::validate(const ZareveSourceBundle& bundle) const {
    return ZareveValidationReport(ZareveValidationPass(bundle).run());
}

}  // namespace velmora
