#include "velmora/widgets/ui_document_view/scenario_recorder_waveform.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace velmora {

ScenarioRecorderWaveform::ScenarioRecorderWaveform(QWidget* parent)
    : QWidget(parent), _ease(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("scenarioRecorderWaveform"));
    setFixedHeight(76);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _ease->setDuration(180);
    _ease->setEasingCurve(QEasingCurve::OutCubic);
    _ease->setStartValue(0.0);
    _ease->setEndValue(1.0);
    connect(_ease, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal t = value.toReal();
        for (qsizetype i = 0; i < _shown.size(); ++i)
            _shown[i] = _from.value(i) + (_target.value(i) - _from.value(i)) * t;
        update();
    });
}

void ScenarioRecorderWaveform::setTarget(const QList<qreal>& heights, const QColor& color) {
    _color = color;
    if (_shown.size() != heights.size()) _shown = heights;
    _from = _shown;
    _target = heights;
    _ease->stop();
    _ease->start();
}

void ScenarioRecorderWaveform::paintEvent(QPaintEvent*) {
    if (_shown.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal gap = 5;
    const qreal inner = height() - 24;
    const qreal barWidth = (width() - gap * (_shown.size() - 1)) / qreal(_shown.size());
    for (qsizetype i = 0; i < _shown.size(); ++i) {
        const qreal h = std::min(inner, 42 * _shown[i]);
        const QRectF bar(i * (barWidth + gap), 12 + inner - h, barWidth, h);
        QPainterPath path;
        path.addRoundedRect(bar, barWidth / 2, barWidth / 2);
        painter.fillPath(path, _color);
    }
}

}  // namespace velmora
