#include "chat/widgets/panel/audio_recorder_panel.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "chat/chat_logging.h"
#include "chat/widgets/card/speech_file_store.h"
#include "framework/config/application.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"

namespace chat {

namespace {

const QString kStart = QStringLiteral("speech_start");
const QString kEnd = QStringLiteral("speech_end");

QToolButton* roundButton(const QString& icon, const QString& tip) {
    auto* button = new QToolButton;
    button->setIcon(framework::kitIcon(icon, Qt::white, 28));
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(56, 56);
    button->setToolTip(tip);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: #438AFF; border-radius: 28px; }"));
    return button;
}

QString twoDigits(int value) {
    return value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString panelByteList(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size() * 5 + 2);
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i > 0) out += QStringLiteral(", ");
        out += QString::number(quint8(bytes[i]));
    }
    out += QLatin1Char(']');
    return out;
}

}  // namespace

AudioRecorderPanel::AudioRecorderPanel(bool stream, Action action, std::function<void()> onClose,
                                       std::unique_ptr<framework::AudioRecorderBackend> recorder,
                                       QWidget* parent)
    : BottomPanel(250, false, parent),
      _stream(stream),
      _action(std::move(action)),
      _onClose(std::move(onClose)),
      _recorder(recorder ? std::move(recorder) : framework::createAudioRecorderBackend()),
      _time(new QLabel),
      _start(roundButton(QStringLiteral("mic"), QStringLiteral("开始"))),
      _pause(roundButton(QStringLiteral("pause"), QStringLiteral("暂停"))),
      _resume(roundButton(QStringLiteral("play"), QStringLiteral("继续"))),
      _finish(roundButton(QStringLiteral("check"), QStringLiteral("完成"))),
      _delete(roundButton(QStringLiteral("delete"), QStringLiteral("删除"))),
      _cancel(roundButton(QStringLiteral("close"), QStringLiteral("取消"))) {
    auto* grid = new QGridLayout;
    grid->addWidget(_cancel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(_delete, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(_finish, 0, 2, Qt::AlignRight | Qt::AlignTop);
    _time->setAlignment(Qt::AlignCenter);
    QFont font = _time->font();
    font.setPixelSize(36);
    _time->setFont(font);
    grid->addWidget(_time, 1, 0, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(_start);
    bottom->addWidget(_pause);
    bottom->addWidget(_resume);
    bottom->addStretch();
    grid->addLayout(bottom, 2, 0, 1, 3);
    column()->addLayout(grid);

    _ticks.setInterval(1000);
    connect(&_ticks, &QTimer::timeout, this, &AudioRecorderPanel::tick);
    connect(_start, &QToolButton::clicked, this,
            [this] { framework::fireAndForget(start(), QStringLiteral("recorder start")); });
    connect(_pause, &QToolButton::clicked, this, &AudioRecorderPanel::pause);
    connect(_resume, &QToolButton::clicked, this, &AudioRecorderPanel::resume);
    connect(_finish, &QToolButton::clicked, this,
            [this] { framework::fireAndForget(finish(), QStringLiteral("recorder finish")); });
    connect(_delete, &QToolButton::clicked, this,
            [this] { framework::fireAndForget(remove(), QStringLiteral("recorder delete")); });
    connect(_cancel, &QToolButton::clicked, this, &AudioRecorderPanel::cancel);
    if (!_stream) {
        // A file recording reports its own state.
        connect(_recorder.get(), &framework::AudioRecorderBackend::stateChanged, this,
                [this](State state) { setState(state); });
    }
    connect(_recorder.get(), &framework::AudioRecorderBackend::pcmChunk, this,
            &AudioRecorderPanel::onChunk);
    refresh();
}

AudioRecorderPanel::~AudioRecorderPanel() {
    _ticks.stop();
    disconnect(_recorder.get(), nullptr, this, nullptr);
    _recorder->release();
    _file.close();
    for (const QString& path : std::as_const(_written)) SpeechFileStore::remove(path);
}

QString AudioRecorderPanel::formatSeconds(int seconds) {
    return twoDigits(seconds / 60) + QStringLiteral(" : ") + twoDigits(seconds % 60);
}

QCoro::Task<> AudioRecorderPanel::start() {
    if (_action) _action(kStart, QString(), QString());
    _ticks.start();
    QPointer<AudioRecorderPanel> self(this);
    try {
        const bool allowed = co_await _recorder->hasPermission();
        if (!self) co_return;
        if (!allowed) {
            _ticks.stop();
            co_return;
        }
        qCInfo(lcChat) << "recorder inputs:" << _recorder->inputDevices();
        QString error;
        const auto path = SpeechFileStore::newFilePath(
            _stream ? QStringLiteral(".pcm") : QStringLiteral(".m4a"), &error);
        if (!path) throw std::runtime_error(error.toStdString());
        _path = *path;
        _written.append(_path);
        if (_stream) {
            _file.setFileName(_path);
            if (!_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw std::runtime_error(_file.errorString().toStdString());
            _file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            co_await _recorder->startStream();
            if (!self) co_return;
            setState(State::recording);
        } else {
            framework::RecordConfig config;
            config.bitRate = 24000;
            config.sampleRate = 16000;
            config.numChannels = 1;
            config.autoGain = true;
            config.noiseSuppress = true;
            co_await _recorder->start(config, _path);
            if (!self) co_return;
        }
        _seconds = 0;
        _ticks.start();
        refresh();
    } catch (const std::exception& error) {
        if (!self) co_return;
        qCWarning(lcChat) << "start error" << error.what();
        _file.close();
        _ticks.stop();
        framework::Application::toast(QString::fromUtf8(error.what()));
    }
}

void AudioRecorderPanel::pause() {
    if (_state != State::recording) return;
    if (_action) _action(kEnd, QFileInfo(_path).fileName(), QString());
    if (_stream) {
        setState(State::paused);
    } else {
        _recorder->pause();
    }
}

void AudioRecorderPanel::resume() {
    if (_state != State::paused) return;
    if (_action) _action(kStart, QString(), QString());
    if (_stream) {
        setState(State::recording);
    } else {
        _recorder->resume();
    }
}

QCoro::Task<> AudioRecorderPanel::finish() {
    if (_state == State::stopped) co_return;
    if (_action) _action(kEnd, QString(), QString());
    co_await stopRecording();
}

QCoro::Task<> AudioRecorderPanel::remove() {
    if (_state == State::stopped) co_return;
    if (_action) _action(kEnd, QString(), QString());
    const QString path = _path;
    QPointer<AudioRecorderPanel> self(this);
    co_await stopRecording();
    // A delete keeps nothing of the voice.
    SpeechFileStore::remove(path);
    if (self) _written.removeAll(path);
}

void AudioRecorderPanel::cancel() {
    if (_state != State::stopped) return;
    if (_action) {
        _action(kEnd, QString(), QString());
        _action(QStringLiteral("trigger_next"), QString(), QString());
    }
    if (_onClose) _onClose();
}

QCoro::Task<> AudioRecorderPanel::stopRecording() {
    if (_stream) {
        _recorder->stopStream();
        _file.close();
        setState(State::stopped);
        qCInfo(lcChat).noquote() << "Stop recording: " + QFileInfo(_path).fileName();
        co_return;
    }
    QPointer<AudioRecorderPanel> self(this);
    const std::optional<QString> path = co_await _recorder->stop();
    if (path) qCInfo(lcChat).noquote() << "Stop recording: " + QFileInfo(*path).fileName();
    // A recorder that reported nothing is stopped all the same.
    if (self) setState(State::stopped);
}

void AudioRecorderPanel::onChunk(const QByteArray& chunk) {
    if (!_stream || _state != State::recording) return;
    if (_file.isOpen()) _file.write(chunk);
    if (_action) _action(QStringLiteral("speech_stream"), QString(), panelByteList(chunk));
}

void AudioRecorderPanel::tick() {
    if (_state != State::recording) return;
    ++_seconds;
    if (_seconds >= kMaxRecordingSeconds) {
        framework::fireAndForget(finish(), QStringLiteral("recorder limit"));
        return;
    }
    refresh();
}

void AudioRecorderPanel::setState(State state) {
    if (state == _state) return;
    _state = state;
    if (state == State::recording) {
        _ticks.start();
    } else {
        _ticks.stop();
        if (state == State::stopped) _seconds = 0;
    }
    refresh();
}

void AudioRecorderPanel::refresh() {
    _time->setText(formatSeconds(_seconds));
    const bool stopped = _state == State::stopped;
    _start->setVisible(stopped);
    _pause->setVisible(_state == State::recording);
    _resume->setVisible(_state == State::paused);
    _finish->setVisible(!stopped);
    _delete->setVisible(!stopped);
    _cancel->setVisible(stopped);
}

}  // namespace chat
