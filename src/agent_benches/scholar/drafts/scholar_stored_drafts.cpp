#include "agent_benches/scholar/drafts/scholar_stored_drafts.h"

#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "agent_benches/agent_benches_logging.h"
#include "agent_benches/scholar/common/scholar_json.h"

namespace agent_benches {

namespace {

using framework::Json;

[[noreturn]] void refuse(const char* key) {
    throw std::runtime_error(std::string("missing or invalid \"") + key + '"');
}

QString storedText(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    const std::optional<QString> text =
        it == entry.end() ? std::nullopt : scholar_json::textOf(*it);
    if (!text) refuse(key);
    return *text;
}

QString storedChoice(const Json& entry, const char* key,
                     std::initializer_list<const char*> choices) {
    const QString text = storedText(entry, key);
    for (const char* choice : choices) {
        if (text == QLatin1String(choice)) return text;
    }
    refuse(key);
}

ScholarStoredDraft storedDraft(const Json& entry) {
    if (!entry.is_object()) refuse("entry");
    ScholarArtifactDraft draft;
    draft.status = storedChoice(entry, "status", {"draft", "final"});
    draft.artifactType =
        storedChoice(entry, "artifactType", {"analysis_report", "chart_spec", "paper_draft"});
    draft.title = storedText(entry, "title");
    draft.format = storedChoice(entry, "format", {"markdown", "json"});
    if ((draft.format == QLatin1String("json")) != draft.isChartSpec()) refuse("format");
    draft.content = storedText(entry, "content");
    const auto sources = entry.find("sources");
    if (sources == entry.end() || !sources->is_array()) refuse("sources");
    for (const Json& source : *sources) {
        if (!source.is_object()) refuse("sources");
        draft.sources.append(ScholarArtifactSource::fromJson(source));
    }
    const std::optional<QDateTime> created =
        scholar_json::isoTimeOf(storedText(entry, "createdAt"));
    if (!created) refuse("createdAt");
    draft.createdAt = *created;
    ScholarStoredDraft stored{std::make_shared<const ScholarArtifactDraft>(std::move(draft)), {}};
    const auto saved = entry.find("savedPath");
    if (saved != entry.end() && !saved->is_null())
        stored.savedPath = storedText(entry, "savedPath");
    return stored;
}

}  // namespace

Json scholarStoredDraftsJson(const ScholarDraftController& drafts) {
    Json list = Json::array();
    for (const ScholarDraftRef& draft : drafts.drafts()) {
        Json sources = Json::array();
        for (const ScholarArtifactSource& source : draft->sources)
            sources.push_back(Json{{"path", source.path}});
        const std::optional<QString> saved = drafts.savedPathFor(draft);
        list.push_back(Json{{"status", draft->status},
                            {"artifactType", draft->artifactType},
                            {"title", draft->title},
                            {"format", draft->format},
                            {"content", draft->content},
                            {"sources", std::move(sources)},
                            {"createdAt", scholar_json::isoUtcText(draft->createdAt)},
                            {"savedPath", saved ? Json(*saved) : Json()}});
    }
    return list;
}

QList<ScholarStoredDraft> scholarStoredDraftsFrom(const Json& stored) {
    QList<ScholarStoredDraft> out;
    if (!stored.is_array()) return out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        try {
            out.append(storedDraft(stored[i]));
        } catch (const std::exception& e) {
            qCWarning(lcAgentBenches).noquote()
                << QStringLiteral("Research bench draft %1 not restored: ").arg(i) +
                       QString::fromUtf8(e.what());
        }
    }
    return out;
}

}  // namespace agent_benches
