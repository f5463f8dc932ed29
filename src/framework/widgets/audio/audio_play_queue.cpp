#include "framework/widgets/audio/audio_play_queue.h"

#include <QLoggingCategory>
#include <QMetaEnum>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"

Q_LOGGING_CATEGORY(lcAudioQueue, "framework.audio.queue")

namespace framework {

namespace {

void announceAudio(const QString& event, const QVariant& argument) {
    Application::emit(event, argument);
}

}  // namespace

AudioPlayQueue& AudioPlayQueue::instance() {
    static AudioPlayQueue* queue = new AudioPlayQueue(createAudioPlayerBackend());
    return *queue;
}

AudioPlayQueue::AudioPlayQueue(std::unique_ptr<AudioPlayerBackend> player)
    : _player(std::move(player)) {}

AudioPlayQueue::~AudioPlayQueue() { QObject::disconnect(_playerStateChangedSubscription); }

void AudioPlayQueue::initialize() {
    QObject::disconnect(_playerStateChangedSubscription);
    _playerStateChangedSubscription =
        QObject::connect(_player.get(), &AudioPlayerBackend::stateChanged, _player.get(),
                         [this](State state) { onPlayerState(state); });
}

AudioPlay AudioPlayQueue::current() const {
    if (index >= 0 && index < items.size()) return items[index];
    return {};
}

void AudioPlayQueue::add(AudioPlay item, bool autoPlay) {
    items.append(std::move(item));
    if (!autoPlay) return;
    // Only a stopped queue jumps to the new item; a paused one keeps its place.
    if (queueState == State::stopped) {
        index = int(items.size()) - 1;
        play();
    }
}

void AudioPlayQueue::play() {
    queueState = State::playing;
    const AudioPlay item = current();
    qCDebug(lcAudioQueue).noquote() << "play:" << item.path;
    _player->play(item.path);
    announceAudio(EventType::audioPlay, QVariant::fromValue(item));
}

bool AudioPlayQueue::next() {
    if (index < items.size() - 1) {
        ++index;
        return true;
    }
    queueState = State::stopped;
    return false;
}

void AudioPlayQueue::pause() {
    queueState = State::paused;
    announceAudio(EventType::audioStop, QVariant::fromValue(current()));
    _player->pause();
}

void AudioPlayQueue::resume() {
    queueState = State::playing;
    announceAudio(EventType::audioPlay, QVariant::fromValue(current()));
    _player->resume();
}

void AudioPlayQueue::stop(bool stopAllSameNode) {
    queueState = State::stopped;
    announceAudio(EventType::audioStop, QVariant::fromValue(current()));
    if (stopAllSameNode) items.clear();
    _player->stop();
}

void AudioPlayQueue::setSourceUrl(const QString& url) { _player->setSourceUrl(url); }

void AudioPlayQueue::setSourceDeviceFile(const QString& path) {
    _player->setSourceDeviceFile(path);
}

void AudioPlayQueue::dispose() {
    QObject::disconnect(_playerStateChangedSubscription);
    _player->release();
}

void AudioPlayQueue::onPlayerState(State state) {
    playerState = state;
    qCDebug(lcAudioQueue).noquote()
        << QStringLiteral("_playerState：") + QMetaEnum::fromType<State>().valueToKey(int(state));
    switch (state) {
        case State::completed:
            if (next()) {
                play();
            } else {
                announceAudio(EventType::audioStop, QVariant::fromValue(current()));
            }
            break;
        case State::playing: {
            queueState = State::playing;
            AudioPlayerBackend* player = _player.get();
            announceAudio(
                EventType::audioPlaying,
                QVariant::fromValue(AudioDurationQuery([player] { return player->duration(); })));
            break;
        }
        case State::stopped:
            announceAudio(EventType::audioStop, QVariant::fromValue(current()));
            break;
        case State::paused:
        case State::disposed:
            break;
    }
}

}  // namespace framework
