#include "velmora/widgets/ui_document_view/scenario_inline_audio_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

#include "framework/config/application.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/ui_document_view/scenario_recorder_waveform.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_action_button.h"
#include "velmora/widgets/ui_document_view/scenario_ui_panel_parts.h"
#include "velmora/widgets/ui_document_view/scenario_ui_style_tokens.h"

namespace velmora {

namespace {

using framework::Json;
using Backend = framework::AudioRecorderBackend;

const framework::ColorScheme& recorderScheme() { return framework::AppTheme::tokens().scheme; }

QColor tertiaryOrSecondary() {
    const framework::ColorScheme& scheme = recorderScheme();
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

QColor statusColor(ScenarioInlineAudioRecorder::RecordState state) {
    const framework::ColorScheme& scheme = recorderScheme();
    switch (state) {
        case ScenarioInlineAudioRecorder::RecordState::recording:
            return scheme.primary;
        case ScenarioInlineAudioRecorder::RecordState::paused:
            return tertiaryOrSecondary();
        case ScenarioInlineAudioRecorder::RecordState::stopped:
            break;
    }
    return scheme.outlineVariant.isValid() ? scheme.outlineVariant : scheme.onBackground;
}

QString lightTintCss(const QColor& color) {
    QColor tint = color;
    tint.setAlphaF(0.14f);
    return tint.name(QColor::HexArgb);
}

QToolButton* circularControl(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setFixedSize(52, 52);
    button->setIconSize({24, 24});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void lookCircular(QToolButton* button, const QString& icon, const QColor& color,
                  const QString& tooltip) {
    button->setIcon(framework::kitIcon(icon, color, 24));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 26px; background: %1; }")
                              .arg(lightTintCss(color)));
}

// The failure's text, or the refusal of the permission.
QCoro::Task<QString> startRecording(std::shared_ptr<Backend> recorder, QString path) {
    try {
        if (!co_await recorder->hasPermission()) co_return QStringLiteral("麦克风权限未授权");
        if (path.isEmpty()) throw std::runtime_error("录音目录不可用");
        co_await recorder->start({.bitRate = 128000,
                                  .sampleRate = 44100,
                                  .numChannels = 1,
                                  .autoGain = true,
                                  .echoCancel = true,
                                  .noiseSuppress = true},
                                 path);
    } catch (const std::exception& e) {
        co_return QStringLiteral("录音启动失败: ") + QString::fromUtf8(e.what());
    }
    co_return QString();
}

struct StopOutcome {
    std::optional<QString> path;
    QString error;
};

QCoro::Task<StopOutcome> stopRecording(std::shared_ptr<Backend> recorder) {
    StopOutcome outcome;
    try {
        outcome.path = co_await recorder->stop();
    } catch (const std::exception& e) {
        outcome.error = QStringLiteral("录音停止失败: ") + QString::fromUtf8(e.what());
    }
    co_return outcome;
}

}  // namespace

QString ScenarioInlineAudioRecorder::_formatDuration(qint64 seconds) {
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QList<qreal> ScenarioInlineAudioRecorder::_waveHeights(qreal phase, bool recording) {
    const qreal v = recording ? phase : 0;
    const qreal a = recording ? 0.45 : 0.22;
    QList<qreal> heights;
    for (int i = 0; i < 14; ++i)
        heights << std::clamp(0.38 + std::sin(2 * std::numbers::pi * v + 0.45 * i) * a, 0.12, 0.95);
    return heights;
}

QString ScenarioInlineAudioRecorder::recordingsDirectory() {
    // Per user: the runtime folder is cleared at logout; the shared temporary folder is not
    // private to the user.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QString folder = base.isEmpty() ? QString() : base + QStringLiteral("/scenario-recordings");
    if (folder.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (base.isEmpty()) return {};
        folder = base + QStringLiteral("/recordings");
    }
    if (!QDir().mkpath(folder)) return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

ScenarioInlineAudioRecorder::ScenarioInlineAudioRecorder(
    ScenarioUiRenderContext context, Options options, QWidget* parent,
    std::unique_ptr<framework::AudioRecorderBackend> backend)
    : QFrame(parent),
      _context(std::move(context)),
      _options(std::move(options)),
      _recorder(backend ? std::move(backend) : framework::createAudioRecorderBackend()),
      _timer(new QTimer(this)),
      _waveController(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("scenarioAudioRecorder"));
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const ScenarioUiStyleSpec style = _context.spec ? _context.spec->style : ScenarioUiStyleSpec{};
    QColor fill = ScenarioUiStyleTokens::surfaceOverlay(scheme, style);
    fill.setAlphaF(0.96f);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ScenarioSduiCard({.background = fill,
                                       .border = ScenarioUiStyleTokens::borderStrong(scheme, style),
                                       .radius = ScenarioUiStyleTokens::radiusSection(style)},
                                      this);
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    _control = circularControl(card);
    row->addWidget(_control, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* statusRow = new QHBoxLayout;
    _status = new QLabel(card);
    _status->setObjectName(QStringLiteral("scenarioRecorderStatus"));
    statusRow->addWidget(_status);
    _elapsed = new QLabel(card);
    _elapsed->setObjectName(QStringLiteral("scenarioRecorderElapsed"));
    scenario_panel::setTextLook(_elapsed, tokens.textTheme.titleMedium, 800, scheme.onSurface);
    statusRow->addWidget(_elapsed);
    statusRow->addStretch(1);
    _title = new QLabel(_options.title, card);
    scenario_panel::setTextLook(_title, tokens.textTheme.bodySmall, 0, scheme.onSurfaceVariant);
    statusRow->addWidget(_title);
    column->addLayout(statusRow);
    _idleTitle = new QLabel(_options.title, card);
    scenario_panel::setTextLook(_idleTitle, tokens.textTheme.titleSmall, 700, scheme.onSurface);
    column->addWidget(_idleTitle);
    _description = new QLabel(_options.description, card);
    _description->setWordWrap(true);
    scenario_panel::setTextLook(_description, tokens.textTheme.bodySmall, 0,
                                scheme.onSurfaceVariant);
    column->addWidget(_description);
    _wave = new ScenarioRecorderWaveform(card);
    column->addWidget(_wave);
    _transcript = new QLabel(card);
    _transcript->setObjectName(QStringLiteral("scenarioRecorderTranscript"));
    _transcript->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(_transcript);
    _savingNote = new QLabel(QStringLiteral("正在保存录音..."), card);
    scenario_panel::setTextLook(_savingNote, tokens.textTheme.bodySmall, 0,
                                scheme.onSurfaceVariant);
    column->addWidget(_savingNote);
    _errorLabel = scenario_panel::selectableLabel(QString(), card);
    _errorLabel->setObjectName(QStringLiteral("scenarioRecorderError"));
    QColor errorFill = scenario_panel::errorContainer(scheme);
    errorFill.setAlphaF(0.5f);
    _errorLabel->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; padding: 6px 10px;"
                       " border-radius: 8px; }")
            .arg(errorFill.name(QColor::HexArgb), scenario_panel::onErrorContainer(scheme).name()));
    column->addWidget(_errorLabel);
    row->addLayout(column, 1);
    _stopControl = circularControl(card);
    lookCircular(_stopControl, QStringLiteral("stop"), tokens.kit.red,
                 QStringLiteral("停止并保存"));
    row->addWidget(_stopControl, 0, Qt::AlignTop);

    _timer->setInterval(1000);
    connect(_timer, &QTimer::timeout, this, [this] {
        ++_elapsedSeconds;
        refresh();
    });
    _waveController->setDuration(1400);
    _waveController->setStartValue(0.0);
    _waveController->setEndValue(1.0);
    _waveController->setLoopCount(-1);
    connect(_waveController, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (_recordState == RecordState::recording)
            _wave->setTarget(_waveHeights(v.toReal(), true), recorderScheme().primary);
    });
    connect(_recorder.get(), &Backend::stateChanged, this, [this](Backend::State reported) {
        const RecordState state = reported == Backend::State::recording ? RecordState::recording
                                  : reported == Backend::State::paused  ? RecordState::paused
                                                                        : RecordState::stopped;
        if (state == _recordState) return;
        _recordState = state;
        _applyRecordState(state);
        refresh();
    });
    connect(_control, &QToolButton::clicked, this, [this] {
        if (_recordState == RecordState::stopped)
            _start();
        else if (_recordState == RecordState::recording)
            _pause();
        else
            _resume();
    });
    connect(_stopControl, &QToolButton::clicked, this, [this] { _stop(); });

