#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "framework/data/network/http_transfer.h"
#include "framework/platform/service_locator.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/eventbus/velmic_events.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/compact_store.h"
#include "velmora/widgets/chat_panel/chat_status_rules.h"
#include "velmora/widgets/chat_panel/chat_status_widgets.h"
#include "velmora/widgets/chat_panel/chat_usage_estimator.h"
#include "velmora/widgets/optimization/compact_status_bar.h"

namespace {

using namespace velmora;

TEST(ChatStatusRulesTest, TheErrorBannerPicksItsMessageBySubstring) {
    struct Case {
        QString error;
        QString shown;
    };
    const Case cases[] = {
        {"HTTP/1.1 401 Unauthorized", "API Key 无效或已过期，请检查模型配置"},
        {"Invalid API Key", "API Key 无效或已过期，请检查模型配置"},
        {"status 403", "访问被拒绝，请检查权限配置"},
        {"429 Too Many Requests", "请求过于频繁，请稍后重试"},
        {"took 1500 ms", "服务暂时不可用，请稍后重试"},
        {"SocketException: reset", "网络连接失败，请检查网络"},
        {"network down", "网络连接失败，请检查网络"},
        {"Network down", "Network down"},
        {"openai stream timed out: no end after 1500 ms", "生成超时，可能是网络不稳定，请稍后重试"},
        {"DioException [receiveTimeout]", "生成超时，可能是网络不稳定，请稍后重试"},
        {"Failed to send message: Exception: quota used up ", "quota used up"},
        {"Exception: bad key sk-proj-AbCdEf0123456789xyz", "Exception: bad key sk-***"},
        {"upstream said Authorization: Bearer abcdefghijklmnopqrstuvwxyz",
         "upstream said Authorization: Bearer ***"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorBannerMessage(c.error), c.shown) << c.error.toStdString();
    EXPECT_EQ(errorBannerMessage(QString(900, u'x')).size(), 500);
}

// Every limit the HTTP layer enforces reads as the Chinese time-out, never as its English text.
TEST(ChatStatusRulesTest, AnHttpTimeOutShowsTheChineseNotice) {
    using framework::DioExceptionType;
    using framework::http_transfer::State;
    State connecting;
    connecting.timedOut = DioExceptionType::connectionTimeout;
    connecting.timedOutAfter = std::chrono::milliseconds(10'000);
    State sending = connecting;
    sending.timedOut = DioExceptionType::sendTimeout;
    State receiving = connecting;
    receiving.timedOut = DioExceptionType::receiveTimeout;
    State deadline = receiving;
    deadline.pastDeadline = true;
    for (const State& state : {connecting, sending, receiving, deadline}) {
        const QString text = QStringLiteral("Provider openai request failed: ") +
                             framework::http_transfer::timeoutMessage(state);
        EXPECT_EQ(errorBannerMessage(text),
                  QStringLiteral("生成超时，可能是网络不稳定，请稍后重试"))
            << text.toStdString();
    }
}

TEST(ChatStatusRulesTest, ClockTokensPreviewAndEstimates) {
    EXPECT_EQ(_formatElapsed(59999), QStringLiteral("59s"));
    EXPECT_EQ(_formatElapsed(60000), QStringLiteral("1m 0s"));
    EXPECT_EQ(_formatElapsed(3725000), QStringLiteral("62m 5s"));
    EXPECT_EQ(_formatTokens(999), QStringLiteral("999"));
    EXPECT_EQ(_formatTokens(1000), QStringLiteral("1.0k"));
    EXPECT_EQ(_formatTokens(12345), QStringLiteral("12.3k"));
    EXPECT_EQ(_previewStreamingDelta(QStringLiteral(" \n\u3000 ")), QString());
    EXPECT_EQ(_previewStreamingDelta(QStringLiteral(" a \n\u3000 b ")), QStringLiteral("a b"));
    const QString emoji = QStringLiteral("😀");
    EXPECT_EQ(_previewStreamingDelta(emoji.repeated(40)), emoji.repeated(30));
    EXPECT_EQ(estimateTextTokens(u"hello"), 2);
    EXPECT_EQ(estimateTextTokens(u""), 0);
    // A full-width space counts as white space: "ab cd" is five units, so 2.
    EXPECT_EQ(estimateTextTokens(u"  ab\u3000\u3000cd  "), 2);
    EXPECT_EQ(usageTooltip(2, 200000), QStringLiteral("上下文使用量：~2 / 200.0k tokens (0.0%)"));
    EXPECT_EQ(usageTooltip(300000, 200000),
              QStringLiteral("上下文使用量：~300.0k / 200.0k tokens (100.0%)"));
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    EXPECT_EQ(usageColor(1.0, scheme), scheme.error);
    EXPECT_EQ(usageColor(0.7, scheme), QColor(0xFB, 0x8C, 0x00));
    EXPECT_EQ(usageColor(0.6, scheme), scheme.primary);
}

ChatMessage userMessage(const QString& id, const QString& content) {
    ChatMessage m;
    m.id = id;
    m.role = QStringLiteral("user");
    m.content = content;
    return m;
}

TEST(ChatUsageEstimatorTest, FollowsTheStoreRowByRow) {
    framework::ServiceLocator locator;
    ChatStore store{locator};
    ChatUsageEstimator usage{store};
    EXPECT_EQ(usage.used(), 0);
    store.addMessage(userMessage("a", "hello"));
    EXPECT_EQ(usage.used(), 2);
    ChatMessage reasoning = userMessage("b", "12345678");
    reasoning.reasoningContent = QStringLiteral("abcd");
    store.addMessage(reasoning);
    EXPECT_EQ(usage.used(), 5);
    store.replaceMessage("a", userMessage("a", QString(40, u'x')));
    EXPECT_EQ(usage.used(), 13);
    store.removeMessageById("b");
    EXPECT_EQ(usage.used(), 10);
    store.clearMessages();
    EXPECT_EQ(usage.used(), 0);
    EXPECT_EQ(usage.messageCount(), 0);
}

// A streamed answer is read on from where the last estimate stopped; a replaced text is read
// again from its start.
TEST(ChatUsageEstimatorTest, StreamedTextsAreReadOnAndReplacedOnesAgain) {
    framework::ServiceLocator locator;
    ChatStore store{locator};
    ChatUsageEstimator usage{store};
    ChatMessage answer;
    answer.id = QStringLiteral("a");
    answer.role = QStringLiteral("assistant");
    answer.isStreaming = true;
    store.addMessage(answer);
    // The pieces split white-space runs and the words between them.
    const QList<QString> pieces = {QStringLiteral("ab "), QStringLiteral(" \u3000cd"),
                                   QStringLiteral("e  "), QStringLiteral("f")};
    QString streamed;
    for (const QString& piece : pieces) {
        store.appendStreamingDelta(answer.id, piece, piece.left(1), std::nullopt);
        streamed += piece;
        EXPECT_EQ(usage.used(), estimateTextTokens(streamed) +
                                    estimateTextTokens(*store.messages()[0].reasoningContent));
    }
    // Longer than what was read, and different from its start on.
    const QString replaced = QString(40, u'x') + QStringLiteral(" y");
    store.updateAssistantMessage(answer.id, replaced);
    EXPECT_EQ(usage.used(), estimateTextTokens(replaced) + estimateTextTokens(u"a ef"));
}

// A streamed answer refreshes what shows the estimate once per frame, not per fragment, and
// nothing comes while nothing changes.
TEST(ChatUsageEstimatorTest, ChangesComeOncePerFrame) {
    framework::ServiceLocator locator;
    ChatStore store{locator};
    ChatUsageEstimator usage{store};
    QSignalSpy changed(&usage, &ChatUsageEstimator::changed);
    QTest::qWait(40);
    EXPECT_EQ(changed.size(), 0) << "nothing changed";
    ChatMessage answer;
    answer.id = QStringLiteral("a");
    answer.role = QStringLiteral("assistant");
    answer.isStreaming = true;
    store.addMessage(answer);
    for (int i = 0; i < 20; ++i) store.appendStreamingDelta(answer.id, "abcd", {}, std::nullopt);
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(usage.used(), 20) << "read at once, before the frame ends";
    ASSERT_TRUE(changed.wait(1000));
    QTest::qWait(40);
    EXPECT_EQ(changed.size(), 1);
    store.appendStreamingDelta(answer.id, "abcd", {}, std::nullopt);
    usage.flush();
    EXPECT_EQ(changed.size(), 2);
    usage.flush();
    EXPECT_EQ(changed.size(), 2) << "nothing pending";
}

TEST(AgentErrorTextTest, ErrorsSetTheTextAndStartsClearIt) {
    AgentErrorText error;
    ChatErrorBanner banner(error);
    EXPECT_TRUE(banner.isHidden());
    AgentErrorEvent failed;
    failed.error = QStringLiteral("HTTP 429");
    VelmicBus::instance().emit(failed);
    EXPECT_FALSE(banner.isHidden());
    EXPECT_EQ(banner.messageLabel()->text(), QStringLiteral("请求过于频繁，请稍后重试"));
    failed.error = QStringLiteral("other");
    VelmicBus::instance().emit(failed);
    EXPECT_EQ(banner.messageLabel()->text(), QStringLiteral("other"));
    VelmicBus::instance().emit(AgentStartEvent{});
    EXPECT_TRUE(banner.isHidden());
    VelmicBus::instance().emit(failed);
    QTest::mouseClick(banner.findChild<QWidget*>("errorBannerClose"), Qt::LeftButton);
    EXPECT_FALSE(error.text().has_value());
}

// A panel hears only its own chat's runs: a background agent's failure under a successful
// answer, or its start, leaves the banner alone.
TEST(AgentErrorTextTest, OnlyTheChatsOwnRunsSetOrClearTheText) {
    std::optional<QString> ownTrace = QStringLiteral("turn-1");
    AgentErrorText error([&] { return ownTrace; });
    AgentErrorEvent background;
    background.agentId = QStringLiteral("memory-extraction");
    background.error = QStringLiteral("HTTP 500");
    VelmicBus::instance().emit(background);
    background.traceId = QStringLiteral("other-run");
    VelmicBus::instance().emit(background);
    EXPECT_FALSE(error.text().has_value());

    AgentErrorEvent own;
    own.error = QStringLiteral("HTTP 429");
    own.traceId = QStringLiteral("turn-1");
    VelmicBus::instance().emit(own);
    EXPECT_EQ(error.text(), QStringLiteral("HTTP 429"));
    AgentStartEvent otherStart;
    otherStart.traceId = QStringLiteral("other-run");
    VelmicBus::instance().emit(otherStart);
    EXPECT_EQ(error.text(), QStringLiteral("HTTP 429")) << "another agent's start";
    ownTrace = QStringLiteral("turn-2");
    AgentStartEvent nextTurn;
    nextTurn.traceId = QStringLiteral("turn-2");
    VelmicBus::instance().emit(nextTurn);
    EXPECT_FALSE(error.text().has_value());
}

TEST(CompactStatusBarTest, TheBannerComesAndGoesWithASizeAnimation) {
    CompactStore store;
    CompactStatusBar bar(store);
    bar.resize(400, bar.height());
    bar.show();
    EXPECT_EQ(bar.height(), 0);
    store.setCompacting(true);
    EXPECT_TRUE(bar.isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isAnimating(); }, 2000));
    EXPECT_GT(bar.height(), 0);
    store.setCompacting(false);
    EXPECT_TRUE(bar.isAnimating());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.isAnimating(); }, 2000));
    EXPECT_EQ(bar.height(), 0);
}

}  // namespace
