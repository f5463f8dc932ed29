#include "velmora/core/agent/doom_loop_detector.h"

#include <gtest/gtest.h>

#include "support/print_to.h"
#include "support/run_task.h"
#include "velmora/core/agent/tool_executor_with_doom_loop_detection.h"

namespace {

using framework::Json;
using testing_support::runTask;
using velmora::DoomLoopDetector;
using velmora::DoomLoopResult;
using velmora::ToolExecutionResult;
using velmora::ToolExecutorWithDoomLoopDetection;

const Json kA = {{"path", "a.txt"}, {"limit", 3}};
const Json kB = {{"path", "b.txt"}};

// The counts reported for a sequence of calls (0: none).
std::vector<int> reported(DoomLoopDetector& detector, const std::vector<Json>& calls) {
    std::vector<int> counts;
    for (const Json& arguments : calls) {
        const std::optional<DoomLoopResult> loop = detector.checkToolCall(arguments, "read_file");
        counts.push_back(loop ? loop->count : 0);
    }
    return counts;
}

TEST(DoomLoopDetectorTest, ReportsTheThirdIdenticalCallInARowAndEachOneAfter) {
    const struct {
        std::vector<Json> calls;
        std::vector<int> counts;
    } rows[] = {
        {{kA, kA, kA, kA}, {0, 0, 3, 4}},
        {{kA, kA, kB, kA, kA}, {0, 0, 0, 0, 0}},
        {{kA, kA, kA, kA, kA, kA, kA}, {0, 0, 3, 4, 5, 6, 6}},
        {{kB, kA, kA, kA}, {0, 0, 0, 3}},
    };
    for (const auto& row : rows) {
        DoomLoopDetector detector;
        EXPECT_EQ(reported(detector, row.calls), row.counts);
        EXPECT_LE(detector.historySize(), DoomLoopDetector::historyLimit);
    }
}

TEST(DoomLoopDetectorTest, TextsCompareTrimmedAndCaselessButKeyOrderCounts) {
    const Json spaced = {{"path", "  A.TXT "}, {"limit", 3}};
    EXPECT_EQ(DoomLoopDetector::hashArguments(kA), DoomLoopDetector::hashArguments(spaced));
    const Json reordered = {{"limit", 3}, {"path", "a.txt"}};
    EXPECT_NE(DoomLoopDetector::hashArguments(kA), DoomLoopDetector::hashArguments(reordered));
    const Json nested = {{"list", {" X "}}};
    EXPECT_NE(DoomLoopDetector::hashArguments(nested),
              DoomLoopDetector::hashArguments(Json{{"list", {"x"}}}))
        << "only top-level texts are normalised";
    const Json broken = {{"text", std::string("\xff\xfe")}};
    EXPECT_EQ(DoomLoopDetector::hashArguments(broken), DoomLoopDetector::hashArguments(broken))
        << "arguments that cannot be encoded hash by their text form";

    DoomLoopDetector detector;
    detector.checkToolCall(kA, "read_file");
    detector.checkToolCall(spaced, "read_file");
    EXPECT_FALSE(detector.checkToolCall(kA, "grep")) << "another tool is another call";
}

TEST(DoomLoopDetectorTest, ResultTexts) {
    const DoomLoopResult result{"grep", 4, 3};
    EXPECT_EQ(result.description(), "Tool \"grep\" called 4 times in a row (threshold: 3)");
    EXPECT_EQ(result.toString(), "DoomLoopResult(tool: grep, count: 4, threshold: 3)");
}

class DoomLoopWrapperTest : public ::testing::Test {
protected:
    ToolExecutorWithDoomLoopDetection wrapper{[this](DoomLoopResult loop) -> QCoro::Task<bool> {
        questions.push_back(loop);
        co_return goOn;
    }};
    ToolExecutorWithDoomLoopDetection::Run tool() {
        return [this]() -> QCoro::Task<std::optional<ToolExecutionResult>> {
            ++runs;
            if (fail) throw std::runtime_error("disk gone");
            co_return ToolExecutionResult::success("ran", "t");
        };
    }
    std::optional<ToolExecutionResult> call() {
        return runTask(wrapper.executeWithDetection(kA, tool(), "read_file"));
    }

    std::vector<DoomLoopResult> questions;
    bool goOn = false;
    bool fail = false;
    int runs = 0;
};

TEST_F(DoomLoopWrapperTest, AskingStopsOrContinuesTheRepeatedCall) {
    call();
    call();
    const std::optional<ToolExecutionResult> stopped = call();
    ASSERT_TRUE(stopped);
    EXPECT_EQ(runs, 2) << "the stopped call does not run";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].count, 3);
    EXPECT_TRUE(stopped->isError());
    EXPECT_EQ(stopped->output(), "User stopped execution");
    EXPECT_EQ(stopped->title(),
              "Execution stopped due to doom loop: Tool \"read_file\" called 3 times in a row "
              "(threshold: 3)");
    EXPECT_EQ(stopped->errorContinuation(), velmora::ToolErrorContinuation::haltConversation);

    goOn = true;
    EXPECT_EQ(call()->output(), "ran") << "a stopped call stays in the history";
    EXPECT_EQ(questions.back().count, 4);

    wrapper.clearHistory();
    call();
    call();
    EXPECT_EQ(questions.size(), 2u) << "after clearing, the count starts afresh";
    EXPECT_EQ(wrapper.detector().detectionCount(), 2);
}

TEST_F(DoomLoopWrapperTest, AThrowingToolBecomesAnErrorForTheModel) {
    fail = true;
    const std::optional<ToolExecutionResult> failed = call();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->output(), "disk gone");
    EXPECT_EQ(failed->title(), "Tool execution failed: read_file");
    EXPECT_EQ(failed->errorContinuation(), velmora::ToolErrorContinuation::returnToModel);
}

}  // namespace
