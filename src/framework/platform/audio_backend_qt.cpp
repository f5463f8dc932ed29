#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QAudioSource>
#include <QCoroSignal>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPointer>
#include <QUrl>
#include <algorithm>

#include "framework/core/errors.h"
#include "framework/platform/audio_backend.h"

Q_LOGGING_CATEGORY(lcAudioBackend, "framework.audio")

namespace framework {

namespace {

class QtAudioPlayerBackend : public AudioPlayerBackend {
public:
    QtAudioPlayerBackend() {
        _player.setAudioOutput(&_output);
        connect(&_player, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState s) {
                    if (s == QMediaPlayer::PlayingState) Q_EMIT stateChanged(State::playing);
                    if (s == QMediaPlayer::PausedState) Q_EMIT stateChanged(State::paused);
                    // The end of a file is reported as completed below instead.
                    if (s == QMediaPlayer::StoppedState &&
                        _player.mediaStatus() != QMediaPlayer::EndOfMedia) {
                        Q_EMIT stateChanged(State::stopped);
                    }
                });
        connect(&_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus s) {
                    if (s == QMediaPlayer::EndOfMedia) {
                        Q_EMIT stateChanged(State::completed);
                        Q_EMIT completed();
                    }
                });
        connect(&_player, &QMediaPlayer::durationChanged, this,
                [this](qint64 ms) { Q_EMIT durationChanged(ms); });
        connect(&_player, &QMediaPlayer::positionChanged, this,
                [this](qint64 ms) { Q_EMIT positionChanged(ms); });
    }

    void play(const QString& path) override {
        _player.setSource(QUrl::fromLocalFile(path));
        _player.play();
    }
    void setSourceUrl(const QString& url) override { _player.setSource(QUrl(url)); }
    void setSourceDeviceFile(const QString& path) override {
        _player.setSource(QUrl::fromLocalFile(path));
    }
    void pause() override { _player.pause(); }
    void resume() override { _player.play(); }
    void stop() override { _player.stop(); }
    QCoro::Task<std::optional<qint64>> duration() override {
        QPointer<QMediaPlayer> player = &_player;
        if (player->duration() <= 0 && !player->source().isEmpty() &&
            player->mediaStatus() != QMediaPlayer::InvalidMedia) {
            co_await qCoro(player.data(), &QMediaPlayer::durationChanged);
        }
        if (!player || player->duration() <= 0) co_return std::nullopt;
        co_return player->duration();
    }
    void release() override {
        _player.stop();
        _player.setSource({});
        Q_EMIT stateChanged(State::disposed);
    }
    QString source() const override { return _player.source().toString(); }
    qint64 position() const override { return _player.position(); }
    qint64 knownDuration() const override { return std::max<qint64>(0, _player.duration()); }
    void seek(qint64 ms) override { _player.setPosition(ms); }

private:
    QAudioOutput _output;
    QMediaPlayer _player;
};

// Where no sound output exists nothing can play: every request ends at once as stopped, so the
// queue and its listeners see the item end.
class SilentAudioPlayerBackend : public AudioPlayerBackend {
public:
    void play(const QString&) override { reportStopped(); }
    void setSourceUrl(const QString& url) override { _source = url; }
    void setSourceDeviceFile(const QString& path) override {
        _source = QUrl::fromLocalFile(path).toString();
    }
    void pause() override {}
    void resume() override { reportStopped(); }
    void stop() override { reportStopped(); }
    QCoro::Task<std::optional<qint64>> duration() override { co_return std::nullopt; }
    void release() override { Q_EMIT stateChanged(State::disposed); }
    QString source() const override { return _source; }
    qint64 position() const override { return 0; }
    qint64 knownDuration() const override { return 0; }
    void seek(qint64) override {}

private:
    void reportStopped() {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT stateChanged(State::stopped); }, Qt::QueuedConnection);
    }

    QString _source;
};

