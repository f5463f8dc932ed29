#include "framework/platform/fire_and_forget.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

#include "support/run_task.h"

namespace {

QtMessageHandler previousHandler = nullptr;
QStringList capturedWarnings;

void captureWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg) capturedWarnings << message;
    if (previousHandler) previousHandler(type, context, message);
}

QCoro::Task<> failLater() {
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    throw std::runtime_error("disk full");
}

TEST(FireAndForget, FailureIsLoggedAsNonFatal) {
    capturedWarnings.clear();
    previousHandler = qInstallMessageHandler(captureWarnings);
    framework::fireAndForget(failLater(), QStringLiteral("Saving the cache"));
    const bool logged = testing_support::waitUntil([] { return !capturedWarnings.isEmpty(); });
    qInstallMessageHandler(previousHandler);
    ASSERT_TRUE(logged);
    EXPECT_EQ(capturedWarnings.first(), QStringLiteral("Saving the cache (non-fatal): disk full"));
}

}  // namespace
