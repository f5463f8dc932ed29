#include "framework/widgets/audio/audio_record.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/dialogs.h"

Q_LOGGING_CATEGORY(lcAudioRecord, "framework.audio.record")

namespace framework {

namespace {

QToolButton* roundRecorderButton(const QString& icon, const QColor& color, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, color, 48));
    button->setIconSize(QSize(48, 48));
    button->setFixedSize(72, 72);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                         "border-radius: 36px; }")
                              .arg(AppTheme::tokens().kit.white.name()));
    return button;
}

}  // namespace

AudioRecord::AudioRecord(Callbacks callbacks, RecorderFactory recorder, QWidget* parent)
    : QWidget(parent), _callbacks(std::move(callbacks)), _factory(std::move(recorder)) {
    const ThemeTokens& t = AppTheme::tokens();
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    _status = new QLabel(this);
    _status->setAlignment(Qt::AlignCenter);
    _status->setStyleSheet(
        QStringLiteral("font-size: 20px; color: %1;").arg(t.primaryColor.name()));
    _clock = new QLabel(this);
    _clock->setAlignment(Qt::AlignCenter);
    _clock->setStyleSheet(QStringLiteral("font-size: 40px;"));
    column->addWidget(_status);
    column->addWidget(_clock);
    auto* row = new QHBoxLayout();
    row->setSpacing(24);
    _mic = roundRecorderButton(QStringLiteral("mic"), t.primaryColor, this);
    _pause = roundRecorderButton(QStringLiteral("pause"), t.primaryColor, this);
    _resume = roundRecorderButton(QStringLiteral("play"), t.primaryColor, this);
    _stop = roundRecorderButton(QStringLiteral("stop"), t.kit.red, this);
    row->addStretch(1);
    for (QToolButton* b : {_pause, _resume, _mic, _stop}) row->addWidget(b);
    row->addStretch(1);
    column->addLayout(row);

    _timer.setParent(this);
    _timer.setObjectName(QStringLiteral("recorderClock"));
    _timer.setInterval(1000);
    connect(&_timer, &QTimer::timeout, this, [this] {
        ++_seconds;
        refresh();
    });
    connect(_mic, &QToolButton::clicked, this, &AudioRecord::startRecording);
    connect(_pause, &QToolButton::clicked, this, [this] { _audioRecorder->pause(); });
    connect(_resume, &QToolButton::clicked, this, [this] { _audioRecorder->resume(); });
    connect(_stop, &QToolButton::clicked, this,
            [this] { fireAndForget(askToStop(), QStringLiteral("Asking to end a recording")); });
    refresh();
}

AudioRecord::~AudioRecord() {
    // Removed without calling back: the timer dies with the panel, the recorder is let go.
    _timer.stop();
    if (_audioRecorder) {
        disconnect(_audioRecorder.get(), nullptr, this, nullptr);
        _audioRecorder->release();
    }
}

void AudioRecord::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_audioRecorder) return;
    _audioRecorder = _factory();
    connect(_audioRecorder.get(), &AudioRecorderBackend::stateChanged, this, &AudioRecord::onState);
}

QString AudioRecord::clockText(int seconds) {
    auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    return two(seconds / 3600) + QStringLiteral(" : ") + two(seconds % 3600 / 60) +
           QStringLiteral(" : ") + two(seconds % 60);
}

QString AudioRecord::recordingFileName(const QDateTime& time, const QString& folder) {
    const QString stamp = time.toString(QStringLiteral("yyyyMMddHHmmss"));
    QString name = stamp + QStringLiteral(".m4a");
    for (int n = 1; QFile::exists(QDir(folder).filePath(name)); ++n) {
        name = stamp + QStringLiteral("_%1.m4a").arg(n);
    }
    return name;
}

QString AudioRecord::statusText() const {
    switch (_state) {
        case AudioRecorderBackend::State::recording:
            return QStringLiteral("录音中");
        case AudioRecorderBackend::State::paused:
            return QStringLiteral("准备中");
        case AudioRecorderBackend::State::stopped:
            break;
    }
    return _seconds > 0 ? QStringLiteral("已暂停") : QStringLiteral("待开始");
}