    _syncTranscript(_options.transcript, true);
    refresh();
}

ScenarioInlineAudioRecorder::~ScenarioInlineAudioRecorder() {
    _timer->stop();
    _waveController->stop();
    disconnect(_recorder.get(), nullptr, this, nullptr);
    _recorder->release();
}

QWidget* ScenarioInlineAudioRecorder::waveform() const { return _wave; }

void ScenarioInlineAudioRecorder::setTranscript(const QString& transcript) {
    if (transcript == _options.transcript) return;
    _options.transcript = transcript;
    _syncTranscript(transcript);
    refresh();
}

void ScenarioInlineAudioRecorder::setThreshold(qint64 threshold) {
    if (threshold == _options.threshold) return;
    _options.threshold = threshold;
    _thresholdReached = false;
    _lastTranscript.clear();
}

void ScenarioInlineAudioRecorder::_syncTranscript(const QString& raw, bool initial) {
    const QString text = raw.trimmed();
    const qint64 length = text.size();
    if (ScenarioRuntimeController* controller = _context.runtimeController.data()) {
        const QString key = QStringLiteral("char_count");
        if (controller->uiValue(key) != Json(length)) controller->setUiValue(key, Json(length));
    }
    if (_options.threshold < 1 || _options.threshold > length) {
        _thresholdReached = false;
        _lastTranscript = text;
        return;
    }
    if (!initial && !_thresholdReached && text != _lastTranscript) {
        _thresholdReached = true;
        _lastTranscript = text;
        if (_options.onThreshold)
            ScenarioSduiActionButton::invoke(this, *_options.onThreshold, _context);
        return;
    }
    _lastTranscript = text;
}

