#include "velmora/core/tool/tools/per_run_input_tools.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/run_task.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::ToolContext;
using velmora::ToolExecutionResult;

TEST(PerRunInputToolsTest, AnswerTheirMissingBindingWithOrWithoutAnExecution) {
    velmora::ReadTranscriptTool transcript;
    velmora::ReadDocumentBaselineTool baseline;
    ToolContext withRun;
    withRun.extra["executionId"] = "run-1";
    const struct {
        velmora::PerRunInputTool* tool;
        QString output;
        QString title;
    } rows[] = {
        {&transcript, "transcript.input_binding_missing", "Transcript Input Unavailable"},
        {&baseline, "document_baseline.input_binding_missing", "Document Baseline Unavailable"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tool->id().toStdString());
        EXPECT_TRUE(row.tool->validateParameters(Json::object()));
        EXPECT_FALSE(row.tool->validateParameters(Json{{"path", "x"}}));
        EXPECT_EQ(row.tool->inputSchema(), Json({{"type", "object"},
                                                 {"properties", Json::object()},
                                                 {"additionalProperties", false}}));
        for (const ToolContext& context : {ToolContext{}, withRun}) {
            const ToolExecutionResult result = runTask(row.tool->execute(Json::object(), context));
            EXPECT_TRUE(result.isError());
            EXPECT_EQ(result.output(), row.output);
            EXPECT_EQ(result.title(), row.title);
        }
        row.tool->endExecution("run-1");
        row.tool->endExecution("never-bound");
    }
}

}  // namespace
