#include "velmora/core/tool/tool_execution_cache.h"

#include <gtest/gtest.h>

namespace {

using framework::Json;
using std::chrono::milliseconds;
using std::chrono::seconds;
using velmora::ToolExecutionCache;
using velmora::ToolExecutionResult;

// A cache on a clock the test moves by hand.
class ToolExecutionCacheTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now{};
    ToolExecutionCache cache{[this] { return now; }};

    static ToolExecutionResult result(const QString& output) {
        return ToolExecutionResult::success(output, QStringLiteral("t"));
    }
    static Json param(int n) { return Json{{"path", n}}; }
    std::optional<QString> read(const QString& tool, const Json& params,
                                const QString& scope = {}) {
        const auto hit = cache.get(tool, params, scope);
        return hit ? std::optional(hit->output()) : std::nullopt;
    }
};

TEST_F(ToolExecutionCacheTest, KeysSortParametersAndSeparateScopes) {
    EXPECT_EQ(ToolExecutionCache::cacheKey("glob", Json{{"pattern", "*.md"}, {"path", "docs"}}),
              "global:glob:path=docs,pattern=*.md");
    EXPECT_EQ(ToolExecutionCache::cacheKey("grep", Json{{"b", {1, 2}}, {"B", {{"k", nullptr}}}},
                                           "chat-1"),
              "chat-1:grep:B={k: null},b=[1, 2]");

    cache.put("glob", Json{{"path", "docs"}, {"pattern", "*.md"}}, result("both"));
    EXPECT_EQ(read("glob", Json{{"pattern", "*.md"}, {"path", "docs"}}), "both");
    EXPECT_EQ(read("glob", Json{{"pattern", "*.md"}, {"path", "docs"}}, "chat-1"), std::nullopt);
    cache.put("glob", param(1), result("in chat"), "chat-1");
    cache.put("glob", param(1), result("in another"), "chat-2");
    EXPECT_EQ(read("glob", param(1), "chat-1"), "in chat");
    EXPECT_EQ(read("glob", param(1), "chat-2"), "in another");
}

TEST_F(ToolExecutionCacheTest, AnEntryLivesExactlyItsTimeToLive) {
    cache.put("read_file", param(1), result("old"));
    now += ToolExecutionCache::ttl;
    EXPECT_EQ(read("read_file", param(1)), "old") << "exactly 300 seconds old";
    now += milliseconds(1);
    EXPECT_EQ(read("read_file", param(1)), std::nullopt);
    EXPECT_EQ(cache.size(), 0) << "the expired entry was removed on lookup";

    cache.put("read_file", param(2), result("stale"));
    now += seconds(301);
    EXPECT_EQ(cache.size(), 1) << "stays until looked up or evicted";
}

TEST_F(ToolExecutionCacheTest, AFullCacheEvictsTheLeastRecentlyUsed) {
    for (int i = 0; i < ToolExecutionCache::maxSize; ++i) {
        cache.put("grep", param(i), result(QString::number(i)));
        now += milliseconds(1);
    }
    EXPECT_EQ(read("grep", param(0)), "0");  // read after it was stored: now the newest use
    cache.put("grep", param(100), result("100"));
    EXPECT_EQ(cache.size(), ToolExecutionCache::maxSize);
    EXPECT_EQ(read("grep", param(1)), std::nullopt) << "the oldest never-read entry went";
    EXPECT_EQ(read("grep", param(0)), "0");

    // Storing again under a present key still evicts first.
    cache.put("grep", param(100), result("again"));
    EXPECT_EQ(cache.size(), ToolExecutionCache::maxSize - 1);
    EXPECT_EQ(read("grep", param(100)), "again");
}

TEST_F(ToolExecutionCacheTest, EqualUseTimesEvictTheFirstStored) {
    for (int i = 0; i < ToolExecutionCache::maxSize; ++i) cache.put("glob", param(i), result("x"));
    cache.put("glob", param(500), result("new"));
    EXPECT_EQ(read("glob", param(0)), std::nullopt);
    EXPECT_EQ(read("glob", param(1)), "x");
}

TEST_F(ToolExecutionCacheTest, InvalidationByToolScopeOrAll) {
    cache.put("grep", param(1), result("grep"));
    cache.put("glob", Json{{"pattern", "a:grep:b"}}, result("names grep"));
    cache.put("read_file", param(1), result("global read"));
    cache.put("read_file", param(1), result("chat read"), "chat-1");
    cache.put("read_file", param(1), result("other read"), "chat-2");

    cache.invalidateTool("grep");
    EXPECT_EQ(read("grep", param(1)), std::nullopt);
    EXPECT_EQ(read("glob", Json{{"pattern", "a:grep:b"}}), std::nullopt)
        << "its parameter text holds the tool between two colons";

    cache.invalidateScope("chat-1");
    EXPECT_EQ(read("read_file", param(1), "chat-1"), std::nullopt);
    EXPECT_EQ(read("read_file", param(1), "chat-2"), "other read");
    EXPECT_EQ(read("read_file", param(1)), "global read");

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
}

}  // namespace
