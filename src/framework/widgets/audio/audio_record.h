#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/platform/audio_backend.h"

class QLabel;
class QToolButton;

namespace framework {

// A panel that records one AAC file into the documents directory: a status line, a clock and
// round buttons to start, pause, resume and stop. A recording must run more than 20 seconds;
// a shorter one can only be continued or given up.
class AudioRecord : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QString& fileName)> onStart{};
        std::function<void()> onGiveUp{};
        std::function<void(const QString& path, int seconds)> onStop{};
    };
    using RecorderFactory = std::function<std::unique_ptr<AudioRecorderBackend>()>;

    explicit AudioRecord(Callbacks callbacks, RecorderFactory recorder = createAudioRecorderBackend,
                         QWidget* parent = nullptr);
    ~AudioRecord() override;

    static QString clockText(int seconds);
    // "yyyyMMddHHmmss" of the local time and ".m4a": a new name for every recording that starts
    // a second or more after the last one; a counter keeps later ones within the second apart.
    static QString recordingFileName(const QDateTime& time, const QString& folder);

    QString statusText() const;
    int seconds() const { return _seconds; }
    AudioRecorderBackend::State state() const { return _state; }
    QString fileName() const { return _fileName; }
    QString path() const { return _path; }
    QLabel* status() const { return _status; }
    QLabel* clock() const { return _clock; }
    QToolButton* micButton() const { return _mic; }
    QToolButton* pauseButton() const { return _pause; }
    QToolButton* resumeButton() const { return _resume; }
    QToolButton* stopButton() const { return _stop; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void startRecording();
    QCoro::Task<> start();
    QCoro::Task<> askToStop();
    QCoro::Task<> finish(bool giveUp);
    void onState(AudioRecorderBackend::State state);
    void refresh();
    void stopCounting();

    Callbacks _callbacks;
    RecorderFactory _factory;
    std::unique_ptr<AudioRecorderBackend> _audioRecorder;
    int _seconds = 0;
    QTimer _timer;
    AudioRecorderBackend::State _state = AudioRecorderBackend::State::stopped;
    QString _fileName;
    QString _path;
    QLabel* _status;
    QLabel* _clock;
    QToolButton* _mic;
    QToolButton* _pause;
    QToolButton* _resume;
    QToolButton* _stop;
};

}  // namespace framework
