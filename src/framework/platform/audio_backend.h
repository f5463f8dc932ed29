#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace framework {

// What the play queue needs of an audio player, so that it can run without a sound card.
class AudioPlayerBackend : public QObject {
    Q_OBJECT
public:
    enum class State { stopped, playing, paused, completed, disposed };
    Q_ENUM(State)

    using QObject::QObject;
    virtual void play(const QString& path) = 0;
    virtual void setSourceUrl(const QString& url) = 0;
    virtual void setSourceDeviceFile(const QString& path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    // The current source's length in milliseconds once it is known; none when it cannot be.
    virtual QCoro::Task<std::optional<qint64>> duration() = 0;
    virtual void release() = 0;
    // The source last set (a URL or a local file's URL), empty for none.
    virtual QString source() const = 0;
    // The play position and the known length in milliseconds (0 while unknown).
    virtual qint64 position() const = 0;
    virtual qint64 knownDuration() const = 0;
    virtual void seek(qint64 ms) = 0;

signals:
    void stateChanged(framework::AudioPlayerBackend::State state);
    void durationChanged(qint64 ms);
    void positionChanged(qint64 ms);
    // The end of the media was reached (also reported as the completed state).
    void completed();
};

// How a recording is encoded.
struct RecordConfig {
    int bitRate = 128000;
    int sampleRate = 44100;
    int numChannels = 1;
    bool autoGain = false;
    bool echoCancel = false;
    bool noiseSuppress = false;
};

// What the recorder panel needs of an audio recorder.
class AudioRecorderBackend : public QObject {
    Q_OBJECT
public:
    enum class State { paused, recording, stopped };
    Q_ENUM(State)

    using QObject::QObject;
    virtual QCoro::Task<bool> hasPermission() = 0;
    virtual QStringList inputDevices() = 0;
    // Whether AAC-LC in an MPEG-4 file can be written.
    virtual QCoro::Task<bool> isEncoderSupported() = 0;
    // Throws IoError when recording cannot start.
    virtual QCoro::Task<> start(RecordConfig config, QString path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The written file's path, or none.
    virtual QCoro::Task<std::optional<QString>> stop() = 0;
    virtual void release() = 0;

    // Captures 16-bit PCM at 16 kHz, mono, from the default input in push mode: the bytes arrive
    // as pcmChunk until stopStream. Throws IoError without an input device or when the capture
    // cannot start.
    virtual QCoro::Task<> startStream() = 0;
    virtual void stopStream() = 0;

signals:
    void stateChanged(framework::AudioRecorderBackend::State state);
    void pcmChunk(const QByteArray& chunk);
};

// The platform's player and recorder (QtMultimedia). Without a sound output the player plays
// nothing and reports each item stopped.
std::unique_ptr<AudioPlayerBackend> createAudioPlayerBackend();
std::unique_ptr<AudioRecorderBackend> createAudioRecorderBackend();

}  // namespace framework
