// The chat's speech backend against the stand-in's lobby node: a session streams the fed audio,
// the stand-in's transcript comes back as updates and the end waits for the final result; the
// results of other sessions and types are dropped, and dispose stops listening.
#include "chat/widgets/chat/chat_voice_input_backend.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "framework/data/network/wss/gateway_fixture.h"
#include "framework/data/network/wss/lobby_net.h"
#include "support/fake_audio_backends.h"

namespace {

using framework::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using widgets::VoiceInputUpdate;

class ChatVoiceInputBackendTest : public gateway_testing::GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        auto fake = std::make_unique<testing_support::FakeAudioRecorder>();
        recorder = fake.get();
        backend = std::make_unique<chat::ChatVoiceInputBackend>(
            std::make_shared<framework::LobbyNet>(socketClient, preferences), std::move(fake));
        QObject::connect(backend.get(), &widgets::VoiceInputBackend::update,
                         [this](const VoiceInputUpdate& u) { updates.append(u); });
    }
    void TearDown() override {
        backend.reset();
        GatewayTest::TearDown();
    }
    static void publishLobby(const Json& map) {
        framework::Application::emit(QStringLiteral("onSocketMsg_3"),
                                     QVariant::fromValue(framework::SocketData{3151, 1, map}));
    }

    testing_support::FakeAudioRecorder* recorder = nullptr;
    std::unique_ptr<chat::ChatVoiceInputBackend> backend;
    QList<VoiceInputUpdate> updates;
};

TEST_F(ChatVoiceInputBackendTest, StreamsASessionAndDeliversTheStandInsTranscript) {
    connectVerified();
    runTask(backend->startAsr(QStringLiteral("1700000000000001")));
    ASSERT_TRUE(waitForFrame(3150));
    EXPECT_EQ(body(framesWithCmd(3150).first()),
              (Json{{"id", "1700000000000001"}, {"token", token}}));

    // The voice bar forwards the capture's frames to the session.
    QObject::connect(backend.get(), &widgets::VoiceInputBackend::audioFrame,
                     [this](const QByteArray& frame) {
                         backend->sendAudioFrame(frame, QStringLiteral("1700000000000001"));
                     });
    runTask(backend->startCapture());
    EXPECT_TRUE(recorder->streaming);
    const QByteArray second(32000, '\x01');  // one second of 16 kHz, 16-bit mono
    recorder->feed(second);
    recorder->feed(second);
    recorder->feed(QByteArray());  // nothing is sent for an empty frame
    ASSERT_TRUE(waitForFrame(3152, 2));
    EXPECT_EQ(framesWithCmd(3152).size(), 2);
    EXPECT_EQ(body(framesWithCmd(3152).first())["audio"], second.toBase64().toStdString());
    ASSERT_TRUE(waitUntil([&] { return updates.size() >= 2; }));
    EXPECT_EQ(updates[0], (VoiceInputUpdate{"1700000000000001", false, "今天", ""}));
    EXPECT_EQ(updates[1].recognizedText(), "今天我");

    runTask(backend->stopCapture());
    EXPECT_FALSE(recorder->streaming);
    runTask(backend->endAsr(QStringLiteral("1700000000000001")));
    ASSERT_EQ(updates.size(), 3);  // the end waited for the final result
    EXPECT_TRUE(updates[2].isFinal);
    EXPECT_EQ(updates[2].recentContent, "今天我");
}

TEST_F(ChatVoiceInputBackendTest, FiltersResultsBySessionTypeAndContent) {
    runTask(backend->startAsr(QStringLiteral("42")));
    const struct {
        const char* what;
        Json map;
        bool delivered;
    } cases[] = {
        {"another session", {{"type", 3151}, {"id", "41"}, {"recentContent", "x"}}, false},
        {"another type", {{"type", 3141}, {"id", "42"}, {"recentContent", "x"}}, false},
        {"an empty map", Json::object(), false},
        {"empty texts", {{"type", 3151}, {"id", "42"}, {"isStop", false}}, false},
        {"a numeric id", {{"type", 3151}, {"id", 42}, {"tempContent", "好"}}, true},
        {"texts of any type", {{"type", 3151}, {"id", "42"}, {"recentContent", 7}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        updates.clear();
        publishLobby(c.map);
        EXPECT_EQ(updates.size(), c.delivered ? 1 : 0);
    }
    updates.clear();
    publishLobby({{"type", 3151}, {"id", "42"}, {"isStop", true}});
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0], (VoiceInputUpdate{"42", true, "", ""}));
}

TEST_F(ChatVoiceInputBackendTest, FailuresOfTheRecorderAndStaleSessions) {
    EXPECT_TRUE(runTask(backend->hasPermission()));
    recorder->failPermission = true;
    EXPECT_FALSE(runTask(backend->hasPermission()));
    recorder->failStream = true;
    EXPECT_THROW(runTask(backend->startCapture()), framework::IoError);

    connectVerified();
    runTask(backend->startAsr(QStringLiteral("7")));
    runTask(backend->sendAudioFrame(QByteArray("ab"), QStringLiteral("8")));
    runTask(backend->endAsr(QStringLiteral("8")));
    runTask(backend->sendAudioFrame(QByteArray("ab"), QStringLiteral("7")));
    ASSERT_TRUE(waitForFrame(3152));
    EXPECT_EQ(body(framesWithCmd(3152).first())["id"], "7");
    EXPECT_TRUE(framesWithCmd(3153).isEmpty());

    runTask(backend->dispose());
    runTask(backend->dispose());
    updates.clear();
    publishLobby({{"type", 3151}, {"id", "7"}, {"isStop", true}});
    EXPECT_TRUE(updates.isEmpty());
}

}  // namespace
