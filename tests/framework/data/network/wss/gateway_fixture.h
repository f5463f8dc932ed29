#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <memory>

#include "devserver/gateway/gateway_handlers.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/network_module.h"
#include "framework/data/network/socket_client.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/data/network/wss/gate_net.h"
#include "framework/data/network/wss/train_net.h"
#include "framework/data/sharedpref/preference_store.h"
#include "framework/data/sharedpref/preferences.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/models/app/log_info.h"
#include "framework/stores/app_store.h"
#include "support/dev_server_fixture.h"
#include "support/print_to.h"
#include "support/run_task.h"

namespace gateway_testing {

using namespace std::chrono_literals;

// Collects every log line, debug lines included, with its category.
class LogCapture {
public:
    LogCapture() {
        _lines = &lines;
        QLoggingCategory::setFilterRules(QStringLiteral("framework.*.debug=true"));
        _previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(_previous);
        QLoggingCategory::setFilterRules(QString());
        _lines = nullptr;
    }
    bool contains(const QString& part) const {
        for (const auto& line : lines) {
            if (line.second.contains(part)) return true;
        }
        return false;
    }
    bool containsAt(QtMsgType type, const QString& part) const {
        for (const auto& line : lines) {
            if (line.first == type && line.second.contains(part)) return true;
        }
        return false;
    }

    QList<QPair<QtMsgType, QString>> lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (_lines) _lines->append({type, text});
    }
    static inline QList<QPair<QtMsgType, QString>>* _lines = nullptr;
    static inline QtMessageHandler _previous = nullptr;
};

struct Event {
    QString name;
    QVariant argument;
};

// The gateway client against the in-process stand-in: stored session of the demo account,
// gate and chat nodes with short timer intervals, events and wss log lines recorded.
class GatewayTest : public testing_support::DevServerTest {
protected:
    static constexpr std::chrono::milliseconds kShortInterval = 40ms;
    // Two gate heartbeat periods without a frame end the connection: they must outlast a few
    // slow turns of the event loop (drawing cards under a sanitizer), which the stand-in's
    // answer needs too.
    static constexpr std::chrono::milliseconds kGateHeartbeatInterval = 250ms;

    void SetUp() override {
        DevServerTest::SetUp();
        framework::Config::wssUrl = server->gatewayUrl();
        framework::Config::appCode = QStringLiteral("morvanet_research_desktop");
        framework::Config::appId = 101;
        framework::Config::isInternal = true;
        framework::Config::isInternalDemo = false;

        store = testing_support::runTask(framework::PreferenceStore::open(
            dir.filePath("prefs"), framework::Preferences::credentialKeys(),
            QStringLiteral("workstation-test-") + QUuid::createUuid().toString()));
        testing_support::runTask(store->credentialsLoaded());
        preferences = std::make_shared<framework::SharedPreferenceHelper>(store);
        account = server->database().demoAccountId();
        token = server->database().issueToken(account);
        storeSession(account, token);

        socketClient = std::make_shared<framework::SocketClient>();
        gate =
            std::make_shared<framework::GateNet>(socketClient, preferences, kGateHeartbeatInterval);
        chat = std::make_shared<framework::ChatNet>(socketClient, preferences, kShortInterval);
        appStore = std::make_shared<framework::AppStore>();
        framework::Application::getIt().registerSingleton(gate);
        framework::Application::getIt().registerSingleton(appStore);
        framework::Application::getIt().registerSingleton<framework::InAppLog>(appStore);
        framework::NetworkModule::setLogoutHandler([this] { ++logouts; });

        for (const QString& name : recordedEvents()) {
            handles.append({name, framework::Application::on(
                                      name,
                                      [this, name](const QVariant& argument) {
                                          events.append({name, argument});
                                      },
                                      true)});
        }
    }

    void TearDown() override {
        framework::NetworkModule::close();
        framework::NetworkModule::setLogoutHandler({});
        for (const auto& h : std::as_const(handles)) framework::Application::off(h.first, h.second);
        framework::Application::getIt().unregister<framework::GateNet>();
        framework::Application::getIt().unregister<framework::AppStore>();
        framework::Application::getIt().unregister<framework::InAppLog>();
        DevServerTest::TearDown();
    }

    static QStringList recordedEvents() {
        return {"onSocketMsg_1",    "onSocketMsg_2",   "onSocketMsg_3",  "onSocketMsg_11",
                "onSocketMsg_11_5", "onSocketMsg_2_9", "onSocketMsg_12", "onAuthSuccess",
                "onOffline",        "onCrowded",       "onNodeError",    "onSocketClose",
                "onSocketError",    "toast",           "routerGo",       "sendLog",
                "clear_msg",        "checkRoomAlive",  "reconnected"};
    }

    void storeSession(qint64 userId, const QString& sessionToken) {
        testing_support::runTask(preferences->saveUserId(userId));
        testing_support::runTask(preferences->saveAuthToken(sessionToken));
    }

    // Connects and waits until the stand-in has accepted the verify.
    void connectVerified() {
        socketClient->connect();
        ASSERT_TRUE(testing_support::waitUntil([&] { return count("onAuthSuccess") > 0; }))
            << "the gateway did not accept the verify";
    }

    QList<Event> eventsNamed(const QString& name) const {
        QList<Event> out;
        for (const Event& e : events) {
            if (e.name == name) out.append(e);
        }
        return out;
    }
    int count(const QString& name) const { return int(eventsNamed(name).size()); }
    // Names of the events, in order, leaving out "sendLog".
    QStringList eventNames() const {
        QStringList out;
        for (const Event& e : events) {
            if (e.name != QStringLiteral("sendLog")) out.append(e.name);
        }
        return out;
    }
    QStringList logRecords(framework::SlsEvent kind) const {
        QStringList out;
        for (const Event& e : eventsNamed("sendLog")) {
            const auto info = e.argument.value<framework::LogInfo>();
            if (info.event == kind) out.append(info.content);
        }
        return out;
    }
    QList<devserver::ClientFrame> framesWithCmd(int cmd) const {
        QList<devserver::ClientFrame> out;
        for (const auto& f : server->gateway().receivedFrames()) {
            if (f.cmd == cmd) out.append(f);
        }
        return out;
    }
    bool waitForFrame(int cmd, int atLeast = 1,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return testing_support::waitUntil([&] { return framesWithCmd(cmd).size() >= atLeast; },
                                          limit);
    }
    static framework::Json body(const devserver::ClientFrame& frame) {
        return framework::json::parse(frame.payload);
    }

    QTemporaryDir dir;
    std::shared_ptr<framework::PreferenceStore> store;
    std::shared_ptr<framework::SharedPreferenceHelper> preferences;
    std::shared_ptr<framework::SocketClient> socketClient;
    std::shared_ptr<framework::GateNet> gate;
    std::shared_ptr<framework::ChatNet> chat;
    std::shared_ptr<framework::AppStore> appStore;
    qint64 account = -1;
    QString token;
    int logouts = 0;
    QList<Event> events;
    QList<QPair<QString, framework::EventBus::Handle>> handles;
    LogCapture log;
};

}  // namespace gateway_testing
