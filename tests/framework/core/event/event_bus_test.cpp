#include "framework/core/event/event_bus.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>
#include <utility>

#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/core/logging.h"
#include "support/log_capture.h"
#include "support/print_to.h"

namespace {

using framework::EventBus;

class EventBusTest : public ::testing::Test {
protected:
    // Registers a listener that records `tag` and the argument's text when called.
    EventBus::Handle record(const QString& name, const QString& tag, bool multi = true) {
        return bus.on(
            name,
            [this, tag](const QVariant& arg) { calls << tag + QLatin1Char(':') + arg.toString(); },
            multi);
    }

    EventBus bus;
    QStringList calls;
};

TEST_F(EventBusTest, WithoutMultiOnlyTheFirstRegistrationTakesEffect) {
    const auto first = record("toast", "first", false);
    const auto second = record("toast", "second", false);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, 0u);
    bus.emit("toast", QStringLiteral("x"));
    EXPECT_EQ(calls, QStringList{"first:x"});
}

// An onlooker that came first (a chat manager waiting for the gateway's verify) must not keep the
// name's owner (the application's wiring) from registering, nor be refused by it.
TEST_F(EventBusTest, OnlookersNeitherTakeANameFromItsOwnerNorAreRefusedByIt) {
    record("onAuthSuccess", "onlooker");
    const auto owner = record("onAuthSuccess", "owner", false);
    EXPECT_NE(owner, 0u);
    EXPECT_EQ(record("onAuthSuccess", "second owner", false), 0u);
    EXPECT_NE(record("onAuthSuccess", "late onlooker"), 0u);
    bus.emit("onAuthSuccess", 1);
    EXPECT_EQ(calls, (QStringList{"late onlooker:1", "owner:1", "onlooker:1"}));
    bus.off("onAuthSuccess", owner);
    EXPECT_NE(record("onAuthSuccess", "next owner", false), 0u);
}

TEST_F(EventBusTest, MultiListenersRunNewestFirstAndSynchronously) {
    record("e", "1");
    record("e", "2");
    record("e", "3");
    bus.emit("e", 7);
    EXPECT_EQ(calls, (QStringList{"3:7", "2:7", "1:7"}));
}

TEST_F(EventBusTest, OffOfTheLastListenerDropsTheNameSoAPlainOnRegistersAgain) {
    const auto h = record("e", "old", false);
    bus.off("e", h);
    record("e", "new", false);
    bus.emit("e");
    EXPECT_EQ(calls, QStringList{"new:"});
}

TEST_F(EventBusTest, OffOfUnknownNamesAndHandlesAndEmitWithoutListenersDoNothing) {
    const auto h = record("e", "kept");
    bus.off("other", h);
    bus.off("e", h + 100);
    bus.off("e", 0);
    bus.emit("nobody");
    bus.emit("e", QStringLiteral("a"));
    EXPECT_EQ(calls, QStringList{"kept:a"});
}

TEST_F(EventBusTest, ListenersRemovingThemselvesAndOthersDuringEmitAreSafe) {
    EventBus::Handle h1 = 0, h2 = 0, h3 = 0;
    h1 = record("e", "1");
    h2 = record("e", "2");
    // The newest listener removes itself and the middle one, and adds another.
    h3 = bus.on(
        "e",
        [&](const QVariant&) {
            calls << "3";
            bus.off("e", h3);
            bus.off("e", h2);
            record("e", "late");
        },
        true);
    bus.emit("e", QStringLiteral("a"));
    EXPECT_EQ(calls, (QStringList{"3", "1:a"}));

    calls.clear();
    bus.emit("e", QStringLiteral("b"));
    EXPECT_EQ(calls, (QStringList{"late:b", "1:b"}));
    (void)h1;
}

TEST_F(EventBusTest, ListenerClearingTheWholeListDuringEmitStopsDelivery) {
    QList<EventBus::Handle> handles;
    handles << record("e", "1") << record("e", "2");
    handles << bus.on(
        "e",
        [&](const QVariant&) {
            calls << "clear";
            for (auto h : handles) bus.off("e", h);
        },
        true);
    bus.emit("e");
    EXPECT_EQ(calls, QStringList{"clear"});
}