void AudioRecord::refresh() {
    _status->setText(statusText());
    _clock->setText(clockText(_seconds));
    const bool stopped = _state == AudioRecorderBackend::State::stopped;
    _mic->setVisible(stopped);
    _pause->setVisible(_state == AudioRecorderBackend::State::recording);
    _resume->setVisible(_state == AudioRecorderBackend::State::paused);
    _stop->setVisible(!stopped);
}

void AudioRecord::stopCounting() {
    _timer.stop();
    _seconds = 0;
    refresh();
}

void AudioRecord::startRecording() {
    _timer.start();
    fireAndForget(start(), QStringLiteral("Starting a recording"));
}

QCoro::Task<> AudioRecord::start() {
    QPointer<AudioRecord> self(this);
    try {
        if (!co_await _audioRecorder->hasPermission()) {
            // Nothing to record with: the panel goes back to waiting instead of counting.
            if (self) stopCounting();
            co_return;
        }
        if (!self) co_return;
        qCDebug(lcAudioRecord) << "Input devices:" << _audioRecorder->inputDevices();
        if (!co_await _audioRecorder->isEncoderSupported()) {
            Application::toast(QStringLiteral("不支持aacLc编码"));
            if (self) stopCounting();
            co_return;
        }
        if (!self) co_return;
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
        const QString name = recordingFileName(Clock::now(), folder);
        const QString path = QDir(folder).filePath(name);
        co_await _audioRecorder->start(RecordConfig{}, path);
        if (!self) co_return;
        _fileName = name;
        _path = path;
        _seconds = 0;
        _timer.start();
        refresh();
        if (_callbacks.onStart) _callbacks.onStart(name);
    } catch (const std::exception& error) {
        qCWarning(lcAudioRecord) << "Audio record error" << error.what();
        Application::toast(QString::fromUtf8(error.what()));
        if (self) stopCounting();
    }
}

QCoro::Task<> AudioRecord::askToStop() {
    QPointer<AudioRecord> self(this);
    if (_seconds > 20) {
        // Named, not temporaries of the co_await expression: g++ 12 destroys those twice.
        QCoro::Task<std::optional<bool>> asking =
            showConfirm(this, QStringLiteral("结束录音？"),
                        {.cancelButtonText = QStringLiteral("取消"),
                         .confirmButtonText = QStringLiteral("结束")});
        const auto answer = co_await std::move(asking);
        if (self && answer == true) co_await finish(false);
    } else {
        QCoro::Task<std::optional<bool>> asking =
            showConfirm(this, QStringLiteral("录音时间不能少于20秒，请继续或放弃"),
                        {.cancelButtonText = QStringLiteral("放弃"),
                         .confirmButtonText = QStringLiteral("继续")});
        const auto answer = co_await std::move(asking);
        if (self && answer == false) co_await finish(true);
    }
}

QCoro::Task<> AudioRecord::finish(bool giveUp) {
    QPointer<AudioRecord> self(this);
    const int seconds = _seconds;
    const std::optional<QString> path = co_await _audioRecorder->stop();
    if (!self) co_return;
    if (giveUp) {
        Application::toast(QStringLiteral("取消录音"));
        if (_callbacks.onGiveUp) _callbacks.onGiveUp();
        co_return;
    }
    if (!path) {
        Application::toast(QStringLiteral("录音失败"));
        co_return;
    }
    qCDebug(lcAudioRecord).noquote() << "Stop recording: " + *path;
    // Not called once the panel is gone.
    QTimer::singleShot(2000, this, [this, path = *path, seconds] {
        if (_callbacks.onStop) _callbacks.onStop(path, seconds);
    });
}

void AudioRecord::onState(AudioRecorderBackend::State state) {
    _state = state;
    switch (state) {
        case AudioRecorderBackend::State::recording:
            _timer.start();
            break;
        case AudioRecorderBackend::State::paused:
            _timer.stop();
            break;
        case AudioRecorderBackend::State::stopped:
            _timer.stop();
            _seconds = 0;
            break;
    }
    refresh();
}

}  // namespace framework
