#include "widgets/input/voice_input_bar.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QStyleHints>
#include <QVariantAnimation>
#include <exception>

#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "widgets/input/circle_button.h"
#include "widgets/input/voice_input_backend.h"
#include "widgets/input/voice_press_area.h"
#include "widgets/input/voice_recording_overlay.h"

Q_LOGGING_CATEGORY(lcVoiceInput, "widgets.input.voice")

namespace widgets {

namespace {

constexpr int kCancelZoneRise = 80;
constexpr int kActionZoneRise = 180;

QString newSessionId() {
    using namespace std::chrono;
    return QString::number(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// Ends a recording that its bar left behind; nothing of the bar is touched any more.
QCoro::Task<> shutdownRecording(QPointer<VoiceInputBackend> backend,
                                std::optional<QString> sessionId, std::chrono::milliseconds drain) {
    try {
        if (backend) co_await backend->stopCapture();
    } catch (...) {
    }
    co_await QCoro::sleepFor(drain);
    try {
        if (backend && sessionId) {
            QCoro::Task<> ending = backend->endAsr(*sessionId);
            co_await std::move(ending);
        }
    } catch (...) {
    }
}

}  // namespace

VoiceInputBar::VoiceInputBar(Options options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    _state = new VoiceRecordingState(this);
    _waveController = new QVariantAnimation(this);
    _waveController->setStartValue(0.0);
    _waveController->setEndValue(1.0);
    _waveController->setDuration(2000);
    _waveController->setLoopCount(-1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    CircleButton::Look look;
    look.diameter = 38;
    look.background = QColor::fromRgba(0xFF2A2A2A);
    look.border = QColor(255, 255, 255, 26);
    look.borderWidth = 1;
    look.icon = QStringLiteral("keyboard");
    look.iconColor = Qt::white;
    look.iconSize = 20;
    _switchButton = new CircleButton(look, this);
    _switchButton->setAccessibleName(QStringLiteral("切回文本输入"));
    connect(_switchButton, &QAbstractButton::clicked, this, [this] {
        if (_options.onSwitchToText) _options.onSwitchToText();
    });
    row->addWidget(_switchButton);
    _pressArea = new VoicePressArea(this);
    _pressArea->installEventFilter(this);
    row->addWidget(_pressArea, 1);
    _refreshPressArea();

    _holdTimer.setSingleShot(true);
    connect(&_holdTimer, &QTimer::timeout, this, [this] {
        if (!_pressed) return;
        _longPressActive = true;
        framework::fireAndForget(_onLongPressStart(), QStringLiteral("Starting a voice recording"));
    });
    _limitTimer.setSingleShot(true);
    connect(&_limitTimer, &QTimer::timeout, this, [this] {
        // In the cancel or action zone the recording goes on until the release.
        if (_state->gestureState() == VoiceGestureState::recording) {
            _completeVoiceExit(VoiceGestureState::recording, std::nullopt);
        }
    });
    _drainTimer.setSingleShot(true);
    connect(_state, &VoiceRecordingState::gestureStateChanged, this,
            [this] { _refreshPressArea(); });
    setBackend(_options.backend);
}

VoiceInputBar::~VoiceInputBar() {
    _hideOverlay();
    if (_capturing && _backend) {
        framework::fireAndForget(shutdownRecording(_backend, _sessionId, drainDelay),
                                 QStringLiteral("Ending the recording of a closed voice bar"));
    }
}

void VoiceInputBar::setBackend(VoiceInputBackend* backend) {
    if (_backend == backend && _updatesSubscription) return;
    disconnect(_updatesSubscription);
    _backend = backend;
    if (backend) {
        _updatesSubscription =
            connect(backend, &VoiceInputBackend::update, this, &VoiceInputBar::_onBackendUpdate);
    }
}

void VoiceInputBar::_refreshPressArea() {
    switch (_state->gestureState()) {
        case VoiceGestureState::idle:
            _pressArea->setState(VoiceGestureState::idle, _options.idleText);
            break;
        case VoiceGestureState::recording:
            _pressArea->setState(VoiceGestureState::recording, _options.recordingText);
            break;
        case VoiceGestureState::cancelZone:
            _pressArea->setState(VoiceGestureState::cancelZone, _options.cancelText);
            break;
        case VoiceGestureState::actionZone:
            _pressArea->setState(VoiceGestureState::actionZone, _options.actionText);
            break;
    }
}

bool VoiceInputBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _pressArea) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) break;
            _pressed = true;
            _pressOrigin = press->globalPosition().toPoint();
            _holdTimer.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
            return true;
        }
        case QEvent::MouseMove:
            if (_longPressActive) {
                const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                _onLongPressMoveUpdate(global - _pressOrigin, global.x());
            }
            return true;
        case QEvent::MouseButtonRelease: {
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
            _pressed = false;
            if (_holdTimer.isActive()) {
                // Released before the hold delay: the long press never began.
                _holdTimer.stop();
                _onLongPressCancel();
            } else if (std::exchange(_longPressActive, false)) {
                _onLongPressEnd();
            }
            return true;
        }
        case QEvent::UngrabMouse:
        case QEvent::Hide:
            _pressed = false;
            _holdTimer.stop();
            if (std::exchange(_longPressActive, false)) _onLongPressCancel();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> VoiceInputBar::_onLongPressStart() {
    QPointer<VoiceInputBar> self(this);
    QPointer<VoiceInputBackend> backend = _backend;
    _pressStart.start();
    bool permitted = false;
    try {
        permitted = backend && co_await backend->hasPermission();
    } catch (...) {
        permitted = false;
    }
    if (!self) co_return;
    if (!permitted) {
        qCDebug(lcVoiceInput) << "voice input: no microphone permission, the press does nothing";
        co_return;
    }
    const QString sessionId = newSessionId();
    _state->setRecognizedText({});
    _closingResult = false;
    _sessionId = sessionId;
    try {
        QCoro::Task<> opening = backend->startAsr(sessionId);
        co_await std::move(opening);
        if (!self) co_return;
        if (!backend) throw std::runtime_error("the backend is gone");
        // Armed before the call: a backend may deliver its first frames from inside it.
        _frameSubscription =
            connect(backend, &VoiceInputBackend::audioFrame, this, [this](const QByteArray& frame) {
                framework::fireAndForget(_sendAudioFrame(frame),
                                         QStringLiteral("Forwarding an audio frame"));
            });
        _frameErrorSubscription =
            connect(backend, &VoiceInputBackend::captureError, this, [this](const QString& error) {
                qCWarning(lcVoiceInput).noquote() << "voice capture stream error: " + error;
                _cancelFrameSubscription();
            });
        co_await backend->startCapture();
        if (!self) co_return;
        _capturing = true;
    } catch (...) {
        const QString error = framework::errorText(std::current_exception());
        if (!self) co_return;
        qCWarning(lcVoiceInput).noquote() << "voice asr start failed: " + error;
        _cancelFrameSubscription();
        _capturing = false;
    }
    if (!_capturing) {
        try {
            if (backend) {
                QCoro::Task<> ending = backend->endAsr(sessionId);
                co_await std::move(ending);
            }
        } catch (...) {
        }
        if (self) _resetAsrSessionState();
        co_return;
    }
    // Haptic feedback has no desktop counterpart.
    _state->setGestureState(VoiceGestureState::recording);
    _waveController->start();
    _showOverlay();
    _limitTimer.start(recordingLimit);
    // Let go while the session was opening: nothing was said, so nothing is sent.
    if (!_pressed) _completeVoiceExit(VoiceGestureState::cancelZone, std::nullopt);
}

QCoro::Task<> VoiceInputBar::_sendAudioFrame(QByteArray frame) {
    if (!_capturing || !_sessionId || frame.isEmpty() || !_backend) co_return;
    QPointer<VoiceInputBackend> backend = _backend;
    const QString sessionId = *_sessionId;
    try {
        QCoro::Task<> sending = backend->sendAudioFrame(std::move(frame), sessionId);
        co_await std::move(sending);
    } catch (...) {
        qCWarning(lcVoiceInput).noquote()
            << "voice asr stream failed: " + framework::errorText(std::current_exception());
    }
}

void VoiceInputBar::_onLongPressMoveUpdate(QPoint offset, int globalX) {
    // Zones exist only while a recording runs.
    if (_state->gestureState() == VoiceGestureState::idle) return;
    const int dy = offset.y();
    const VoiceGestureState zone = dy >= -kCancelZoneRise   ? VoiceGestureState::recording
                                   : dy >= -kActionZoneRise ? VoiceGestureState::cancelZone
                                                            : VoiceGestureState::actionZone;
    _state->setGestureState(zone);
    if (zone == VoiceGestureState::actionZone) {
        _state->setSelectedActionIndex(_overlay ? _overlay->actionIndexAt(globalX) : std::nullopt);
    } else {
        _state->setSelectedActionIndex(std::nullopt);
    }
}

void VoiceInputBar::_onLongPressEnd() {
    _completeVoiceExit(_state->gestureState(), _state->selectedActionIndex());
}

void VoiceInputBar::_onLongPressCancel() {
    _completeVoiceExit(VoiceGestureState::cancelZone, std::nullopt);
}

void VoiceInputBar::_completeVoiceExit(VoiceGestureState state, std::optional<int> actionIndex) {
    if (_exitRunning) return;
    _exitRunning = true;
    framework::fireAndForget(_doCompleteVoiceExit(state, actionIndex),
                             QStringLiteral("Ending a voice recording"));
}

QCoro::Task<> VoiceInputBar::_doCompleteVoiceExit(VoiceGestureState state,
                                                  std::optional<int> actionIndex) {
    QPointer<VoiceInputBar> self(this);
    _limitTimer.stop();
    const QString text = co_await _stopAsrSession();
    if (!self) co_return;
    _waveController->stop();
    _waveController->setCurrentTime(0);
    _state->setGestureState(VoiceGestureState::idle);
    _state->setSelectedActionIndex(std::nullopt);
    _hideOverlay();

    std::exception_ptr failure;
    try {
        if (state == VoiceGestureState::recording) {
            const bool heldLongEnough =
                _pressStart.isValid() &&
                _pressStart.nsecsElapsed() >=
                    std::chrono::duration_cast<std::chrono::nanoseconds>(minimumPress).count();
            if (heldLongEnough && !text.isEmpty() && _options.onSend) {
                const auto onSend = _options.onSend;
                QCoro::Task<> sending = onSend(text);
                co_await std::move(sending);
            }
        } else if (state == VoiceGestureState::actionZone && actionIndex && *actionIndex >= 0 &&
                   *actionIndex < _options.actions.size()) {
            const auto apply = _options.actions[*actionIndex].apply;
            if (apply) {
                QCoro::Task<> applying = apply(text);
                co_await std::move(applying);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        _resetAsrSessionState();
        _exitRunning = false;
        Q_EMIT voiceExitFinished();
    }
    if (failure) std::rethrow_exception(failure);
}

QCoro::Task<QString> VoiceInputBar::_stopAsrSession() {
    QPointer<VoiceInputBar> self(this);
    if (_capturing) {
        _capturing = false;
        QPointer<VoiceInputBackend> backend = _backend;
        try {
            if (backend) co_await backend->stopCapture();
        } catch (...) {
            qCWarning(lcVoiceInput).noquote()
                << "voice capture stop failed: " + framework::errorText(std::current_exception());
        }
        if (!self) co_return QString();
        _cancelFrameSubscription();
        _drainTimer.start(drainDelay);
        co_await qCoro(&_drainTimer, &QTimer::timeout);
        if (_sessionId) {
            try {
                if (backend) {
                    QCoro::Task<> ending = backend->endAsr(*_sessionId);
                    co_await std::move(ending);
                }
            } catch (...) {
                qCWarning(lcVoiceInput).noquote()
                    << "voice asr end failed: " + framework::errorText(std::current_exception());
            }
            if (!self) co_return QString();
        }
        if (_closingResult == false) {
            co_await qCoro(this, &VoiceInputBar::closingResultArrived, closingResultWait);
        }
    }
    co_return _state->recognizedText().trimmed();
}

void VoiceInputBar::_resetAsrSessionState() {
    _sessionId.reset();
    _closingResult.reset();
    _state->setRecognizedText({});
}

void VoiceInputBar::_cancelFrameSubscription() {
    disconnect(_frameSubscription);
    disconnect(_frameErrorSubscription);
}

void VoiceInputBar::_onBackendUpdate(const VoiceInputUpdate& update) {
    if (!_sessionId || update.sessionId != *_sessionId) return;
    if (update.isFinal) {
        if (_closingResult == false) {
            _closingResult = true;
            Q_EMIT closingResultArrived();
        }
        return;
    }
    if (!update.recognizedText().trimmed().isEmpty()) {
        _state->setRecognizedText(update.recognizedText());
    }
}

void VoiceInputBar::_showOverlay() {
    if (!_pressArea->isVisible() || window() == this) return;
    const QRect barRect(_pressArea->mapToGlobal(QPoint(0, 0)), _pressArea->size());
    _overlay =
        new VoiceRecordingOverlay(window(), barRect, _state, _options.actions, _waveController);
    _overlay->show();
}

void VoiceInputBar::_hideOverlay() { delete _overlay.data(); }

}  // namespace widgets
