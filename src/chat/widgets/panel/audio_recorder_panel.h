#pragma once

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

#include "chat/widgets/panel/bottom_panel.h"
#include "framework/platform/audio_backend.h"

class QLabel;
class QToolButton;

namespace chat {

// The recorder panel (250 px) of an audio recorder message. Start ("speech_start") asks for the
// microphone and records: in stream mode raw 16 kHz PCM, each chunk appended to the file and
// sent as "speech_stream" with the bytes as "[b0, b1, …]"; in file mode AAC (24,000 b/s,
// 16 kHz, mono) into an ".m4a" file. Pause sends "speech_end" with the file's name (never its
// path), Resume "speech_start", Finish "speech_end"; Delete sends "speech_end" and removes the
// file; Cancel sends "speech_end" then "trigger_next" and calls the close callback. A recording
// ends as Finish at kMaxRecordingSeconds. Files live in the private "chat-audio" folder under
// UUID names and are removed when the panel goes; it then sends nothing. Without a microphone
// Start does nothing; a failing start is toasted. The time reads "mm : ss", counting across a
// pause and reset when the recording stops. UI thread only.
class AudioRecorderPanel : public BottomPanel {
    Q_OBJECT
public:
    using Action = std::function<void(QString type, QString text, QString data)>;
    using State = framework::AudioRecorderBackend::State;
    static constexpr int kMaxRecordingSeconds = 30 * 60;

    // With the platform's recorder when `recorder` is null.
    AudioRecorderPanel(bool stream, Action action, std::function<void()> onClose,
                       std::unique_ptr<framework::AudioRecorderBackend> recorder = nullptr,
                       QWidget* parent = nullptr);
    ~AudioRecorderPanel() override;

    // "01 : 05" for 65 seconds; minutes keep all their digits.
    static QString formatSeconds(int seconds);

    State state() const { return _state; }
    int seconds() const { return _seconds; }
    QString recordingPath() const { return _path; }
    QLabel* timeLabel() const { return _time; }
    QToolButton* startButton() const { return _start; }
    QToolButton* pauseButton() const { return _pause; }
    QToolButton* resumeButton() const { return _resume; }
    QToolButton* finishButton() const { return _finish; }
    QToolButton* deleteButton() const { return _delete; }
    QToolButton* cancelButton() const { return _cancel; }

    QCoro::Task<> start();
    void pause();
    void resume();
    QCoro::Task<> finish();
    QCoro::Task<> remove();
    void cancel();
    // One second of the clock.
    void tick();

private:
    void setState(State state);
    void onChunk(const QByteArray& chunk);
    QCoro::Task<> stopRecording();
    void refresh();

    bool _stream;
    Action _action;
    std::function<void()> _onClose;
    std::unique_ptr<framework::AudioRecorderBackend> _recorder;
    State _state = State::stopped;
    int _seconds = 0;
    QTimer _ticks;
    QString _path;
    QFile _file;
    QStringList _written;
    QLabel* _time;
    QToolButton* _start;
    QToolButton* _pause;
    QToolButton* _resume;
    QToolButton* _finish;
    QToolButton* _delete;
    QToolButton* _cancel;
};

}  // namespace chat
