#include "agent_benches/scholar/tools/deliver_scholar_artifact_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "agent_benches/scholar/drafts/scholar_draft_controller.h"
#include "support/run_task.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace agent_benches {
namespace {

using framework::Json;
using testing_support::runTask;

void writeFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("record_key\n");
}

Json delivery(const char* type, const char* format, const std::string& content,
              const QStringList& sources) {
    Json list = Json::array();
    for (const QString& path : sources) list.push_back({{"path", path.toStdString()}});
    return {{"schemaVersion", "1.0"},
            {"stage", "scholar"},
            {"agentId", "scholar-paper-writer"},
            {"status", "final"},
            {"structuredData",
             {{"artifactType", type},
              {"title", "论文"},
              {"format", format},
              {"content", content},
              {"sources", list}}}};
}

class DeliverScholarArtifactToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(_dir.filePath("ws/row/2_组/5/20260309-row-heart/data.csv"));
        QDir().mkpath(_dir.filePath("ws/outputs/reports"));
        writeFile(_dir.filePath("outside/secret.csv"));
        QFile::link(_dir.filePath("outside/secret.csv"), _dir.filePath("ws/row/linked.csv"));
        QFile::link(_dir.filePath("outside"), _dir.filePath("ws/knowledge"));
    }
    velmora::ToolExecutionResult deliver(const Json& params) {
        return runTask(_tool.execute(params, {}));
    }

    QTemporaryDir _dir;
    std::shared_ptr<ScholarDraftController> _drafts = std::make_shared<ScholarDraftController>();
    DeliverScholarArtifactTool _tool{_drafts, _dir.filePath("ws")};
};

TEST_F(DeliverScholarArtifactToolTest, OpensADraftWhoseSourcesAreWorkspaceFiles) {
    const QString csv = "row/2_组/5/20260309-row-heart/data.csv";
    const velmora::ToolExecutionResult opened =
        deliver(delivery("paper_draft", "markdown", "# 论文", {csv}));
    EXPECT_FALSE(opened.isError());
    EXPECT_EQ(opened.title(), QStringLiteral("已打开未保存草稿"));
    EXPECT_EQ(opened.output(), R"({"artifactType":"paper_draft","title":"论文","saved":false})");
    ASSERT_TRUE(_drafts->latest());
    EXPECT_EQ(_drafts->latest()->sources.front().path, csv);
    EXPECT_EQ(_tool.toOpenAIFunction()["function"]["name"], "deliver_scholar_artifact");
    EXPECT_EQ(_tool.inputSchema()["required"].size(), 5u);
    EXPECT_TRUE(_tool.validateParameters(delivery("paper_draft", "markdown", "# x", {})));
    EXPECT_FALSE(_tool.validateParameters(delivery("paper_draft", "json", "# x", {})));
}

TEST_F(DeliverScholarArtifactToolTest, RefusesBadEnvelopesMissingSourcesAndLinks) {
    struct Case {
        Json params;
        const char* title;
        QString output;
    };
    const QString missing = "scholar.delivery.source_missing:";
    const Case cases[] = {
        {delivery("chart_spec", "json", "{\"type\":\"bar\"}", {}), "交付校验失败",
         "scholar.chart.title_invalid"},
        {delivery("paper_draft", "markdown", "# x", {"tmp/x.csv"}), "交付校验失败",
         "scholar.delivery.source_path_invalid"},
        {delivery("paper_draft", "markdown", "# x", {"row/../x.csv"}), "交付校验失败",
         "scholar.delivery.source_path_invalid"},
        {delivery("paper_draft", "markdown", "# x", {"outputs/reports"}), "引用数据源不存在",
         missing + "outputs/reports"},
        {delivery("paper_draft", "markdown", "# x", {"row/a.csv", "row/b.csv"}), "引用数据源不存在",
         missing + "row/a.csv"},
        {delivery("paper_draft", "markdown", "# x", {"row/linked.csv"}), "引用数据源不存在",
         missing + "row/linked.csv"},
        {delivery("paper_draft", "markdown", "# x", {"knowledge/secret.csv"}), "引用数据源不存在",
         missing + "knowledge/secret.csv"},
    };
    for (const Case& c : cases) {
        const velmora::ToolExecutionResult result = deliver(c.params);
        EXPECT_TRUE(result.isError()) << c.output.toStdString();
        EXPECT_EQ(result.title(), QString::fromUtf8(c.title)) << c.output.toStdString();
        EXPECT_EQ(result.output(), c.output);
    }
    EXPECT_EQ(_drafts->draftCount(), 0);

    _drafts->dispose();
    const velmora::ToolExecutionResult closed =
        deliver(delivery("paper_draft", "markdown", "# x", {}));
    EXPECT_TRUE(closed.isError());
    EXPECT_EQ(closed.title(), QStringLiteral("草稿无法打开"));
    EXPECT_EQ(closed.output(), "scholar_bench.draft_controller_disposed");
}

}  // namespace
}  // namespace agent_benches
