#include "agent_benches/zareve/practice/zareve_source_validator.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringBuilder>
#include <utility>
#include <vector>

#include "agent_benches/zareve/practice/zareve_ahead.h"
#include "agent_benches/zareve/practice/zareve_source_bundle.h"
#include "agent_benches/zareve/practice/zareve_values.h"
#include "framework/core/json/json_text_form.h"
#include "models/zareve/zareve_resource_type.h"

namespace velmora {

namespace {

using framework::Json;
using namespace Qt::StringLiterals;

// The checks of one validation pass, with the id sets they build on the way.
class ZareveValidationPass {
public:
    explicit ZareveValidationPass(const ZareveSourceBundle& bundle) : _bundle(bundle) {}

    QList<ZareveDiagnostic> run() {
        _resourceIds.reserve(_bundle.resources.size());
        _evidenceIds.reserve(_bundle.evidenceDocuments.size());
        _relationIds.reserve(_bundle.relations.size());
        _ruleIds.reserve(_bundle.rules.size());
        _bindingIds.reserve(_bundle.bindings.size());
        // The evidence ids are admitted first: the sections' checks, the longest, need no other
        // ids, so a pass of their own runs them on the pool beside the rest.
        std::vector<bool> evidenceAdmitted;
        evidenceAdmitted.reserve(std::size_t(_bundle.evidenceDocuments.size()));
        for (const ZareveSourceRow& row : _bundle.evidenceDocuments) {
            evidenceAdmitted.push_back(admitId(row.value(u"evidence_id"_s), _evidenceIds));
        }
        ZareveValidationPass sectionPass(_bundle);
        sectionPass._evidenceIds = _evidenceIds;
        ZareveAhead<QList<ZareveDiagnostic>> sections(
            [&sectionPass] { return sectionPass.checkSections(); });
        for (const ZareveSourceRow& row : _bundle.resources) checkResource(row);
        for (qsizetype i = 0; i < _bundle.evidenceDocuments.size(); ++i) {
            checkEvidence(_bundle.evidenceDocuments[i], evidenceAdmitted[std::size_t(i)]);
        }
        for (const ZareveSourceRow& row : _bundle.relations) checkRelation(row);
        for (const ZareveSourceRow& row : _bundle.rules) checkRule(row);
        QList<ZareveDiagnostic> out = std::exchange(_out, {});
        out.append(sections.get());
        for (const ZareveSourceRow& row : _bundle.bindings) checkBinding(row);
        for (const ZareveSourceRow& row : _bundle.release) checkRelease(row);
        out.append(std::move(_out));
        return out;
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
        return validIdFormat(value) && admitNew(value, known);
    }

    // One lookup: the insert grows the set only for a new value.
    static bool admitNew(const QString& value, QSet<QString>& seen) {
        const qsizetype before = seen.size();
        seen.insert(value);
        return seen.size() != before;
    }

    void positiveInt(const ZareveSourceRow& row, const QString& column) {
        positiveInt(row, column, readZareveInteger(row.value(column)));
    }
    void positiveInt(const ZareveSourceRow& row, const QString& column, std::optional<qint64> v) {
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
        const QString id = row.value(u"resource_id"_s);
        if (!admitId(id, _resourceIds)) {
            error(row, "ZAREVE_ID_001", "resource_id",
                  QStringLiteral("Invalid or duplicate resource ID: ") + id);
        }
        const QString type = row.value(u"resource_type"_s);
        const bool knownType =
            models::zareveResourceTypeFromWireValue(type) != models::ZareveResourceType::unknown;
        if (!knownType) {
            error(row, "ZAREVE_ENUM_001", "resource_type", QStringLiteral("Unknown resource type"));
        }
        positiveInt(row, u"resource_version"_s);
        utc(row, u"updated_at"_s);
        const auto aliases = json(row, u"aliases_json"_s);
        const auto tags = json(row, u"tags_json"_s);
        const auto scope = json(row, u"scope_json"_s);
        const auto payload = json(row, u"payload_json"_s);
        const auto evidence = json(row, u"evidence_json"_s);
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
        if (!kLifecycle.contains(row.value(u"lifecycle_status"_s))) {
            error(row, "ZAREVE_ENUM_002", "lifecycle_status",
                  QStringLiteral("Unknown lifecycle status"));
        }
        if (!kReview.contains(row.value(u"review_status"_s))) {
            error(row, "ZAREVE_ENUM_003", "review_status", QStringLiteral("Unknown review status"));
        }
    }

    void checkEvidence(const ZareveSourceRow& row, bool admitted) {
        const QString id = row.value(u"evidence_id"_s);
        if (!admitted) {
            error(row, "ZAREVE_ID_002", "evidence_id",
                  QStringLiteral("Invalid or duplicate evidence ID: ") + id);
        }
        if (!_resourceIds.contains(row.value(u"resource_id"_s))) {
            error(row, "ZAREVE_REF_004", "resource_id",
                  QStringLiteral("Evidence resource does not exist"));
        }
        static const QStringList kTypes = {"literature", "guideline", "consensus"};
        if (!kTypes.contains(row.value(u"evidence_type"_s))) {
            error(row, "ZAREVE_ENUM_004", "evidence_type", QStringLiteral("Unknown evidence type"));
        }
        positiveInt(row, u"resource_version"_s);
        positiveInt(row, u"version"_s);
        const auto authors = json(row, u"authors_json"_s);
        bool keywordsOk = false;
        if (isArray(authors)) {
            keywordsOk =
                row.value(u"keywords_json"_s).isEmpty() || isArray(json(row, u"keywords_json"_s));
        }
        if (!keywordsOk) {
            error(row, "ZAREVE_JSON_004", "authors_json",
                  QStringLiteral("Evidence list JSON has wrong type"));
        }
    }

