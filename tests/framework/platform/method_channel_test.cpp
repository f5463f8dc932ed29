#include "framework/platform/method_channel.h"

#include <gtest/gtest.h>

#include "support/run_task.h"

namespace {

using framework::EventChannel;
using framework::Json;
using framework::MethodChannel;
using framework::MethodChannelError;
using testing_support::runTask;

QString codeOf(const MethodChannel& channel) {
    try {
        runTask(channel.invokeMethod(QStringLiteral("ping")));
    } catch (const MethodChannelError& e) {
        return e.code();
    }
    return {};
}

TEST(MethodChannelTest, AHandlerAnswersItsChannelUntilRemoved) {
    const MethodChannel channel(QStringLiteral("test_channel"));
    EXPECT_EQ(codeOf(channel), "MissingPluginException");

    MethodChannel::setMethodCallHandler(
        channel.name(), [](QString method, Json arguments) -> QCoro::Task<Json> {
            if (method == "fail") throw std::runtime_error("plug-in broke");
            co_return Json{{"method", method}, {"arguments", arguments}};
        });
    EXPECT_EQ(runTask(channel.invokeMethod(QStringLiteral("ping"), Json{{"a", 1}})).dump(),
              R"({"method":"ping","arguments":{"a":1}})");
    try {
        runTask(channel.invokeMethod(QStringLiteral("fail")));
        FAIL() << "a failing handler fails the call";
    } catch (const MethodChannelError& e) {
        EXPECT_EQ(e.code(), "error");
        EXPECT_NE(std::string(e.what()).find("plug-in broke"), std::string::npos);
    }
    EXPECT_EQ(codeOf(MethodChannel(QStringLiteral("other_channel"))), "MissingPluginException");

    MethodChannel::setMethodCallHandler(channel.name(), {});
    EXPECT_EQ(codeOf(channel), "MissingPluginException");
}

TEST(EventChannelTest, ReportsReachTheListenersOfTheirChannelInOrder) {
    EventChannel channel(QStringLiteral("test_events"));
    QStringList seen;
    EventChannel::Subscription second = 0;
    const auto first = channel.listen([&](const Json& e) {
        seen.append("first " + QString::fromStdString(e.dump()));
        channel.cancel(second);  // a listener may cancel another during a report
    });
    second = channel.listen(
        [&](const Json& e) { seen.append("second " + QString::fromStdString(e.dump())); });
    EventChannel::post(QStringLiteral("test_events"), 1);
    EventChannel::post(QStringLiteral("elsewhere"), 2);
    EventChannel::post(QStringLiteral("test_events"), 3);
    channel.cancel(first);
    EventChannel::post(QStringLiteral("test_events"), 4);
    EXPECT_EQ(seen, (QStringList{"first 1", "second 1", "first 3"}));
}

}  // namespace
