#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/log_capture.h"
#include "velmora/core/permission/default_permissions.h"
#include "velmora/stores/compact_store.h"
#include "velmora/stores/permission_store.h"

namespace {

using velmora::CompactResult;
using velmora::CompactStore;

CompactResult resultOf(qint64 before, qint64 after) {
    CompactResult r;
    r.tokensBefore = before;
    r.tokensAfter = after;
    r.messagesBefore = 25;
    r.messagesAfter = 11;
    r.usedLlm = true;
    r.compactedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    return r;
}

TEST(CompactStoreTest, StatusTextFollowsTheCompactionsAndNotifies) {
    CompactStore store;
    EXPECT_EQ(store.statusText(), QStringLiteral("未压缩"));
    EXPECT_FALSE(store.hasCompacted());
    EXPECT_EQ(store.config(), velmora::CompactConfig{});

    QSignalSpy status(&store, &CompactStore::statusTextChanged);
    QSignalSpy has(&store, &CompactStore::hasCompactedChanged);
    store.setCompacting(true);
    EXPECT_EQ(store.statusText(), QStringLiteral("正在压缩上下文..."));
    testing_support::LogCapture log;
    store.recordCompaction(resultOf(50000, 12000));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Compact #1 recorded: CompactResult(tokensBefore: 50000, tokensAfter: 12000, saved: 38000 "
        "(76.0%), messages: 25 → 11, usedLlm: true)")));
    EXPECT_EQ(store.statusText(), QStringLiteral("正在压缩上下文..."));  // still running
    store.setCompacting(false);
    EXPECT_EQ(store.statusText(), QStringLiteral("已压缩 1 次（上次节省 38000 tokens，76%）"));
    EXPECT_EQ(has.count(), 1);
    EXPECT_EQ(status.count(), 3);

    store.recordCompaction(resultOf(0, 0));
    EXPECT_EQ(store.statusText(), QStringLiteral("已压缩 2 次（上次节省 0 tokens，0%）"));
    EXPECT_EQ(has.count(), 1);
    EXPECT_EQ(
        store.toString(),
        QStringLiteral("isCompacting: false\nconfig: CompactConfig(autoCompact: true, "
                       "triggerThreshold: 40000, keepRecentMessages: 10, useLlmCompaction: "
                       "true, llmCompactionTimeoutSeconds: 30)\ncompactionCount: 2\n"
                       "lastCompaction: CompactResult(tokensBefore: 0, tokensAfter: 0, saved: 0 "
                       "(0.0%), messages: 25 → 11, usedLlm: true)\nhasCompacted: true\n"
                       "statusText: 已压缩 2 次（上次节省 0 tokens，0%）"));
    EXPECT_EQ(store.config().toJson().dump(),
              R"({"autoCompact":true,"triggerThreshold":40000,"keepRecentMessages":10,)"
              R"("useLlmCompaction":true,"llmCompactionTimeoutSeconds":30})");
}

TEST(CompactStoreTest, SetErrorLogsAndKeepsNoState) {
    CompactStore store;
    testing_support::LogCapture log;
    store.setError(QStringLiteral("disk full"));
    EXPECT_TRUE(log.contains(QStringLiteral("Error: disk full")));
    EXPECT_EQ(store.statusText(), QStringLiteral("未压缩"));
}

TEST(PermissionStoreTest, StartsFromTheDefaultRuleset) {
    testing_support::LogCapture log;
    velmora::PermissionStore store;
    ASSERT_TRUE(store.globalPermission());
    EXPECT_EQ(store.globalPermission()->toMap(), velmora::DefaultPermissions::defaults().toMap());
    EXPECT_TRUE(log.contains(QStringLiteral("Permission system initialized with default rules")));
    EXPECT_EQ(store.toString(), QStringLiteral("globalPermission: PermissionRuleset(categories: *, "
                                               "read, write, create, bash, tool)"));
}

}  // namespace