    void checkRelation(const ZareveSourceRow& row) {
        if (!admitNew(row.value(u"relation_id"_s), _relationIds)) {
            error(row, "ZAREVE_ID_003", "relation_id", QStringLiteral("Duplicate relation ID"));
        }
        if (!_resourceIds.contains(row.value(u"source_resource_id"_s)) ||
            !_resourceIds.contains(row.value(u"target_resource_id"_s))) {
            error(row, "ZAREVE_REF_003", "target_resource_id",
                  QStringLiteral("Relation resource does not exist"));
        }
        const auto order = readZareveInteger(row.value(u"sort_order"_s));
        if (!order || *order < 0) {
            error(row, "ZAREVE_INT_002", "sort_order",
                  QStringLiteral("sort_order must be non-negative"));
        }
        const QString required = row.value(u"is_required"_s);
        if (required != u"true" && required != u"false") {
            error(row, "ZAREVE_BOOL_001", "is_required",
                  QStringLiteral("Boolean must be true or false"));
        }
        if (!row.value(u"condition_json"_s).isEmpty() &&
            !isObject(json(row, u"condition_json"_s))) {
            error(row, "ZAREVE_JSON_005", "condition_json",
                  QStringLiteral("Condition must be an object"));
        }
    }

    void checkRule(const ZareveSourceRow& row) {
        if (!admitNew(row.value(u"rule_id"_s), _ruleIds)) {
            error(row, "ZAREVE_ID_004", "rule_id", QStringLiteral("Duplicate rule ID"));
        }
        static const QStringList kTypes = {"interaction", "contraindication", "monitoring",
                                           "eligibility"};
        if (!kTypes.contains(row.value(u"rule_type"_s)) ||
            zareveSeverityFromWireValue(row.value(u"severity"_s)) == ZareveSeverity::unknown) {
            error(row, "ZAREVE_ENUM_005", "rule_type",
                  QStringLiteral("Unknown rule type or severity"));
        }
        positiveInt(row, u"rule_version"_s);
        const auto resources = json(row, u"resource_ids_json"_s);
        const auto evidence = json(row, u"evidence_ids_json"_s);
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

    QList<ZareveDiagnostic> checkSections() {
        _sectionIds.reserve(_bundle.evidenceSections.size());
        _sectionKeys.reserve(_bundle.evidenceSections.size());
        for (const ZareveSourceRow& row : _bundle.evidenceSections) checkSection(row);
        return std::move(_out);
    }

    void checkSection(const ZareveSourceRow& row) {
        if (!admitNew(row.value(u"section_id"_s), _sectionIds)) {
            error(row, "ZAREVE_ID_007", "section_id",
                  QStringLiteral("Duplicate evidence section ID"));
        }
        const QString evidenceId = row.value(u"evidence_id"_s);
        if (!_evidenceIds.contains(evidenceId)) {
            error(row, "ZAREVE_REF_007", "evidence_id",
                  QStringLiteral("Section evidence does not exist"));
        }
        const QString versionText = row.value(u"version"_s);
        const auto version = readZareveInteger(versionText);
        positiveInt(row, u"version"_s, version);
        // The version as the database stores it, so "1" and "01" are one key.
        const QString key = evidenceId % u'|' % row.value(u"section_key"_s) % u'|' %
                            (version ? QString::number(*version) : versionText);
        if (!admitNew(key, _sectionKeys)) {
            error(row, "ZAREVE_ID_005", "section_key",
                  QStringLiteral("Duplicate evidence section version"));
        }
        const QString hash = row.value(u"text_hash"_s);
        if (!hash.isEmpty() && hash != zareveSectionHash(row.value(u"content"_s))) {
            error(row, "ZAREVE_HASH_001", "text_hash",
                  QStringLiteral("Section text hash mismatch"));
        }
        range(row, u"page_start"_s, u"page_end"_s);
        range(row, u"paragraph_start"_s, u"paragraph_end"_s);
    }

    void checkBinding(const ZareveSourceRow& row) {
        if (!admitId(row.value(u"binding_id"_s), _bindingIds)) {
            error(row, "ZAREVE_ID_006", "binding_id",
                  QStringLiteral("Invalid or duplicate binding ID"));
        }
        if (!_resourceIds.contains(row.value(u"resource_id"_s))) {
            error(row, "ZAREVE_REF_008", "resource_id",
                  QStringLiteral("Binding resource does not exist"));
        }
        positiveInt(row, u"resource_version"_s);
        if (!isObject(json(row, u"target_key_json"_s))) {
            error(row, "ZAREVE_JSON_008", "target_key_json",
                  QStringLiteral("Binding target key must be an object"));
        }
        if (row.value(u"target_system"_s).isEmpty() || row.value(u"target_type"_s).isEmpty() ||
            row.value(u"adapter_version"_s).isEmpty() || row.value(u"binding_status"_s).isEmpty()) {
            error(row, "ZAREVE_BINDING_001", "target_system",
                  QStringLiteral("Binding target, adapter version and status are required"));
        }
    }

    void checkRelease(const ZareveSourceRow& row) {
        // A blank release id would compile every row and then fail the snapshot check.
        if (row.value(u"release_id"_s).trimmed().isEmpty()) {
            error(row, "ZAREVE_ID_008", "release_id", QStringLiteral("Release ID is required"));
        }
        positiveInt(row, u"schema_version"_s);
        positiveInt(row, u"dataset_version"_s);
        utc(row, u"released_at"_s);
        if (!isObject(json(row, u"scope_json"_s))) {
            error(row, "ZAREVE_JSON_007", "scope_json",
                  QStringLiteral("Release scope must be an object"));
        }
        if (row.value(u"rule_compiler_version"_s) == u"unavailable") {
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
