#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace framework {
class AudioRecorderBackend;
class ChatNet;
class ListeningAnimation;
class VoiceActivityDetector;
}  // namespace framework

namespace chat {

class CardActionButton;
class ChatMgr;

// The recognised text of a hands-free recording; textChanged only when it changes.
class VadAsrRecordController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const QString& text() const { return _text; }
    void setText(const QString& text);

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString _text;
};

// A spoken answer recorded hands-free. After its first frame it sends "speech_start" and
// captures the microphone (16-bit, 16 kHz, mono); the audio goes through the voice-activity
// detector and, only while speech is heard, out as "speech_stream" actions (the bytes as
// "[b, b, …]"). The server's recognition fills the controller. When speech ends with some text
// recognised, a countdown of `vadTimeout` seconds runs (shown as "（n）" after "正在倾听中...");
// at its end the recording stops, "speech_end" goes out and `onFinish` gets the text. Speech
// before the end cancels the countdown. The stop button ends the recording without delivering;
// the stopped widget then shows only "重新录音", which listens afresh. Without an input device
// it says "未检测到麦克风", emits microphoneMissing and offers "重新录音" to look again. Both
// buttons take Tab focus and Enter or Space; the focus passes between them as they swap.
// "speech_start" and "speech_end" go straight to the chat node over `net`, the audio through
// `mgr` (without one that part is left out, a missing connection logged); every action has an
// empty text and node id -1. Going away sends "speech_end" (again when it had finished). UI
// thread only.
class VadRecordWidget : public QWidget {
    Q_OBJECT
public:
    using Finish = std::function<void(const QString& text)>;

    VadRecordWidget(VadAsrRecordController* controller, int vadTimeout, Finish onFinish,
                    std::shared_ptr<ChatMgr> mgr, std::shared_ptr<framework::ChatNet> net,
                    std::unique_ptr<framework::AudioRecorderBackend> recorder = {},
                    QWidget* parent = nullptr);
    ~VadRecordWidget() override;

    bool speaking() const { return _speaking; }
    int remaining() const { return _remaining; }
    bool countingDown() const { return _countdown.isActive(); }
    bool finished() const { return _finished; }
    QString statusText() const;
    QPushButton* stopButton() const { return _stop; }
    CardActionButton* againButton() const { return _again; }
    framework::VoiceActivityDetector* detector() const { return _vad; }

    // One second of the countdown.
    void tick();
    // What the stop button does.
    void stop();
    // What "重新录音" does: listens afresh after a stop or a missing microphone.
    void recordAgain();

Q_SIGNALS:
    // The recorder found no input device.
    void microphoneMissing();

private:
    void startRecording();
    void onChunk(const QByteArray& chunk);
    void onSpeechEnd();
    void endRecording();
    void redraw();

    VadAsrRecordController* _controller;
    int _vadTimeout;
    Finish _onFinish;
    std::shared_ptr<ChatMgr> _mgr;
    std::shared_ptr<framework::ChatNet> _net;
    std::unique_ptr<framework::AudioRecorderBackend> _recorder;
    framework::VoiceActivityDetector* _vad = nullptr;
    QTimer _countdown;
    int _remaining = 0;
    bool _speaking = false;
    bool _recording = false;
    bool _finished = false;
    bool _stopped = false;
    bool _noMicrophone = false;
    framework::ListeningAnimation* _listening = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _stop = nullptr;
    CardActionButton* _again = nullptr;
};

}  // namespace chat
