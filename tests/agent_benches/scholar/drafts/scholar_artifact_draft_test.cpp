#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/workspace/scholar_workspace_service.h"
#include "framework/core/clock.h"
#include "support/run_task.h"

namespace agent_benches {
namespace {

using framework::Json;
using testing_support::runTask;

constexpr char kChart[] =
    R"({"type":"bar","title":"t","xAxis":{"label":"x"},"yAxis":{"label":"y"},)"
    R"("series":[{"name":"s","data":[{"x":1,"y":2}]}]})";

Json envelope(const char* type = "analysis_report", const char* format = "markdown",
              const std::string& content = "# 报告\n") {
    return {{"schemaVersion", "1.0"},
            {"stage", "scholar"},
            {"agentId", "scholar-data-analyst"},
            {"status", "draft"},
            {"structuredData",
             {{"artifactType", type},
              {"title", "  心率分析  "},
              {"format", format},
              {"content", content},
              {"sources", Json::array({{{"path", "row/2_组/5/data.csv"}, {"digest", "x"}}})}}}};
}

QString draftCodeOf(const Json& j) {
    try {
        ScholarArtifactDraft::fromJson(j);
    } catch (const ScholarFormatError& e) {
        return e.code();
    }
    return QStringLiteral("accepted");
}

TEST(ScholarArtifactDraft, ReadsEnvelopesAndNamesTheFirstBrokenRule) {
    framework::Clock::setFixed(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 123), Qt::UTC));
    const ScholarArtifactDraft report = ScholarArtifactDraft::fromJson(envelope());
    EXPECT_EQ(report.title, QStringLiteral("心率分析"));
    EXPECT_EQ(report.content, "# 报告\n");
    EXPECT_EQ(report.sources, QList<ScholarArtifactSource>({{"row/2_组/5/data.csv"}}));
    EXPECT_EQ(report.draftFileName(), "2025-03-04T05-06-07-123Z-analysis_report.md");
    const ScholarArtifactDraft chart =
        ScholarArtifactDraft::fromJson(envelope("chart_spec", "json", kChart));
    EXPECT_TRUE(chart.isChartSpec());
    EXPECT_EQ(chart.draftFileName(), "2025-03-04T05-06-07-123Z-chart_spec.json");
    framework::Clock::setFixed(std::nullopt);

    struct Case {
        const char* pointer;
        Json value;
        const char* code;
    };
    const Case cases[] = {
        {"/extra", 1, "scholar.delivery.unknown_field"},
        {"/schemaVersion", 1.0, "scholar.delivery.schema_version_unknown"},
        {"/stage", "zareve", "scholar.delivery.stage_unknown"},
        {"/agentId", "someone", "scholar.delivery.agent_unknown"},
        {"/status", "done", "scholar.delivery.status_unknown"},
        {"/structuredData", "x", "scholar.delivery.structured_data_invalid"},
        {"/structuredData/extra", 1, "scholar.delivery.unknown_field"},
        {"/structuredData/artifactType", "memo", "scholar.delivery.artifact_type_unknown"},
        {"/structuredData/title", " ", "scholar.delivery.title_invalid"},
        {"/structuredData/title", std::string(198, 'a') + "  ", "accepted"},
        {"/structuredData/title", std::string(199, 'a') + "  ", "scholar.delivery.title_invalid"},
        {"/structuredData/format", "html", "scholar.delivery.format_unknown"},
        {"/structuredData/format", "json", "scholar.delivery.format_mismatch"},
        {"/structuredData/content", "  ", "scholar.delivery.content_invalid"},
        {"/structuredData/sources", Json::object(), "scholar.delivery.sources_invalid"},
        {"/structuredData/sources/0", "row/a", "scholar.delivery.source_invalid"},
        {"/structuredData/sources/0/path", "tmp/x.csv", "scholar.delivery.source_path_invalid"},
        {"/structuredData/sources/0/path", "row/../x.csv", "scholar.delivery.source_path_invalid"},
        {"/structuredData/sources/0/digest", 3, "scholar.delivery.source_digest_invalid"},
        {"/structuredData/sources/0/size", 3, "scholar.delivery.unknown_field"},
    };
    for (const Case& c : cases) {
        Json j = envelope();
        j[Json::json_pointer(c.pointer)] = c.value;
        EXPECT_EQ(draftCodeOf(j), c.code) << c.pointer;
    }
    // 200 code points of four bytes each still fit.
    Json wide = envelope();
    std::string emoji;
    for (int i = 0; i < 200; ++i) emoji += "\xF0\x9F\x98\x80";
    wide["structuredData"]["title"] = emoji;
    EXPECT_EQ(draftCodeOf(wide), "accepted");
    Json twoFaults = envelope();
    twoFaults["extra"] = 1;
    twoFaults["schemaVersion"] = "2.0";
    EXPECT_EQ(draftCodeOf(twoFaults), "scholar.delivery.unknown_field");
    EXPECT_EQ(draftCodeOf(envelope("chart_spec", "markdown", kChart)),
              "scholar.delivery.format_mismatch");
    EXPECT_EQ(draftCodeOf(envelope("chart_spec", "json", "{\"type\":\"Bar\"}")),
              "scholar.chart.type_unknown");
}

TEST(ScholarArtifactDraft, SavingWritesTheSameFileUnderItsOutputsFolder) {
    QTemporaryDir dir;
    const ScholarWorkspaceService service;
    ScholarArtifactDraft chart =
        ScholarArtifactDraft::fromJson(envelope("chart_spec", "json", kChart));
    const QString path = runTask(service.saveArtifact(dir.path(), chart));
    EXPECT_EQ(path, "outputs/charts/" + chart.draftFileName());
    EXPECT_EQ(runTask(service.saveArtifact(dir.path(), chart)), path);
    QFile file(dir.filePath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(kChart));
    const ScholarArtifactDraft report = ScholarArtifactDraft::fromJson(envelope());
    EXPECT_TRUE(runTask(service.saveArtifact(dir.path(), report)).startsWith("outputs/reports/"));
    ScholarArtifactDraft unknown = report;
    unknown.artifactType = "memo";
    EXPECT_THROW(runTask(service.saveArtifact(dir.path(), unknown)), std::invalid_argument);
}

}  // namespace
}  // namespace agent_benches
