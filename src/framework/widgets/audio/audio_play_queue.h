#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

#include "framework/platform/audio_backend.h"

namespace framework {

// One item of the play queue; an empty path is the placeholder.
struct AudioPlay {
    QString path;
    bool operator==(const AudioPlay&) const = default;
};

// The argument of "audioPlaying": asks the player for the playing item's length.
using AudioDurationQuery = std::function<QCoro::Task<std::optional<qint64>>()>;

// The application's one audio player: plays local files one after another and announces
// "audioPlay", "audioPlaying" and "audioStop" on the app event bus.
class AudioPlayQueue {
public:
    using State = AudioPlayerBackend::State;

    // The process-wide queue over the platform's player.
    static AudioPlayQueue& instance();
    // A queue over another player (tests).
    explicit AudioPlayQueue(std::unique_ptr<AudioPlayerBackend> player);
    ~AudioPlayQueue();

    // Follows the player's state reports; once, at start-up.
    void initialize();
    // Appends the item and plays it when the queue is stopped; with autoPlay false, or while an
    // item plays or is paused, it waits its turn.
    void add(AudioPlay item, bool autoPlay = true);
    void play();
    bool next();
    void pause();
    void resume();
    void stop(bool stopAllSameNode = false);
    void setSourceUrl(const QString& url);
    void setSourceDeviceFile(const QString& path);
    void dispose();

    AudioPlay current() const;
    // The one player, for the widgets that show and seek it.
    AudioPlayerBackend* player() const { return _player.get(); }
    bool isEmpty() const { return items.isEmpty(); }
    bool isNotEmpty() const { return !items.isEmpty(); }

    QList<AudioPlay> items;
    int index = 0;
    State playerState = State::stopped;
    State queueState = State::stopped;

private:
    void onPlayerState(State state);

    std::unique_ptr<AudioPlayerBackend> _player;
    QMetaObject::Connection _playerStateChangedSubscription;
};

}  // namespace framework

Q_DECLARE_METATYPE(framework::AudioPlay)
Q_DECLARE_METATYPE(framework::AudioDurationQuery)
