#pragma once

#include <QFile>
#include <QStringList>

#include "framework/core/errors.h"
#include "framework/platform/audio_backend.h"

namespace testing_support {

// A player that records what it was asked and reports states when the test says so.
class FakeAudioPlayer : public framework::AudioPlayerBackend {
public:
    void play(const QString& path) override { calls << "play " + path; }
    void setSourceUrl(const QString& url) override {
        calls << "url " + url;
        _source = url;
    }
    void setSourceDeviceFile(const QString& path) override {
        calls << "file " + path;
        _source = path;
    }
    void pause() override { calls << "pause"; }
    void resume() override { calls << "resume"; }
    void stop() override { calls << "stop"; }
    QCoro::Task<std::optional<qint64>> duration() override { co_return 1500; }
    void release() override { calls << "release"; }
    QString source() const override { return _source; }
    qint64 position() const override { return _position; }
    qint64 knownDuration() const override { return _duration; }
    void seek(qint64 ms) override { calls << QStringLiteral("seek %1").arg(ms); }
    void report(State state) { Q_EMIT stateChanged(state); }
    // What the platform player reports as it plays.
    void reportDuration(qint64 ms) {
        _duration = ms;
        Q_EMIT durationChanged(ms);
    }
    void reportPosition(qint64 ms) {
        _position = ms;
        Q_EMIT positionChanged(ms);
    }
    void reportCompleted() {
        Q_EMIT stateChanged(State::completed);
        Q_EMIT completed();
    }

    QStringList calls;

private:
    QString _source;
    qint64 _position = 0;
    qint64 _duration = 0;
};

// A recorder that writes an empty file where it is asked to, follows the panel's requests and
// streams the chunks a test feeds it.
class FakeAudioRecorder : public framework::AudioRecorderBackend {
public:
    bool permission = true;
    bool encoder = true;
    bool failStart = false;
    bool writesNothing = false;
    QStringList* log = nullptr;

    QCoro::Task<bool> hasPermission() override {
        if (failPermission) throw framework::IoError("no audio service");
        co_return permission;
    }
    QStringList inputDevices() override { return {"test microphone"}; }
    QCoro::Task<bool> isEncoderSupported() override { co_return encoder; }
    QCoro::Task<> start(framework::RecordConfig config, QString path) override {
        if (failStart) throw framework::IoError("设备忙");
        if (log)
            *log << QStringLiteral("start %1 %2 %3")
                        .arg(config.bitRate)
                        .arg(config.sampleRate)
                        .arg(config.numChannels);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        _path = path;
        Q_EMIT stateChanged(State::recording);
        co_return;
    }
    void pause() override { Q_EMIT stateChanged(State::paused); }
    void resume() override { Q_EMIT stateChanged(State::recording); }
    QCoro::Task<std::optional<QString>> stop() override {
        Q_EMIT stateChanged(State::stopped);
        if (writesNothing) co_return std::nullopt;
        // A copy: g++ 12 moves a member named by co_return out of the object.
        co_return std::optional<QString>(_path);
    }
    void release() override {
        if (log) *log << "release";
    }
    QCoro::Task<> startStream() override {
        if (failStream) throw framework::IoError("没有可用的麦克风");
        streaming = true;
        co_return;
    }
    void stopStream() override { streaming = false; }
    // One chunk of the running stream.
    void feed(const QByteArray& chunk) { Q_EMIT pcmChunk(chunk); }

    bool failPermission = false;
    bool failStream = false;
    bool streaming = false;

private:
    QString _path;
};

}  // namespace testing_support
