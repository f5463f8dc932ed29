#include "framework/core/phone_masking.h"

#include <gtest/gtest.h>

#include "framework/core/event/event_bus.h"
#include "framework/core/event/event_type.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

TEST(PhoneMaskingTest, MobileNumbersKeepOnlyTheirLastFourDigits) {
    struct Case {
        const char* input;
        const char* masked;
    };
    const Case cases[] = {
        {"13800001234", "*******1234"},
        {"/login/code/13800001234", "/login/code/*******1234"},
        {"demo-13800001234", "demo-*******1234"},
        {R"({"phone":"+8613800001234"})", R"({"phone":"*******1234"})"},
        {"8613800001234 and 15912345678", "*******1234 and *******5678"},
        // Not phone numbers: a millisecond time, a short id, a 12-digit run, a number not
        // beginning with 1.
        {"time 1765939200000", "time 1765939200000"},
        {"user 10086", "user 10086"},
        {"138000012345", "138000012345"},
        {"23800001234", "23800001234"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(framework::maskPhoneNumbers(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.masked))
            << c.input;
    }
}

TEST(PhoneMaskingTest, TheEventBusLogsRoutesAndPayloadsWithMaskedNumbers) {
    framework::EventBus bus;
    testing_support::LogCapture log;
    bus.emit(framework::EventType::routerGo, QStringLiteral("/login/code/13800001234"));
    bus.emit(QStringLiteral("userInfo"),
             QVariantMap{{"phoneNumber", "13800005678"}, {"nickName", "a"}});
    ASSERT_FALSE(log.lines().isEmpty()) << "the bus logs each event";
    for (const QString& line : log.lines()) {
        EXPECT_FALSE(line.contains("13800001234")) << line.toStdString();
        EXPECT_FALSE(line.contains("13800005678")) << line.toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("/login/code/*******1234")));
    EXPECT_TRUE(framework::eventArgumentText(QVariantMap{{"phoneNumber", "13800005678"}})
                    .contains("*******5678"));
}

}  // namespace
