#pragma once

#include <QEasingCurve>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

enum class BreathingPhase { inhale, hold, exhale };

// One item of the breathing figure's scale animation.
struct BreathTweenItem {
    double begin = 1.0;
    double end = 1.0;
    QEasingCurve curve;
    double weight = 0;
};

// One stage of a breathing exercise: `type` "inhale", "hold" or "exhale" (any other text breathes
// in), `position` "nose" or "mouth"; every key required.
struct BreathStageData {
    QString type;
    QString position;
    qint64 seconds = 0;
    qint64 milliseconds = 0;
    BreathingPhase phase() const;

    // The breathing figure's scale (1.0 at rest, 2.0 full) and opacity (0.4 to 1.0) at the start
    // and end of this stage; `previous` is the stage before it, or nullptr for the first.
    double getTweenBegin(const BreathStageData* previous) const;
    double getTweenEnd(const BreathStageData* previous) const;
    double getOpacityBegin(const BreathStageData* previous) const;
    double getOpacityEnd(const BreathStageData* previous) const;
    // The scale item of the animation: begin to end on the ease-in-out cubic, weighted by seconds.
    BreathTweenItem getTweenSequenceItem(const BreathStageData* previous) const;

    static BreathStageData fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models
