#pragma once

#include <QStandardPaths>
#include <chrono>
#include <memory>

#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/speech_file_store.h"
#include "framework/config/application.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/sharedpref/chat_preference_helper.h"
#include "framework/platform/keyed_throttle.h"

namespace chat_testing {

// The stand-in's chat node with a chat manager over it (account 3), a fresh "userAction"
// throttle and an empty speech folder in Qt's test locations.
class ChatGatewayTest : public gateway_testing::GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        QStandardPaths::setTestModeEnabled(true);
        framework::KeyedThrottle::reset();
        mgr = std::make_shared<chat::ChatMgr>(
            chat, std::make_shared<framework::ChatPreferenceHelper>(store), nullptr,
            [] { return qint64(3); });
    }
    void TearDown() override {
        framework::KeyedThrottle::reset();
        chat::SpeechFileStore::purge();
        GatewayTest::TearDown();
    }

    // A frame of the chat node as the gateway publishes it.
    static void publish(const QString& topic, const framework::Json& payload) {
        framework::Application::emit(topic,
                                     QVariant::fromValue(framework::SocketData{11133, 1, payload}));
    }

    // How long a wait on the stand-in may take: under a sanitizer on a loaded machine its
    // answers can take many seconds, and a wait ends as soon as its condition holds.
    static constexpr std::chrono::seconds kLoadedLimit{60};

    std::shared_ptr<chat::ChatMgr> mgr;
};

}  // namespace chat_testing
