#include "chat/widgets/card/breathing_controller.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "framework/constants/app_colors.h"
#include "framework/theme/app_theme.h"

namespace chat {

namespace {

// The animation clock counts int milliseconds: a stage or a cycle longer than that (about 24.8
// days) is cut to it, so that no length read from a node overflows.
constexpr qint64 kMaxCycleMs = std::numeric_limits<int>::max();

qint64 stageMs(const models::BreathStageData& stage) {
    return stage.seconds > kMaxCycleMs / 1000 ? kMaxCycleMs : stage.seconds * 1000;
}

}  // namespace

QString breathingPositionLabel(BreathingPosition position) {
    switch (position) {
        case BreathingPosition::mouth:
            return QStringLiteral("嘴巴");
        case BreathingPosition::nose:
            return QStringLiteral("鼻子");
        case BreathingPosition::none:
            break;
    }
    return {};
}

BreathingController::BreathingController(QObject* parent) : QObject(parent) {
    _animationController.setStartValue(0.0);
    _animationController.setEndValue(1.0);
    _animationController.setLoopCount(-1);
    connect(&_animationController, &QVariantAnimation::valueChanged, this,
            &BreathingController::onValue);
    // A new cycle starts again from the first stage.
    connect(&_animationController, &QAbstractAnimation::currentLoopChanged, this,
            [this] { _currentIndex = 0; });
}

void BreathingController::initialize(const QList<models::BreathStageData>& stages) {
    _animationController.stop();
    _stages.clear();
    _totalMs = 0;
    for (const auto& stage : stages) {
        if (stage.seconds <= 0) continue;
        _stages.append(stage);
        _totalMs = std::min(_totalMs + stageMs(stage), kMaxCycleMs);
    }
    if (_totalMs > 0) _animationController.setDuration(int(_totalMs));
}

BreathingController::Position BreathingController::positionAt(qint64 elapsedMs) const {
    qint64 sum = 0;
    for (int i = 0; i < _stages.size(); ++i) {
        const qint64 length = stageMs(_stages[i]);
        sum += length;
        if (elapsedMs <= sum) return {i, 1.0 - double(sum - elapsedMs) / double(length)};
    }
    return {};
}

void BreathingController::onValue() {
    if (_stages.isEmpty()) return;
    const auto at = positionAt(_animationController.currentLoopTime());
    if (at.index >= 0) {
        _currentStage = _stages[at.index];
        _currentIndex = at.index;
    }
    _progress = at.fraction;
    Q_EMIT changed();
}

models::BreathingPhase BreathingController::currentStep() const {
    return _currentStage ? _currentStage->phase() : models::BreathingPhase::inhale;
}

QString BreathingController::currentStepPrefix() const {
    if (_currentIndex < 0 || _currentIndex >= _stages.size()) return {};
    const auto& stage = _stages[_currentIndex];
    if (stage.type == u"hold") return {};
    if (stage.position == u"mouth") return breathingPositionLabel(BreathingPosition::mouth);
    if (stage.position == u"nose") return breathingPositionLabel(BreathingPosition::nose);
    return breathingPositionLabel(BreathingPosition::none);
}

QString BreathingController::currentPhaseText(const QString& prefix) const {
    switch (currentStep()) {
        case models::BreathingPhase::exhale:
            return prefix + QStringLiteral("呼气");
        case models::BreathingPhase::hold:
            return QStringLiteral("屏息");
        case models::BreathingPhase::inhale:
            break;
    }
    return prefix + QStringLiteral("吸气");
}

void BreathingController::startBreathing() {
    if (_stages.isEmpty()) return;
    _isPlaying = true;
    if (_animationController.state() == QAbstractAnimation::Paused) {
        _animationController.resume();
    } else if (_animationController.state() == QAbstractAnimation::Stopped) {
        // start() rewinds to 0; keep the present time, as a stopped clock set by hand has one.
        const int at = _animationController.currentTime();
        _animationController.start();
        _animationController.setCurrentTime(at);
    }
    Q_EMIT changed();
}

void BreathingController::pauseBreathing() {
    _isPlaying = false;
    if (_animationController.state() == QAbstractAnimation::Running) _animationController.pause();
    Q_EMIT changed();
}

void BreathingController::resetBreathing() {
    _isPlaying = false;
    _animationController.stop();
    _animationController.setCurrentTime(0);
    Q_EMIT changed();
}

int BreathingController::currentTime() const { return _animationController.currentLoopTime(); }

void BreathingController::setCurrentTime(int msecs) {
    if (_stages.isEmpty()) return;
    _animationController.setCurrentTime(msecs);
}

double BreathingController::scale() const {
    if (_stages.isEmpty()) return 1.0;
    const auto at = positionAt(_animationController.currentLoopTime());
    if (at.index < 0) return 1.0;
    const auto* previous = at.index > 0 ? &_stages[at.index - 1] : nullptr;
    const auto item = _stages[at.index].getTweenSequenceItem(previous);
    return item.begin + (item.end - item.begin) * item.curve.valueForProgress(at.fraction);
}

double BreathingController::opacity() const {
    if (_stages.isEmpty()) return 0.4;
    const auto at = positionAt(_animationController.currentLoopTime());
    if (at.index < 0) return 0.4;
    const auto* previous = at.index > 0 ? &_stages[at.index - 1] : nullptr;
    const auto& stage = _stages[at.index];
    const double begin = stage.getOpacityBegin(previous);
    return begin + (stage.getOpacityEnd(previous) - begin) * at.fraction;
}

void paintDottedProgress(QPainter& painter, const QRectF& box, double progress,
                         DottedProgressVariant variant) {
    constexpr int kDots = 50;
    const auto& tokens = framework::AppTheme::tokens();
    QColor passed = variant == DottedProgressVariant::breathCard
                        ? tokens.kit.lightBlueAccent
                        : framework::AppColors::mainColor();
    passed.setAlpha(160);
    QColor other = tokens.kit.grey;
    other.setAlpha(130);
    const double passedRadius = variant == DottedProgressVariant::breathCard
                                    ? std::sin(progress * std::numbers::pi) + 2.0
                                    : 3.0;
    const double half = box.width() / 2.0;
    const QPointF centre(box.left() + half, box.top() + half);
    const double ring = half + 5.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kDots; ++i) {
        const double theta = i * 2.0 * std::numbers::pi / kDots - std::numbers::pi / 2.0;
        const QPointF at = centre + QPointF(ring * std::cos(theta), ring * std::sin(theta));
        const bool isPassed = i < progress * kDots;
        const double radius = isPassed ? passedRadius : 1.5;
        painter.setBrush(isPassed ? passed : other);
        painter.drawEllipse(at, radius, radius);
    }
    painter.restore();
}

