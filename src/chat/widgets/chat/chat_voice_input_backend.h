#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/platform/completer.h"
#include "widgets/input/voice_input_backend.h"

namespace framework {
class AudioRecorderBackend;
class LobbyNet;
struct SocketData;
}  // namespace framework

namespace chat {

// The chat's speech backend for the push-to-talk bar: it streams the microphone as 16-bit,
// 16 kHz, mono PCM to a recognition session of `lobby` (not null) and turns the session's results
// on "onSocketMsg_3" (type 3151) into updates. The last session id stays active until the next
// startAsr, so a late result is still delivered. Only startAsr and startCapture fail; the other
// calls log and swallow their errors. UI thread.
class ChatVoiceInputBackend : public widgets::VoiceInputBackend {
    Q_OBJECT
public:
    ChatVoiceInputBackend(std::shared_ptr<framework::LobbyNet> lobby,
                          std::unique_ptr<framework::AudioRecorderBackend> recorder,
                          QObject* parent = nullptr);
    // With the platform's recorder.
    explicit ChatVoiceInputBackend(std::shared_ptr<framework::LobbyNet> lobby,
                                   QObject* parent = nullptr);
    ~ChatVoiceInputBackend() override;

    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<> startAsr(QString sessionId) override;
    QCoro::Task<> startCapture() override;
    QCoro::Task<> sendAudioFrame(QByteArray frame, QString sessionId) override;
    QCoro::Task<> stopCapture() override;
    // Ends the active session and waits at most 500 ms for its final result.
    QCoro::Task<> endAsr(QString sessionId) override;
    QCoro::Task<> dispose() override;

    std::optional<QString> activeSession() const { return _activeSession; }

private:
    void onChatMessage(const framework::SocketData& data);
    void unsubscribe();

    std::shared_ptr<framework::LobbyNet> _lobby;
    std::unique_ptr<framework::AudioRecorderBackend> _recorder;
    framework::EventBus::Handle _listener{};
    std::optional<QString> _activeSession;
    std::optional<framework::Completer<bool>> _finalWait;
    bool _disposed = false;
};

}  // namespace chat
