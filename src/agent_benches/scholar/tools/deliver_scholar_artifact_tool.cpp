#include "agent_benches/scholar/tools/deliver_scholar_artifact_tool.h"

#include <QDir>
#include <QFileInfo>

#include "agent_benches/scholar/common/scholar_exception.h"
#include "agent_benches/scholar/drafts/scholar_artifact_draft.h"
#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "framework/core/errors.h"
#include "velmora/core/path/path_confinement.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace agent_benches {

namespace {

using framework::Json;
using velmora::ToolExecutionResult;

// Each segment of `relative` below `root` exists and none is a link.
bool reachedWithoutLinks(const QString& root, const QString& relative) {
    QString path = root;
    for (const QString& segment : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + segment;
        if (QFileInfo(path).isSymLink()) return false;
    }
    return true;
}

}  // namespace

DeliverScholarArtifactTool::DeliverScholarArtifactTool(
    std::shared_ptr<ScholarDraftController> drafts, QString workspacePath)
    : _drafts(std::move(drafts)), _workspacePath(std::move(workspacePath)) {}

QString DeliverScholarArtifactTool::id() const {
    return QStringLiteral("deliver_scholar_artifact");
}

QString DeliverScholarArtifactTool::description() const {
    return QStringLiteral(
        "Validate and open an unsaved local research artifact draft: "
        "analysis_report/paper_draft (markdown) or chart_spec (chart-spec v1 JSON). Every number "
        "must come from real read_file/scholar_dataset_profile output and every cited source "
        "must be an existing workspace-relative path.");
}

Json DeliverScholarArtifactTool::inputSchema() const {
    const Json source = {
        {"type", "object"},
        {"required", Json::array({"path"})},
        {"additionalProperties", false},
        {"properties",
         {{"path",
           {{"type", "string"},
            {"pattern", "^(row|processed|archive|outputs|knowledge)/[^\\r\\n]+$"}}},
          {"digest", {{"type", "string"}}}}}};
    const Json structuredData = {
        {"type", "object"},
        {"required", Json::array({"artifactType", "title", "format", "content"})},
        {"additionalProperties", false},
        {"properties",
         {{"artifactType",
           {{"enum", Json::array({"analysis_report", "chart_spec", "paper_draft"})}}},
          {"title", {{"type", "string"}, {"minLength", 1}, {"maxLength", 200}}},
          {"format", {{"enum", Json::array({"markdown", "json"})}}},
          {"content", {{"type", "string"}, {"minLength", 1}}},
          {"sources", {{"type", "array"}, {"items", source}}}}}};
    return {{"type", "object"},
            {"additionalProperties", false},
            {"required",
             Json::array({"schemaVersion", "stage", "agentId", "status", "structuredData"})},
            {"properties",
             {{"schemaVersion", {{"const", "1.0"}}},
              {"stage", {{"const", "scholar"}}},
              {"agentId",
               {{"type", "string"},
                {"enum", Json::array({"scholar-coordinator", "scholar-data-analyst",
                                      "scholar-chart-visualizer", "scholar-paper-writer"})}}},
              {"status", {{"enum", Json::array({"draft", "final"})}}},
              {"structuredData", structuredData}}}};
}

bool DeliverScholarArtifactTool::validateParameters(const Json& params) const {
    try {
        ScholarArtifactDraft::fromJson(params);
        return true;
    } catch (const ScholarFormatError&) {
        return false;
    }
}

QString DeliverScholarArtifactTool::firstMissingSource(const QStringList& paths) const {
    const QString root = QFileInfo(_workspacePath).absoluteFilePath();
    for (const QString& relative : paths) {
        const QString full = QDir::cleanPath(root + u'/' + relative);
        const QFileInfo info(full);
        const bool present = info.isFile() && reachedWithoutLinks(root, relative) &&
                             velmora::isConfinedTo(full, root);
        if (!present) return relative;
    }
    return {};
}

QCoro::Task<ToolExecutionResult> DeliverScholarArtifactTool::execute(Json params,
                                                                     velmora::ToolContext) {
    std::shared_ptr<ScholarArtifactDraft> draft;
    try {
        draft = std::make_shared<ScholarArtifactDraft>(ScholarArtifactDraft::fromJson(params));
    } catch (const ScholarFormatError& e) {
        co_return ToolExecutionResult::error(e.code(), QStringLiteral("交付校验失败"));
    }
    QStringList sources;
    for (const ScholarArtifactSource& source : draft->sources) sources.append(source.path);
    const QString missing = firstMissingSource(sources);
    if (!missing.isEmpty()) {
        co_return ToolExecutionResult::error(
            QStringLiteral("scholar.delivery.source_missing:") + missing,
            QStringLiteral("引用数据源不存在"));
    }
    try {
        co_await _drafts->open(draft);
    } catch (const framework::StateError& e) {
        co_return ToolExecutionResult::error(QString::fromUtf8(e.what()),
                                             QStringLiteral("草稿无法打开"));
    }
    const Json output = {{"artifactType", draft->artifactType.toStdString()},
                         {"title", draft->title.toStdString()},
                         {"saved", false}};
    co_return ToolExecutionResult::success(framework::json::dump(output),
                                           QStringLiteral("已打开未保存草稿"));
}

}  // namespace agent_benches