void ScenarioInlineAudioRecorder::setError(QString error) {
    _error = std::move(error);
    refresh();
}

void ScenarioInlineAudioRecorder::setBusy(bool busy) {
    _busy = busy;
    refresh();
}

void ScenarioInlineAudioRecorder::_start() {
    if (_recordState != RecordState::stopped || _busy || _saving) return;
    const QString folder = recordingsDirectory();
    const QString path =
        folder.isEmpty()
            ? QString()
            : folder +
                  QStringLiteral("/scenario_audio_%1.m4a").arg(QDateTime::currentMSecsSinceEpoch());
    setBusy(true);
    framework::bindTo(
        this, startRecording(_recorder, path),
        [this, path](QString failure) {
            _busy = false;
            if (!failure.isEmpty()) {
                setError(failure);
                return;
            }
            _error.clear();
            _recordingPath = path;
            _elapsedSeconds = 0;
            _recordState = RecordState::recording;
            _thresholdReached = false;
            _applyRecordState(RecordState::recording);
            refresh();
        },
        QStringLiteral("scenario recorder start"));
}

void ScenarioInlineAudioRecorder::_pause() {
    if (_recordState != RecordState::recording || _busy || _saving) return;
    try {
        _recorder->pause();
    } catch (const std::exception& e) {
        setError(QStringLiteral("录音暂停失败: ") + QString::fromUtf8(e.what()));
        return;
    }
    _recordState = RecordState::paused;
    _applyRecordState(RecordState::paused);
    refresh();
}

void ScenarioInlineAudioRecorder::_resume() {
    if (_recordState != RecordState::paused || _busy || _saving) return;
    try {
        _recorder->resume();
    } catch (const std::exception& e) {
        setError(QStringLiteral("录音继续失败: ") + QString::fromUtf8(e.what()));
        return;
    }
    _recordState = RecordState::recording;
    _applyRecordState(RecordState::recording);
    refresh();
}