class QtAudioRecorderBackend : public AudioRecorderBackend {
public:
    QtAudioRecorderBackend() {
        _session.setAudioInput(&_input);
        _session.setRecorder(&_recorder);
        connect(&_recorder, &QMediaRecorder::recorderStateChanged, this,
                [this](QMediaRecorder::RecorderState s) {
                    switch (s) {
                        case QMediaRecorder::RecordingState:
                            Q_EMIT stateChanged(State::recording);
                            break;
                        case QMediaRecorder::PausedState:
                            Q_EMIT stateChanged(State::paused);
                            break;
                        case QMediaRecorder::StoppedState:
                            Q_EMIT stateChanged(State::stopped);
                            break;
                    }
                });
    }

    // Qt 6.4 has no permission API: a microphone that exists is taken as granted.
    QCoro::Task<bool> hasPermission() override {
        co_return !QMediaDevices::audioInputs().isEmpty();
    }
    QStringList inputDevices() override {
        QStringList names;
        for (const QAudioDevice& d : QMediaDevices::audioInputs()) names << d.description();
        return names;
    }
    QCoro::Task<bool> isEncoderSupported() override {
        QMediaFormat format(QMediaFormat::Mpeg4Audio);
        co_return format.supportedAudioCodecs(QMediaFormat::Encode)
            .contains(QMediaFormat::AudioCodec::AAC);
    }
    QCoro::Task<> start(RecordConfig config, QString path) override {
        QMediaFormat format(QMediaFormat::Mpeg4Audio);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        _recorder.setMediaFormat(format);
        _recorder.setAudioBitRate(config.bitRate);
        _recorder.setAudioSampleRate(config.sampleRate);
        _recorder.setAudioChannelCount(config.numChannels);
        _recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        _recorder.setOutputLocation(QUrl::fromLocalFile(path));
        _recorder.record();
        if (_recorder.error() != QMediaRecorder::NoError) throw IoError(_recorder.errorString());
        co_return;
    }
    void pause() override { _recorder.pause(); }
    void resume() override { _recorder.record(); }
    QCoro::Task<std::optional<QString>> stop() override {
        QPointer<QMediaRecorder> recorder = &_recorder;
        if (recorder->recorderState() != QMediaRecorder::StoppedState) {
            recorder->stop();
            if (recorder->recorderState() != QMediaRecorder::StoppedState) {
                co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged);
            }
        }
        if (!recorder || recorder->actualLocation().isEmpty()) co_return std::nullopt;
        co_return recorder->actualLocation().toLocalFile();
    }
    void release() override {
        _recorder.stop();
        stopStream();
    }

    QCoro::Task<> startStream() override {
        stopStream();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) throw IoError("没有可用的麦克风");
        QAudioFormat format;
        format.setSampleRate(16000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        _source = std::make_unique<QAudioSource>(device, format);
        QIODevice* pushed = _source->start();
        if (!pushed || _source->error() != QAudio::NoError) {
            _source.reset();
            throw IoError("麦克风无法启动");
        }
        connect(pushed, &QIODevice::readyRead, this, [this, pushed] {
            const QByteArray bytes = pushed->readAll();
            if (!bytes.isEmpty()) Q_EMIT pcmChunk(bytes);
        });
        co_return;
    }
    void stopStream() override {
        if (!_source) return;
        _source->stop();
        _source.reset();
    }

private:
    std::unique_ptr<QAudioSource> _source;
    QAudioInput _input;
    QMediaRecorder _recorder;
    QMediaCaptureSession _session;
};

}  // namespace

std::unique_ptr<AudioPlayerBackend> createAudioPlayerBackend() {
    // The media player of Qt 6.4 cannot be built on a machine without sound output.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        qCWarning(lcAudioBackend) << "No audio output: recordings and voices will not play";
        return std::make_unique<SilentAudioPlayerBackend>();
    }
    return std::make_unique<QtAudioPlayerBackend>();
}

std::unique_ptr<AudioRecorderBackend> createAudioRecorderBackend() {
    return std::make_unique<QtAudioRecorderBackend>();
}

}  // namespace framework
