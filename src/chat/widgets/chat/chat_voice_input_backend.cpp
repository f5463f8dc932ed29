#include "chat/widgets/chat/chat_voice_input_backend.h"

#include <QTimer>

#include "chat/chat_logging.h"
#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/core/event/socket_data.h"
#include "framework/data/network/gateway_protocol.h"
#include "framework/data/network/wss/lobby_net.h"
#include "framework/platform/audio_backend.h"
#include "models/messages/recognition_result.h"

namespace chat {

namespace {

constexpr int kFinalResultWaitMs = 500;

QString lobbyTopic() {
    return framework::EventType::onSocketMsg + QString::number(framework::gateway::kLobbyNode);
}

void logFailure(const char* what, const std::exception& e) {
    qCWarning(lcChat).noquote() << what << e.what();
}

}  // namespace

ChatVoiceInputBackend::ChatVoiceInputBackend(
    std::shared_ptr<framework::LobbyNet> lobby,
    std::unique_ptr<framework::AudioRecorderBackend> recorder, QObject* parent)
    : widgets::VoiceInputBackend(parent), _lobby(std::move(lobby)), _recorder(std::move(recorder)) {
    connect(_recorder.get(), &framework::AudioRecorderBackend::pcmChunk, this,
            [this](const QByteArray& chunk) { Q_EMIT audioFrame(chunk); });
    _listener = framework::Application::on(
        lobbyTopic(),
        [this](const QVariant& v) {
            if (const auto* frame = framework::socketDataIn(v)) onChatMessage(*frame);
        },
        true);
}

ChatVoiceInputBackend::ChatVoiceInputBackend(std::shared_ptr<framework::LobbyNet> lobby,
                                             QObject* parent)
    : ChatVoiceInputBackend(std::move(lobby), framework::createAudioRecorderBackend(), parent) {}

ChatVoiceInputBackend::~ChatVoiceInputBackend() {
    unsubscribe();
    if (_recorder) _recorder->release();
}

void ChatVoiceInputBackend::unsubscribe() {
    if (_listener) framework::Application::off(lobbyTopic(), _listener);
    _listener = {};
}

QCoro::Task<bool> ChatVoiceInputBackend::hasPermission() {
    try {
        co_return co_await _recorder->hasPermission();
    } catch (const std::exception& e) {
        logFailure("chat voice permission check failed", e);
    }
    co_return false;
}

QCoro::Task<> ChatVoiceInputBackend::startAsr(QString sessionId) {
    _activeSession = sessionId;
    _finalWait.emplace();
    // Held by the frame: the backend may go while the call runs.
    auto lobby = _lobby;
    co_await lobby->startAsr(std::move(sessionId));
}

QCoro::Task<> ChatVoiceInputBackend::startCapture() { co_await _recorder->startStream(); }

QCoro::Task<> ChatVoiceInputBackend::sendAudioFrame(QByteArray frame, QString sessionId) {
    if (frame.isEmpty() || sessionId != _activeSession) co_return;
    try {
        auto lobby = _lobby;
        co_await lobby->sendAsrFrame(std::move(sessionId), QString::fromLatin1(frame.toBase64()));
    } catch (const std::exception& e) {
        logFailure("chat voice stream failed", e);
    }
}

QCoro::Task<> ChatVoiceInputBackend::stopCapture() {
    try {
        _recorder->stopStream();
    } catch (const std::exception& e) {
        logFailure("chat voice capture stop failed", e);
    }
    co_return;
}

QCoro::Task<> ChatVoiceInputBackend::endAsr(QString sessionId) {
    if (sessionId != _activeSession) co_return;
    // Copied before the first wait: the backend may be gone when it resumes.
    std::optional<framework::Completer<bool>> wait = _finalWait;
    try {
        auto lobby = _lobby;
        co_await lobby->endAsr(std::move(sessionId));
    } catch (const std::exception& e) {
        logFailure("chat voice end failed", e);
    }
    if (!wait) co_return;
    // Without a context: the time-out ends the wait even when the backend went meanwhile.
    QTimer::singleShot(kFinalResultWaitMs, [done = *wait]() mutable { done.complete(false); });
    auto answer = wait->future();
    co_await answer;
}

QCoro::Task<> ChatVoiceInputBackend::dispose() {
    if (_disposed) co_return;
    _disposed = true;
    unsubscribe();
    if (_recorder) _recorder->release();
}

void ChatVoiceInputBackend::onChatMessage(const framework::SocketData& data) {
    if (!_activeSession) return;
    const std::optional<models::RecognitionResult> result =
        models::RecognitionResult::fromLobbyMap(data.data);
    if (!result || result->id != *_activeSession) return;
    const widgets::VoiceInputUpdate update{*_activeSession, result->isStop, result->recentContent,
                                           result->tempContent};
    if (result->isStop) {
        if (_finalWait) _finalWait->complete(true);
        Q_EMIT this->update(update);
        return;
    }
    if (update.recentContent.isEmpty() && update.tempContent.isEmpty()) return;
    Q_EMIT this->update(update);
}

}  // namespace chat
