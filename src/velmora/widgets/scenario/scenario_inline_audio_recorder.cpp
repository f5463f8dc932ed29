#include "velmora/widgets/scenario/scenario_inline_audio_recorder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/theme/app_theme.h"
#include "velmora/core/scenario/runtime/scenario_runtime_controller.h"
#include "velmora/widgets/scenario/scenario_sdui_action_button.h"

namespace velmora {

ScenarioInlineAudioRecorder::ScenarioInlineAudioRecorder(ScenarioUiRenderContext context,
                                                         Options options, QWidget* parent)
    : QFrame(parent), _context(std::move(context)), _options(std::move(options)) {
    setObjectName(QStringLiteral("scenarioAudioRecorder"));
    const framework::ColorScheme& scheme = framework::AppTheme::tokens().scheme;
    setStyleSheet(QStringLiteral("QFrame#scenarioAudioRecorder { border: 1px solid %1;"
                                 " border-radius: 12px; }")
                      .arg(scheme.outlineVariant.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* heading = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(_options.title, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    texts->addWidget(title);
    _status = new QLabel(QStringLiteral("准备录音"), this);
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(_status);
    heading->addLayout(texts, 1);

    _control = new QToolButton(this);
    _control->setFixedSize(56, 56);
    _control->setIcon(framework::kitIcon(QStringLiteral("mic"), scheme.onSurfaceVariant, 24));
    _control->setIconSize({24, 24});
    _control->setToolTip(QStringLiteral("开始录音"));
    // Recording needs a private store that this runtime does not have yet.
    _control->setEnabled(false);
    _control->setStyleSheet(QStringLiteral("QToolButton { border-radius: 28px; background: %1; }")
                                .arg(scheme.surfaceContainerHigh.name()));
    heading->addWidget(_control);
    column->addLayout(heading);

    _transcript = new QLabel(this);
    _transcript->setWordWrap(true);
    _transcript->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(_transcript);
    syncTranscript(true);
}

void ScenarioInlineAudioRecorder::setTranscript(const QString& transcript) {
    if (transcript == _options.transcript) return;
    _options.transcript = transcript;
    syncTranscript(false);
}

void ScenarioInlineAudioRecorder::setThreshold(qint64 threshold) {
    if (threshold == _options.threshold) return;
    _options.threshold = threshold;
    _thresholdReached = false;
    syncTranscript(false);
}

void ScenarioInlineAudioRecorder::syncTranscript(bool atCreation) {
    _transcript->setText(_options.transcript.isEmpty() ? _options.description
                                                       : _options.transcript);
    const qint64 length = _options.transcript.trimmed().size();
    if (ScenarioRuntimeController* controller = _context.runtimeController.data()) {
        const QString key = QStringLiteral("char_count");
        if (controller->uiValue(key) != framework::Json(length))
            controller->setUiValue(key, framework::Json(length));
    }
    if (_options.threshold < 1 || length < _options.threshold) {
        _thresholdReached = false;
        return;
    }
    if (_thresholdReached) return;
    _thresholdReached = true;
    if (!atCreation && _options.onThreshold)
        ScenarioSduiActionButton::invoke(this, *_options.onThreshold, _context);
}

}  // namespace velmora
