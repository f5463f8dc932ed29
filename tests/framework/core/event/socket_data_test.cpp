#include "framework/core/event/socket_data.h"

#include <gtest/gtest.h>

#include <QVariant>

#include "framework/core/event/event_bus.h"
#include "support/print_to.h"

namespace {

// Event log lines print the frame, never a token it carries.
TEST(SocketDataTest, EventLogTextRedactsSecrets) {
    const framework::SocketData data{11121, 1,
                                     framework::Json{{"chatId", 5}, {"token", "s3cr3t-value"}}};
    const QString text = framework::eventArgumentText(QVariant::fromValue(data));
    EXPECT_TRUE(text.contains("cmd: 11121")) << text.toStdString();
    EXPECT_TRUE(text.contains(R"("chatId":5)")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3cr3t-value")) << text.toStdString();
}

}  // namespace
