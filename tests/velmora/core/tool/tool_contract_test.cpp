#include <gtest/gtest.h>

#include "velmora/core/tool/tool_context.h"
#include "velmora/core/tool/tool_definition.h"
#include "velmora/core/tool/tool_exceptions.h"
#include "velmora/core/tool/tool_execution_result.h"

namespace {

using framework::Json;
using velmora::ToolErrorContinuation;
using velmora::ToolExecutionResult;
using velmora::ToolMetadata;

TEST(ToolExecutionResultTest, AnErrorResultMarksItsOwnCopyOfTheMetadata) {
    const ToolExecutionResult plain = ToolExecutionResult::error("no such file", "File Not Found");
    EXPECT_EQ(plain.metadata().toJson(),
              Json::parse(R"({"error":true,"errorContinuation":"returnToModel"})"));
    EXPECT_FALSE(plain.metadata().truncated);
    EXPECT_FALSE(plain.metadata().outputPath);
    EXPECT_EQ(plain.errorContinuation(), ToolErrorContinuation::returnToModel);
    EXPECT_TRUE(plain.isError());
    EXPECT_EQ(plain.output(), "no such file");
    EXPECT_EQ(plain.title(), "File Not Found");

    const ToolMetadata given{true, QStringLiteral("/tmp/full.txt"), Json{{"path", "a.txt"}}};
    const ToolExecutionResult halted = ToolExecutionResult::error(
        "stop", "Failed", ToolErrorContinuation::haltConversation, given);
    EXPECT_EQ(given.extra, Json({{"path", "a.txt"}})) << "the given record is unchanged";
    EXPECT_EQ(halted.metadata().toJson().dump(),
              R"({"truncated":true,"outputPath":"/tmp/full.txt","path":"a.txt","error":true,)"
              R"("errorContinuation":"haltConversation"})");
    EXPECT_EQ(halted.errorContinuation(), ToolErrorContinuation::haltConversation);
    EXPECT_EQ(velmora::toString(ToolErrorContinuation::haltConversation),
              "ToolErrorContinuation.haltConversation");
}

TEST(ToolExecutionResultTest, OnlyABooleanErrorFailsAndUnknownContinuationsReturnToTheModel) {
    const struct {
        Json extra;
        bool failed;
        ToolErrorContinuation continuation;
    } cases[] = {
        {Json{{"error", true}, {"errorContinuation", "haltConversation"}}, true,
         ToolErrorContinuation::haltConversation},
        {Json{{"error", true}, {"errorContinuation", "giveUp"}}, true,
         ToolErrorContinuation::returnToModel},
        {Json{{"error", true}, {"errorContinuation", 1}}, true,
         ToolErrorContinuation::returnToModel},
        {Json{{"error", "not_configured"}}, false, ToolErrorContinuation::returnToModel},
        {Json{{"error", false}}, false, ToolErrorContinuation::returnToModel},
        {Json::object(), false, ToolErrorContinuation::returnToModel},
    };
    for (const auto& c : cases) {
        const ToolExecutionResult result("t", "o", ToolMetadata{{}, {}, c.extra});
        EXPECT_EQ(result.isError(), c.failed) << c.extra.dump();
        EXPECT_EQ(result.errorContinuation(), c.continuation) << c.extra.dump();
    }
}

TEST(ToolExecutionResultTest, JsonFormsKeepTheirKeysAndOrder) {
    EXPECT_EQ(ToolExecutionResult::success("text", "a.md").toJson().dump(),
              R"({"title":"a.md","output":"text","metadata":{}})");
    const ToolMetadata overwritten{false, QStringLiteral("x"),
                                   Json{{"truncated", true}, {"lines", 3}}};
    EXPECT_EQ(overwritten.toJson().dump(), R"({"truncated":true,"outputPath":"x","lines":3})");

    const velmora::FileAttachment picture{
        "1700000000000", "s", "m", "file", "image/png", "data:image/png;base64,AA=="};
    const ToolExecutionResult withFile("p.png", "Image read", {}, QList{picture});
    EXPECT_EQ(withFile.toJson()["attachments"].dump(),
              R"([{"id":"1700000000000","session_id":"s","message_id":"m","type":"file",)"
              R"("mime":"image/png","url":"data:image/png;base64,AA=="}])");
}

class ReadFileShape : public velmora::ToolDefinition {
public:
    QString id() const override { return QStringLiteral("read_file"); }
    QString description() const override { return QStringLiteral("Reads a file."); }
    Json inputSchema() const override {
        return Json{{"type", "object"},
                    {"properties", {{"filePath", {{"type", "string"}, {"description", "path"}}}}},
                    {"required", {"filePath"}}};
    }
    bool validateParameters(const Json&) const override { return true; }
    QCoro::Task<ToolExecutionResult> execute(Json, velmora::ToolContext) override {
        co_return ToolExecutionResult::success({}, {});
    }
};

TEST(ToolDefinitionTest, TheFunctionRecordNamesDescribesAndCarriesTheSchema) {
    const ReadFileShape tool;
    const Json record = tool.toOpenAIFunction();
    EXPECT_EQ(record.dump(), Json({{"type", "function"},
                                   {"function",
                                    {{"name", "read_file"},
                                     {"description", "Reads a file."},
                                     {"parameters", tool.inputSchema()}}}})
                                 .dump());
}

TEST(ToolExceptionsTest, TextFormsNameTheToolAndItsParameters) {
    EXPECT_STREQ(velmora::ToolNotFoundException("nope").what(), "ToolNotFoundException: nope");
    EXPECT_STREQ(velmora::ToolValidationException("write_file", Json{{"filePath", ""}}).what(),
                 "ToolValidationException: write_file with params: {filePath: }");
    EXPECT_STREQ(velmora::ToolValidationException("glob", Json{{"n", 2}, {"x", {1, true}}}).what(),
                 "ToolValidationException: glob with params: {n: 2, x: [1, true]}");
}

TEST(ToolContextTest, ExecutionIdAndCopies) {
    velmora::ToolContext context;
    EXPECT_FALSE(context.executionId());
    EXPECT_FALSE(context.hasVFS());
    context.extra = Json{{"scenarioId", "s1"}, {"executionId", "run-7"}};
    EXPECT_EQ(context.executionId(), QStringLiteral("run-7"));
    context.extra["executionId"] = 42;
    EXPECT_EQ(context.executionId(), QStringLiteral("42"));

    const velmora::ToolContext copy = context.copyWith();
    EXPECT_EQ(copy.extra, context.extra);
    copy.cancel.cancel();
    EXPECT_TRUE(context.cancel.isCancelled()) << "a copy shares its execution's handle";
}

}  // namespace
