#include "chat/widgets/card/sub_widgets/vad_record_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/chat_logging.h"
#include "chat/manager/chat_mgr.h"
#include "chat/widgets/card/sub_widgets/card_action_bar.h"
#include "framework/data/network/wss/chat_net.h"
#include "framework/platform/audio_backend.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/voice_activity_detector.h"
#include "framework/widgets/small_display_widgets.h"

namespace chat {

namespace {

// The bytes as the server reads them: "[1, 2, 255]".
QString byteList(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size() * 5 + 2);
    text += QLatin1Char('[');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i) text += QStringLiteral(", ");
        text += QString::number(quint8(bytes[i]));
    }
    text += QLatin1Char(']');
    return text;
}

// Straight to the chat node; a missing connection or a failed send is logged.
void sendToChatNode(const std::shared_ptr<framework::ChatNet>& net, const QString& type) {
    if (!net) {
        qCWarning(lcChat).noquote() << "no chat connection for" << type;
        return;
    }
    framework::fireAndForget(
        [](std::shared_ptr<framework::ChatNet> held, QString action) -> QCoro::Task<> {
            co_await held->userAction(action, QString(), QString(), -1);
        }(net, type),
        type);
}

}  // namespace

void VadAsrRecordController::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    Q_EMIT textChanged(_text);
}

