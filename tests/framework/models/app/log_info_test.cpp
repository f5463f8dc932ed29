#include "framework/models/app/log_info.h"

#include <gtest/gtest.h>

#include "framework/core/event/event_bus.h"
#include "support/print_to.h"

namespace {

using framework::LogInfo;
using framework::SlsEvent;
using framework::SlsLevel;

TEST(LogInfoTest, EncodesLevelAndEventByName) {
    const LogInfo info{SlsLevel::warning, SlsEvent::auth, QStringLiteral("x")};
    EXPECT_EQ(framework::json::dump(info.toJson()),
              R"({"level":"warning","event":"auth","content":"x"})");
    EXPECT_EQ(framework::toName(SlsEvent::exit), "exit");
    EXPECT_EQ(framework::toName(SlsLevel::debug), "debug");
}

TEST(LogInfoTest, TravelsOnTheBusAndShowsItsJsonInTheLogText) {
    framework::EventBus bus;
    const LogInfo sent{SlsLevel::error, SlsEvent::wss, QStringLiteral("被踢下线")};
    LogInfo received;
    bus.on("sendLog", [&](const QVariant& arg) { received = arg.value<LogInfo>(); });
    bus.emit("sendLog", QVariant::fromValue(sent));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(
        framework::eventArgumentText(QVariant::fromValue(sent)).contains("\"event\":\"wss\""));
}

}  // namespace
