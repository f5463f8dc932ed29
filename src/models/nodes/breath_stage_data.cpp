#include "models/nodes/breath_stage_data.h"

#include <QPointF>

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kBreathStageDataFields =
    json::fields<BreathStageData>("BreathStageData", json::required("type", &BreathStageData::type),
                                  json::required("position", &BreathStageData::position),
                                  json::required("seconds", &BreathStageData::seconds),
                                  json::required("milliseconds", &BreathStageData::milliseconds));

}  // namespace

BreathStageData BreathStageData::fromJson(const framework::Json& j) {
    return kBreathStageDataFields.decode(j);
}
framework::Json BreathStageData::toJson() const { return kBreathStageDataFields.encode(*this); }

BreathingPhase BreathStageData::phase() const {
    if (type == u"hold") return BreathingPhase::hold;
    if (type == u"exhale") return BreathingPhase::exhale;
    return BreathingPhase::inhale;
}

namespace {

// A hold keeps the level the stage before it reached, judged by that stage's raw type: full
// after anything but a hold or an exhale, at rest otherwise and at the start.
bool holdsFull(const BreathStageData* previous) {
    return previous && previous->type != u"hold" && previous->type != u"exhale";
}

constexpr double kScaleRest = 1.0;
constexpr double kScaleFull = 2.0;
constexpr double kOpacityRest = 0.4;
constexpr double kOpacityFull = 1.0;

}  // namespace

double BreathStageData::getTweenBegin(const BreathStageData* previous) const {
    switch (phase()) {
        case BreathingPhase::inhale:
            return kScaleRest;
        case BreathingPhase::exhale:
            return kScaleFull;
        case BreathingPhase::hold:
            break;
    }
    return holdsFull(previous) ? kScaleFull : kScaleRest;
}

double BreathStageData::getTweenEnd(const BreathStageData* previous) const {
    switch (phase()) {
        case BreathingPhase::inhale:
            return kScaleFull;
        case BreathingPhase::exhale:
            return kScaleRest;
        case BreathingPhase::hold:
            break;
    }
    return holdsFull(previous) ? kScaleFull : kScaleRest;
}

double BreathStageData::getOpacityBegin(const BreathStageData* previous) const {
    switch (phase()) {
        case BreathingPhase::inhale:
            return kOpacityRest;
        case BreathingPhase::exhale:
            return kOpacityFull;
        case BreathingPhase::hold:
            break;
    }
    return holdsFull(previous) ? kOpacityFull : kOpacityRest;
}

double BreathStageData::getOpacityEnd(const BreathStageData* previous) const {
    switch (phase()) {
        case BreathingPhase::inhale:
            return kOpacityFull;
        case BreathingPhase::exhale:
            return kOpacityRest;
        case BreathingPhase::hold:
            break;
    }
    return holdsFull(previous) ? kOpacityFull : kOpacityRest;
}

BreathTweenItem BreathStageData::getTweenSequenceItem(const BreathStageData* previous) const {
    BreathTweenItem item;
    item.begin = getTweenBegin(previous);
    item.end = getTweenEnd(previous);
    item.curve = QEasingCurve(QEasingCurve::BezierSpline);
    item.curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    item.weight = double(seconds);
    return item;
}

}  // namespace models
