#include "velmora/core/tool/tools/question_tool.h"

#include <gtest/gtest.h>

#include <QDir>

#include "framework/platform/completer.h"
#include "support/run_task.h"
#include "velmora/core/toolbox/tool_manager.h"
#include "velmora/stores/permission_store.h"
#include "velmora/stores/todo_list_store.h"
#include "velmora/stores/workspace_store.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::QuestionRequest;
using velmora::QuestionTool;
using velmora::ToolExecutionResult;

TEST(QuestionRequestTest, TextFormShowsOptionsAndTheDefault) {
    EXPECT_EQ((QuestionRequest{"Which?", "b", QList<QString>{"a", "b"}, true}).toString(),
              "Which?\n\nOptions:\n  [1] a\n  [2] b\n\nDefault: b");
    EXPECT_EQ((QuestionRequest{"Which?", std::nullopt, QList<QString>{"a"}, false}).toString(),
              "Which?\n\nOptions:\n  (1) a");
    EXPECT_EQ((QuestionRequest{"Name?", "x", std::nullopt, false}).toString(),
              "Name?\n\nDefault: x (press Enter)");
    EXPECT_EQ((QuestionRequest{"Name?", std::nullopt, QList<QString>{}, false}).toString(),
              "Name?");
}

TEST(QuestionToolTest, ValidatesTheQuestionAndOptions) {
    QuestionTool tool;
    EXPECT_FALSE(tool.validateParameters(Json::object()));
    EXPECT_FALSE(tool.validateParameters(Json{{"question", "  "}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"question", nullptr}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"question", "q"}, {"options", Json::array()}}));
    EXPECT_FALSE(tool.validateParameters(Json{{"question", "q"}, {"options", {"a", 1}}}));
    EXPECT_TRUE(tool.validateParameters(Json{{"question", "q"}, {"options", {"a"}}}));
    EXPECT_THROW(tool.validateParameters(Json{{"question", 3}}), framework::JsonTypeError);
    EXPECT_THROW(tool.validateParameters(Json{{"question", "q"}, {"options", {{"a", 1}}}}),
                 framework::JsonTypeError);
}

TEST(QuestionToolTest, AnswersWithTheUsersReply) {
    QuestionTool tool;
    ToolExecutionResult result = runTask(tool.execute(Json{{"question", "Q"}}, {}));
    EXPECT_EQ(result.title(), "Question Not Configured");
    EXPECT_FALSE(result.isError());
    EXPECT_EQ(result.metadata().extra, (Json{{"error", "not_configured"}}));

    QList<QuestionRequest> asked;
    tool.askUser = [&asked](QuestionRequest request) -> QCoro::Task<QString> {
        asked.append(request);
        co_return QStringLiteral("something else");
    };
    result = runTask(tool.execute(Json{{"question", "Pick"},
                                       {"options", {"a", "b"}},
                                       {"allow_multiple", nullptr},
                                       {"default", "a"}},
                                  {}));
    EXPECT_EQ(result.title(), "Question Answered");
    EXPECT_EQ(result.output(),
              "# Question\n\nPick\n\n# Answer\n\nsomething else\n\n\n*(User selected from "
              "predefined options)*");
    EXPECT_EQ(result.metadata().extra,
              (Json{{"question", "Pick"}, {"answer", "something else"}, {"has_options", true}}));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], (QuestionRequest{"Pick", "a", QList<QString>{"a", "b"}, false}));

    tool.askUser = [](QuestionRequest) -> QCoro::Task<QString> {
        throw std::runtime_error("dialog closed");
        co_return QString();
    };
    result = runTask(tool.execute(Json{{"question", "Q"}}, {}));
    EXPECT_EQ(result.title(), "Question Failed");
    EXPECT_EQ(result.output(), "Failed to get answer: dialog closed");
    EXPECT_FALSE(result.isError());
}

TEST(QuestionToolTest, KeepsItsCallbackAcrossReregistrationAndEndsWhenTheRunStops) {
    velmora::PermissionStore permissions;
    velmora::ToolManager manager(std::make_shared<velmora::TodoListStore>(),
                                 std::make_shared<velmora::WorkspaceStore>());
    manager.setPermissionStore(&permissions);
    framework::Completer<QString> never;
    int asked = 0;
    manager.setAskUserCallback([&](QuestionRequest) -> QCoro::Task<QString> {
        ++asked;
        auto answer = never.future();
        co_return co_await answer;
    });
    runTask(manager.initialize());
    manager.updateWorkingDirectory(QDir::tempPath());

    velmora::ToolContext context;
    context.extra = Json{{"executionId", 7}};
    manager.beginExecution("7");
    std::optional<ToolExecutionResult> result;
    bool done = false;
    // Named: the frame refers to the lambda's captures while it waits.
    auto body = [&]() -> QCoro::Task<> {
        QCoro::Task<ToolExecutionResult> call =
            manager.executeTool("question", Json{{"question", "Wait?"}}, context);
        result = co_await std::move(call);
        done = true;
    };
    QCoro::Task<> pending = body();
    EXPECT_EQ(asked, 1) << "the fresh instance has the callback";
    EXPECT_FALSE(done);
    manager.cancelExecution("7");
    runTask(std::move(pending));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title(), "Question Failed");
    EXPECT_EQ(result->output(), "Failed to get answer: Tool call cancelled: the run was stopped.");
    never.complete(QStringLiteral("too late"));
}

}  // namespace