VadRecordWidget::VadRecordWidget(VadAsrRecordController* controller, int vadTimeout,
                                 Finish onFinish, std::shared_ptr<ChatMgr> mgr,
                                 std::shared_ptr<framework::ChatNet> net,
                                 std::unique_ptr<framework::AudioRecorderBackend> recorder,
                                 QWidget* parent)
    : QWidget(parent),
      _controller(controller),
      _vadTimeout(vadTimeout),
      _onFinish(std::move(onFinish)),
      _mgr(std::move(mgr)),
      _net(std::move(net)),
      _recorder(recorder ? std::move(recorder) : framework::createAudioRecorderBackend()),
      _remaining(vadTimeout) {
    qCInfo(lcChat).noquote() << "VAD和录音初始化...";
    _vad = new framework::VoiceActivityDetector(this);
    connect(_vad, &framework::VoiceActivityDetector::speechStart, this, [this] {
        qCInfo(lcChat).noquote() << "检测到语音。";
        _speaking = true;
        _countdown.stop();
        redraw();
    });
    connect(_vad, &framework::VoiceActivityDetector::realSpeechStart, this, [this] {
        qCInfo(lcChat).noquote() << "检测到真实语音。";
        _speaking = true;
        redraw();
    });
    connect(_vad, &framework::VoiceActivityDetector::speechEnd, this, [this] { onSpeechEnd(); });
    connect(_vad, &framework::VoiceActivityDetector::misfire, this, [this] {
        qCInfo(lcChat).noquote() << "检测到VAD误触发。";
        _speaking = false;
        redraw();
    });
    connect(_vad, &framework::VoiceActivityDetector::error, this, [this](const QString& message) {
        qCWarning(lcChat).noquote() << "错误" << message;
        _speaking = false;
        redraw();
    });
    if (_controller) {
        connect(_controller, &VadAsrRecordController::textChanged, this, [this](const QString& t) {
            if (!t.isEmpty()) redraw();
        });
    }
    _countdown.setInterval(1000);
    connect(&_countdown, &QTimer::timeout, this, [this] { tick(); });
    connect(_recorder.get(), &framework::AudioRecorderBackend::pcmChunk, this,
            [this](const QByteArray& chunk) { onChunk(chunk); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    _listening = new framework::ListeningAnimation;
    column->addWidget(_listening, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    _status = new QLabel;
    _status->setTextFormat(Qt::PlainText);
    _status->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 138);"));
    row->addWidget(_status);
    _stop = new QPushButton;
    _stop->setFlat(true);
    _stop->setIcon(framework::kitIcon(QStringLiteral("stop"), QColor(0xE5, 0x39, 0x35), 22));
    _stop->setToolTip(QStringLiteral("停止"));
    _stop->setAccessibleName(QStringLiteral("停止"));
    _stop->setAutoDefault(true);  // Enter presses it outside a dialog too
    connect(_stop, &QPushButton::clicked, this, [this] { stop(); });
    row->addWidget(_stop);
    _again = new CardActionButton(
        CardActionSpec::continueAction([this] { recordAgain(); }, QStringLiteral("重新录音")));
    _again->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(_again);
    row->addStretch();
    column->addLayout(row);
    redraw();

    // After the first frame.
    QTimer::singleShot(0, this, [this] { startRecording(); });
}

VadRecordWidget::~VadRecordWidget() {
    _countdown.stop();
    if (_recorder) {
        _recorder->stopStream();
        _recorder->release();
    }
    sendToChatNode(_net, QStringLiteral("speech_end"));
}

void VadRecordWidget::startRecording() {
    const QString failed = QStringLiteral("录音失败");
    framework::bindTo(
        this, _recorder->hasPermission(),
        [this, failed](bool permitted) {
            if (_finished) return;  // stopped while asking
            if (!permitted) {
                _noMicrophone = true;
                redraw();
                Q_EMIT microphoneMissing();
                return;
            }
            sendToChatNode(_net, QStringLiteral("speech_start"));
            _recorder->stopStream();
            framework::bindTo(
                this, _recorder->startStream(),
                [this] {
                    if (_finished) {  // stopped while the capture started
                        _recorder->stopStream();
                        return;
                    }
                    _vad->reset();
                    _recording = true;
                    qCInfo(lcChat).noquote() << "开始录音 startRecord";
                },
                failed);
        },
        failed);
}

void VadRecordWidget::onChunk(const QByteArray& chunk) {
    if (!_recording) return;
    const QByteArray processed = _vad->process(chunk);
    if (!_speaking || processed.isEmpty()) return;
    if (!_mgr) return;
    framework::fireAndForget(
        [](std::shared_ptr<ChatMgr> mgr, QString data) -> QCoro::Task<> {
            co_await mgr->userAction(QStringLiteral("speech_stream"), QString(), data, -1);
        }(_mgr, byteList(processed)),
        QStringLiteral("speech_stream"));
}

void VadRecordWidget::onSpeechEnd() {
    qCInfo(lcChat).noquote() << "语音结束";
    _speaking = false;
    _remaining = _vadTimeout;
    redraw();
    _countdown.stop();
    if (_controller && !_controller->text().isEmpty()) _countdown.start();
}

void VadRecordWidget::tick() {
    if (_finished) return;  // a tick already queued when the countdown ended delivers nothing
    if (_remaining < 1) {
        qCInfo(lcChat).noquote() << "发送结束";
        endRecording();
        if (_onFinish) _onFinish(_controller ? _controller->text() : QString());
        return;
    }
    --_remaining;
    redraw();
}

void VadRecordWidget::stop() {
    if (_finished) return;
    _stopped = true;
    endRecording();
}

void VadRecordWidget::recordAgain() {
    if (!_stopped && !_noMicrophone) return;
    _stopped = false;
    _finished = false;
    _noMicrophone = false;
    _remaining = _vadTimeout;
    _stop->setEnabled(true);
    redraw();
    startRecording();
}

void VadRecordWidget::endRecording() {
    _countdown.stop();
    _recording = false;
    _speaking = false;
    _finished = true;
    _vad->reset();
    _recorder->stopStream();
    sendToChatNode(_net, QStringLiteral("speech_end"));
    redraw();  // first, so that a stop hands its focus to "重新录音"
    _stop->setEnabled(false);
}

QString VadRecordWidget::statusText() const {
    if (_stopped) return QString();
    if (_noMicrophone) return QStringLiteral("未检测到麦克风");
    QString text = QStringLiteral("正在倾听中...");
    if (_remaining < _vadTimeout) text += QStringLiteral("（%1）").arg(_remaining);
    return text;
}

void VadRecordWidget::redraw() {
    // Not listening: nothing to stop, a way to listen again.
    const bool idle = _stopped || _noMicrophone;
    const bool focused = _stop->hasFocus() || _again->hasFocus();
    _status->setText(statusText());
    _status->setVisible(!_stopped);
    _listening->setVisible(!idle);
    _again->setVisible(idle);
    _stop->setVisible(!idle);
    if (focused) (idle ? static_cast<QWidget*>(_again) : _stop)->setFocus();
}

}  // namespace chat
