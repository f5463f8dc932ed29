#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace agent_benches {

// A workspace file an artifact was made from.
struct ScholarArtifactSource {
    QString path;  // below row, processed, archive, outputs or knowledge; no "." or ".." segment

    // Throws ScholarFormatError "scholar.delivery.unknown_field",
    // "scholar.delivery.source_path_invalid" or "scholar.delivery.source_digest_invalid".
    static ScholarArtifactSource fromJson(const framework::Json& j);
    bool operator==(const ScholarArtifactSource&) const = default;
};

// An artifact a research agent delivered: a report or paper in Markdown, or a chart
// description in JSON, held until the user saves it.
struct ScholarArtifactDraft {
    QString status;        // "draft" or "final"
    QString artifactType;  // "analysis_report", "chart_spec" or "paper_draft"
    QString title;         // trimmed, 1 to 200 characters
    QString format;        // "markdown" or "json"
    QString content;       // unchanged
    QList<ScholarArtifactSource> sources;
    QDateTime createdAt;  // UTC, when the envelope was accepted

    bool isChartSpec() const { return artifactType == QLatin1String("chart_spec"); }
    // "<createdAt as ISO-8601 with ':' and '.' as '-'>-<artifactType>.<json|md>"
    QString draftFileName() const;

    // Reads a delivery envelope {schemaVersion "1.0", stage "scholar", agentId, status,
    // structuredData}; throws ScholarFormatError with the "scholar.delivery." code (or the chart
    // reader's "scholar.chart." code for a chart's content) of the first failing rule.
    static ScholarArtifactDraft fromJson(const framework::Json& j);
    bool operator==(const ScholarArtifactDraft&) const = default;
};

}  // namespace agent_benches
