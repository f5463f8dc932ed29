#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"

#include <QRegularExpression>
#include <initializer_list>
#include <string_view>

#include "agent_benches/scholar/charts/scholar_chart_spec.h"
#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/common/scholar_json.h"
#include "framework/core/clock.h"
#include "framework/utils/unicode_text.h"

namespace agent_benches {

namespace {

using framework::Json;

constexpr qsizetype kMaxTitleCharacters = 200;

const Json* deliveryMember(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void onlyDeliveryKeys(const Json& object, std::initializer_list<std::string_view> keys) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool listed = false;
        for (std::string_view key : keys) listed = listed || it.key() == key;
        if (!listed) throw ScholarFormatError("scholar.delivery.unknown_field");
    }
}

// The text when `value` is a string equal to one of `choices`, else `code`.
QString deliveryChoice(const Json* value, std::initializer_list<const char*> choices,
                       const char* code) {
    if (value && value->is_string()) {
        const QString text = framework::json::utf8Text(value->get_ref<const std::string&>());
        for (const char* choice : choices) {
            if (text == QLatin1String(choice)) return text;
        }
    }
    throw ScholarFormatError(code);
}

std::optional<QString> deliveryText(const Json* value) {
    if (!value || !value->is_string()) return std::nullopt;
    return framework::json::utf8Text(value->get_ref<const std::string&>());
}

bool isSourcePath(const QString& path) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(row|processed|archive|outputs|knowledge)/[^\\r\\n]+")));
    if (!pattern.match(path).hasMatch()) return false;
    for (const QStringView segment : QStringView(path).split(u'/')) {
        if (segment == u"." || segment == u"..") return false;
    }
    return true;
}

}  // namespace

ScholarArtifactSource ScholarArtifactSource::fromJson(const Json& j) {
    onlyDeliveryKeys(j, {"path", "digest"});
    const std::optional<QString> path = deliveryText(deliveryMember(j, "path"));
    if (!path || !isSourcePath(*path))
        throw ScholarFormatError("scholar.delivery.source_path_invalid");
    const Json* digest = deliveryMember(j, "digest");
    if (digest && !digest->is_string()) {
        throw ScholarFormatError("scholar.delivery.source_digest_invalid");
    }
    return {*path};
}

QString ScholarArtifactDraft::draftFileName() const {
    QString stamp = scholar_json::isoUtcText(createdAt);
    stamp.replace(u':', u'-').replace(u'.', u'-');
    return stamp + u'-' + artifactType +
           (format == QLatin1String("json") ? QStringLiteral(".json") : QStringLiteral(".md"));
}

ScholarArtifactDraft ScholarArtifactDraft::fromJson(const Json& j) {
    if (!j.is_object()) throw ScholarFormatError("scholar.delivery.unknown_field");
    onlyDeliveryKeys(j, {"schemaVersion", "stage", "agentId", "status", "structuredData"});
    deliveryChoice(deliveryMember(j, "schemaVersion"), {"1.0"},
                   "scholar.delivery.schema_version_unknown");
    deliveryChoice(deliveryMember(j, "stage"), {"scholar"}, "scholar.delivery.stage_unknown");
    deliveryChoice(deliveryMember(j, "agentId"),
                   {"scholar-coordinator", "scholar-data-analyst", "scholar-chart-visualizer",
                    "scholar-paper-writer"},
                   "scholar.delivery.agent_unknown");
    ScholarArtifactDraft draft;
    draft.status = deliveryChoice(deliveryMember(j, "status"), {"draft", "final"},
                                  "scholar.delivery.status_unknown");
    const Json* data = deliveryMember(j, "structuredData");
    if (!data || !data->is_object()) {
        throw ScholarFormatError("scholar.delivery.structured_data_invalid");
    }
    onlyDeliveryKeys(*data, {"artifactType", "title", "format", "content", "sources"});
    draft.artifactType = deliveryChoice(deliveryMember(*data, "artifactType"),
                                        {"analysis_report", "chart_spec", "paper_draft"},
                                        "scholar.delivery.artifact_type_unknown");
    const std::optional<QString> title = deliveryText(deliveryMember(*data, "title"));
    if (!title || framework::isUnicodeBlank(*title) ||
        title->toUcs4().size() > kMaxTitleCharacters) {
        throw ScholarFormatError("scholar.delivery.title_invalid");
    }
    draft.title = framework::unicodeTrimmed(*title);
    draft.format = deliveryChoice(deliveryMember(*data, "format"), {"markdown", "json"},
                                  "scholar.delivery.format_unknown");
    if ((draft.format == QLatin1String("json")) != draft.isChartSpec()) {
        throw ScholarFormatError("scholar.delivery.format_mismatch");
    }
    const std::optional<QString> content = deliveryText(deliveryMember(*data, "content"));
    if (!content || framework::isUnicodeBlank(*content)) {
        throw ScholarFormatError("scholar.delivery.content_invalid");
    }
    draft.content = *content;
    if (draft.isChartSpec()) ScholarChartSpec::parse(draft.content.toUtf8());
    if (const Json* sources = deliveryMember(*data, "sources")) {
        if (!sources->is_array()) throw ScholarFormatError("scholar.delivery.sources_invalid");
        for (const Json& source : *sources) {
            if (!source.is_object()) throw ScholarFormatError("scholar.delivery.source_invalid");
            draft.sources.append(ScholarArtifactSource::fromJson(source));
        }
    }
    draft.createdAt = framework::Clock::now().toUTC();
    return draft;
}

}  // namespace agent_benches
