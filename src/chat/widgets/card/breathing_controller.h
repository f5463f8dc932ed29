#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantAnimation>
#include <optional>

#include "models/nodes/breath_stage_data.h"

class QPainter;
class QRectF;
class QPointF;

namespace chat {

enum class BreathingPosition { none, mouth, nose };

// "嘴巴", "鼻子", or the empty text for no position.
QString breathingPositionLabel(BreathingPosition position);

// One looping clock over a breathing exercise's stages. Scale, opacity, the current stage and
// the guidance text are pure functions of the clock's time within a cycle, so a view (or a test)
// that sets the time reads them back at once. `changed()` follows every state change.
class BreathingController : public QObject {
    Q_OBJECT
public:
    explicit BreathingController(QObject* parent = nullptr);

    // Stages of zero or negative length are dropped; with none left the clock never runs and
    // the disc stays at rest.
    void initialize(const QList<models::BreathStageData>& stages);

    models::BreathingPhase currentStep() const;
    QString currentStepPrefix() const;
    QString currentPhaseText(const QString& prefix) const;

    void startBreathing();
    void pauseBreathing();
    void resetBreathing();

    bool isPlaying() const { return _isPlaying; }
    const QList<models::BreathStageData>& stages() const { return _stages; }
    const std::optional<models::BreathStageData>& currentStage() const { return _currentStage; }
    int currentIndex() const { return _currentIndex; }
    double progress() const { return _progress; }
    // The disc's scale factor (1 at rest, 2 full) and the stages' opacity at the present time.
    double scale() const;
    double opacity() const;

    // Milliseconds into the present cycle; setting it moves the clock without running it.
    int currentTime() const;
    void setCurrentTime(int msecs);

Q_SIGNALS:
    void changed();

private:
    struct Position {
        int index = -1;
        double fraction = 1.0;
    };
    // The stage holding `elapsedMs` (the earlier one on a boundary) and the fraction passed.
    Position positionAt(qint64 elapsedMs) const;
    void onValue();

    QVariantAnimation _animationController;
    bool _isPlaying = false;
    QList<models::BreathStageData> _stages;
    std::optional<models::BreathStageData> _currentStage;
    double _progress = 0;
    int _currentIndex = 0;
    qint64 _totalMs = 0;
};

enum class DottedProgressVariant { breathCard, matrixView };

// A ring of 50 dots, 5 px outside `box`'s width-sized circle, filled clockwise from the top up
// to `progress` (0..1) of the current stage.
void paintDottedProgress(QPainter& painter, const QRectF& box, double progress,
                         DottedProgressVariant variant);

// The breathing disc of `size` around `centre`: with stages a light-to-blue radial gradient in a
// blue glow, without them a plain light-blue disc. Returns the disc's box.
QRectF paintBreathingDisc(QPainter& painter, QPointF centre, double size, bool guided);
// The countdown `time` in white (size 30) on a black 20 % rounded box at the top centre of
// `area`.
void paintBreathingClock(QPainter& painter, const QRectF& area, const QString& time);

}  // namespace chat