TEST_F(EventBusTest, AThrowingListenerDoesNotStarveTheOthersAndItsErrorReachesTheEmitter) {
    record("e", "1");
    bus.on(
        "e", [](const QVariant&) { throw std::runtime_error("broken"); }, true);
    record("e", "3");
    EXPECT_THROW(
        {
            try {
                bus.emit("e", QStringLiteral("a"));
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "broken");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(calls, (QStringList{"3:a", "1:a"}));
}

TEST(EventTypeTest, BuildSubMsgNamesThePerChatEventOfTheChatNode) {
    EXPECT_EQ(framework::EventType::buildSubMsg(42), QStringLiteral("onSocketMsg_11_42"));
}

TEST(EventTypeTest, TheBiosignalSessionTopicsAreTheNamesTheViewsListenTo) {
    using framework::EventType;
    const std::pair<QString, const char*> topics[] = {
        {EventType::bleDeviceDataViewStatusChange, "bleDeviceDataViewStatusChange"},
        {EventType::bleDeviceDataSavePath, "bleDeviceDataSavePath"},
        {EventType::bleDeviceInfoUpdate, "bleDeviceInfoUpdate"},
        {EventType::breathCardLoaded, "breathCardLoaded"},
        {EventType::breathCtrlDisable, "breathCtrlDisable"},
    };
    for (const auto& [topic, name] : topics) EXPECT_EQ(topic, QLatin1String(name));
}

TEST(EventArgumentTextTest, SecretValuesNeverReachTheText) {
    const QVariantMap body{
        {"userId", 5}, {"token", "tok-123"}, {"nested", QVariantMap{{"pwd", "pw-1"}}}};
    const QString mapText = framework::eventArgumentText(body);
    EXPECT_FALSE(mapText.contains("tok-123")) << mapText.toStdString();
    EXPECT_FALSE(mapText.contains("pw-1")) << mapText.toStdString();
    EXPECT_TRUE(mapText.contains("\"userId\":5")) << mapText.toStdString();

    const QString jsonText = framework::eventArgumentText(
        QVariant::fromValue(framework::Json{{"cmd", 1001}, {"expertToken", "e-9"}}));
    EXPECT_FALSE(jsonText.contains("e-9")) << jsonText.toStdString();
    EXPECT_TRUE(jsonText.contains("1001"));

    const QString plain =
        framework::eventArgumentText(QStringLiteral(R"({"token":"abc","chatId":3} token=xyz)"));
    EXPECT_FALSE(plain.contains("abc"));
    EXPECT_FALSE(plain.contains("xyz"));
    EXPECT_TRUE(plain.contains("chatId"));
    EXPECT_EQ(framework::eventArgumentText({}), "null");
}

TEST_F(EventBusTest, APersonsRecordIsLoggedAsItsTypeAndSizeOnly) {
    const QVariantMap subject{{"name", "张晓明"}, {"phoneNumber", "13812345678"}, {"id", 5}};
    testing_support::LogCapture log;
    record(framework::EventType::needUpdateSubjectPage, "edited");
    bus.emit(framework::EventType::needUpdateSubjectPage, subject);
    bus.emit(framework::EventType::toast, QStringLiteral("张晓明已保存"));
    EXPECT_EQ(calls.first(), "edited:") << "the listener still gets the record";
    EXPECT_TRUE(log.contains(QStringLiteral("needUpdateSubjectPage, <QVariantMap, ")));
    for (const QString& line : log.lines()) {
        if (!line.contains(framework::EventType::needUpdateSubjectPage)) continue;
        EXPECT_FALSE(line.contains(QStringLiteral("张晓明"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("5678"))) << line.toStdString();
    }
    EXPECT_TRUE(log.contains(QStringLiteral("toast, 张晓明已保存"))) << "other events as before";
}

TEST_F(EventBusTest, AtTheDefaultLevelNoPayloadTextIsLogged) {
    framework::applyDefaultLoggingRules();
    testing_support::LogCapture log;
    record(QStringLiteral("ocrResult"), "scanned");
    bus.emit(QStringLiteral("ocrResult"),
             QStringLiteral(R"({"htpUserName":"王小明","htpUserAge":"34","htpUserSex":"男"})"));
    bus.emit(framework::EventType::toast, QStringLiteral("王小明已保存"));
    bus.emit(QStringLiteral("unreadCount"), 3);
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(
        calls.first(),
        QStringLiteral(R"(scanned:{"htpUserName":"王小明","htpUserAge":"34","htpUserSex":"男"})"));
    EXPECT_TRUE(log.contains(QStringLiteral("socket_bus_emit: ocrResult, <QString>")))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("socket_bus_emit: unreadCount, 3")));
    EXPECT_FALSE(log.contains(QStringLiteral("socket_bus_on:"))) << "registrations at debug only";
    for (const QString& line : log.lines()) {
        for (const char* hidden : {"王小明", "34", "男"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(hidden))) << line.toStdString();
    }
}

}  // namespace