namespace {

QColor breathAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

}  // namespace

QRectF paintBreathingDisc(QPainter& p, QPointF centre, double size, bool guided) {
    const auto& kit = framework::AppTheme::tokens().kit;
    const QRectF box(centre.x() - size / 2, centre.y() - size / 2, size, size);
    p.setPen(Qt::NoPen);
    if (!guided) {
        p.setBrush(kit.lightBlueAccent);
        p.drawEllipse(box);
        return box;
    }
    // The glow: the disc's outline blurred outward, drawn as fading rings.
    for (int i = 30; i > 0; i -= 3) {
        p.setBrush(breathAlpha(kit.blueAccent, 60 * (30 - i) / 30 / 4 + 2));
        const double grow = 10 + i * 0.5;
        p.drawEllipse(box.adjusted(-grow, -grow, grow, grow));
    }
    QRadialGradient gradient(centre, size / 2);
    gradient.setColorAt(0, breathAlpha(kit.lightBlueAccent, 180));
    gradient.setColorAt(1, breathAlpha(kit.blueAccent, 100));
    p.setBrush(gradient);
    p.drawEllipse(box);
    return box;
}

void paintBreathingClock(QPainter& p, const QRectF& area, const QString& time) {
    QFont clock = p.font();
    clock.setPixelSize(30);
    p.setFont(clock);
    const QSizeF text = QFontMetricsF(clock).size(Qt::TextSingleLine, time);
    const QRectF box(area.center().x() - text.width() / 2 - 12, area.top(), text.width() + 24,
                     text.height() + 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 51));
    p.drawRoundedRect(box, 10, 10);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, time);
}

}  // namespace chat
