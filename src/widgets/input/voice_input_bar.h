#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "widgets/input/voice_gesture_state.h"
#include "widgets/input/voice_input_update.h"

class QVariantAnimation;

namespace widgets {

class CircleButton;
class VoiceInputBackend;
class VoicePressArea;
class VoiceRecordingOverlay;

// The push-to-talk form of a chat composer. Holding the press area (after the platform's
// press-and-hold delay) opens a recognition session on the backend and records; the overlay
// above the bar shows the live text. Releasing sends the trimmed text when the press lasted at
// least `minimumPress`; dragging up past 80 pixels enters the cancel zone (a release discards),
// past 180 the action zone (a release applies the action under the pointer). In the recording
// zone the recording ends by itself after `recordingLimit`. A release, a cancelled press and the
// limit share one exit, so a recording is stopped and sent at most once. Without microphone
// permission a press does nothing. Backend failures are logged and end in the idle state; a
// failing onSend or action leaves the bar idle and is logged by the caller of the exit. The bar
// never disposes the backend. UI thread.
class VoiceInputBar : public QWidget {
    Q_OBJECT
public:
    struct Options {
        VoiceInputBackend* backend = nullptr;
        QList<VoiceInputAction> actions;
        std::function<QCoro::Task<>(QString text)> onSend;
        std::function<void()> onSwitchToText;
        QString idleText;
        QString recordingText;
        QString cancelText;
        QString actionText;
    };

    explicit VoiceInputBar(Options options, QWidget* parent = nullptr);
    ~VoiceInputBar() override;

    // Listens to `backend`'s updates from now on; a running recording goes on.
    void setBackend(VoiceInputBackend* backend);

    const VoiceRecordingState* state() const { return _state; }
    VoicePressArea* pressArea() const { return _pressArea; }
    CircleButton* switchButton() const { return _switchButton; }
    // Null while nothing records.
    VoiceRecordingOverlay* overlay() const { return _overlay; }

    // The timings of a recording.
    std::chrono::milliseconds recordingLimit{60000};
    std::chrono::milliseconds minimumPress{500};
    std::chrono::milliseconds drainDelay{80};
    std::chrono::milliseconds closingResultWait{500};

Q_SIGNALS:
    // An exit (send, discard or action) has run to its end, successfully or not.
    void voiceExitFinished();
    // The open session's closing update came; a running exit stops waiting for it.
    void closingResultArrived();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> _onLongPressStart();
    void _onLongPressMoveUpdate(QPoint offset, int globalX);
    void _onLongPressEnd();
    void _onLongPressCancel();
    void _completeVoiceExit(VoiceGestureState state, std::optional<int> actionIndex);
    QCoro::Task<> _doCompleteVoiceExit(VoiceGestureState state, std::optional<int> actionIndex);
    QCoro::Task<QString> _stopAsrSession();
    void _resetAsrSessionState();
    QCoro::Task<> _sendAudioFrame(QByteArray frame);
    void _onBackendUpdate(const VoiceInputUpdate& update);
    void _showOverlay();
    void _hideOverlay();
    void _cancelFrameSubscription();
    void _refreshPressArea();

    Options _options;
    QPointer<VoiceInputBackend> _backend;
    VoiceRecordingState* _state = nullptr;
    QVariantAnimation* _waveController = nullptr;
    VoicePressArea* _pressArea = nullptr;
    CircleButton* _switchButton = nullptr;
    QPointer<VoiceRecordingOverlay> _overlay;
    QMetaObject::Connection _updatesSubscription;
    QMetaObject::Connection _frameSubscription;
    QMetaObject::Connection _frameErrorSubscription;
    QElapsedTimer _pressStart;
    QTimer _limitTimer;
    QTimer _drainTimer;
    QTimer _holdTimer;
    std::optional<QString> _sessionId;
    // The closing-result completer: absent, pending (false) or completed (true).
    std::optional<bool> _closingResult;
    bool _capturing = false;
    bool _exitRunning = false;
    bool _pressed = false;
    bool _longPressActive = false;
    QPoint _pressOrigin;
};

}  // namespace widgets