void ScenarioInlineAudioRecorder::_stop() {
    if (_saving || _recordState == RecordState::stopped) return;
    _saving = true;
    refresh();
    framework::bindTo(
        this, stopRecording(_recorder),
        [this](StopOutcome outcome) {
            if (!outcome.error.isEmpty()) _error = outcome.error;
            _timer->stop();
            _waveController->stop();
            _saving = false;
            _recordState = RecordState::stopped;
            _elapsedSeconds = 0;
            refresh();
            QString file = outcome.path.value_or(QString()).trimmed();
            if (file.isEmpty()) file = _recordingPath.value_or(QString()).trimmed();
            if (file.isEmpty()) return;
            if (QFile::exists(file))
                _persistRecording(file);
            else
                setError(QStringLiteral("录音文件不存在"));
        },
        QStringLiteral("scenario recorder stop"));
}

void ScenarioInlineAudioRecorder::_persistRecording(const QString& path) {
    // No asset store takes the file: it stays, readable by its owner only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    framework::Application::toast(QStringLiteral("录音已结束，但当前运行时未暴露资产存储"));
}

void ScenarioInlineAudioRecorder::_applyRecordState(RecordState state) {
    switch (state) {
        case RecordState::stopped:
            _timer->stop();
            _elapsedSeconds = 0;
            _waveController->stop();
            break;
        case RecordState::recording:
            _startTimer();
            _waveController->start();
            break;
        case RecordState::paused:
            _timer->stop();
            _waveController->stop();
            _wave->setTarget(_waveHeights(0, false), tertiaryOrSecondary());
            break;
    }
}

void ScenarioInlineAudioRecorder::_startTimer() {
    _timer->stop();
    _timer->start();
}

void ScenarioInlineAudioRecorder::refresh() {
    const framework::ThemeTokens& tokens = framework::AppTheme::tokens();
    const framework::ColorScheme& scheme = tokens.scheme;
    const bool idle = _recordState == RecordState::stopped;
    const QColor status = statusColor(_recordState);
    _status->setText(idle                                     ? QStringLiteral("准备录音")
                     : _recordState == RecordState::recording ? QStringLiteral("正在录音")
                                                              : QStringLiteral("已暂停"));
    _status->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; padding: 3px 10px;"
                                          " border-radius: 11px; font-weight: 700; }")
                               .arg(lightTintCss(status), status.name()));
    _elapsed->setText(_formatDuration(_elapsedSeconds));
    if (idle) {
        lookCircular(_control, QStringLiteral("mic"), scheme.primary, QStringLiteral("开始录音"));
    } else if (_recordState == RecordState::paused) {
        lookCircular(_control, QStringLiteral("play"), scheme.primary, QStringLiteral("继续"));
    } else {
        lookCircular(_control, QStringLiteral("pause"), scheme.primary, QStringLiteral("暂停"));
    }
    _control->setEnabled(!_saving && !_busy);
    _stopControl->setEnabled(!_saving && !_busy);
    _stopControl->setVisible(!idle);
    // The idle layout names the card in bold under the status; the active one keeps the name
    // small at the row's end.
    _idleTitle->setVisible(idle);
    _title->setVisible(!idle);
    _description->setVisible(idle);
    _wave->setVisible(!idle && _options.showWaveform);
    const QString transcript = _options.transcript.trimmed();
    if (idle) {
        _transcript->setText(transcript);
        _transcript->setVisible(!transcript.isEmpty());
        scenario_panel::setTextLook(_transcript, tokens.textTheme.bodySmall, 0,
                                    scheme.onSurfaceVariant);
    } else {
        _transcript->setVisible(true);
        _transcript->setText(transcript.isEmpty()
                                 ? QStringLiteral("正在采集音频，等待外部转写内容回填。")
                                 : transcript);
        scenario_panel::setTextLook(
            _transcript, tokens.textTheme.bodySmall, 0,
            transcript.isEmpty() ? scheme.onSurfaceVariant : scheme.onSurface);
    }
    _savingNote->setVisible(_saving);
    _errorLabel->setText(_error.trimmed());
    _errorLabel->setVisible(!_error.trimmed().isEmpty());
}

}  // namespace velmora
