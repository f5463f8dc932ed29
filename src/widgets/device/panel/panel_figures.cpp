#include "widgets/device/panel/panel_figures.h"

#include <cmath>

#include "framework/utils/date_utils.h"

namespace widgets {

namespace {

QString whole(qint64 v) { return QString::number(v); }
QString rounded(double v) { return QString::number(std::lround(v)); }

template <typename T, typename Value>
RangeFigures rangeOf(const QList<T>& records, Value value) {
    RangeFigures f;
    if (records.isEmpty()) return f;
    double sum = 0;
    qint64 lowest = 10000;
    qint64 highest = 0;
    for (const T& r : records) {
        const qint64 v = value(r);
        sum += double(v);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    f.average = rounded(sum / double(records.size()));
    f.lowest = whole(lowest);
    f.highest = whole(highest);
    return f;
}

template <typename T, typename Low, typename High>
RangeFigures dailyRangeOf(const QList<T>& records, Low low, High high) {
    RangeFigures f;
    if (records.isEmpty()) return f;
    double sum = 0;
    qint64 lowest = 10000;
    qint64 highest = 0;
    for (const T& r : records) {
        sum += double(low(r) + high(r));
        lowest = std::min(lowest, low(r));
        highest = std::max(highest, high(r));
    }
    f.average = rounded(sum / double(records.size()) / 2);
    f.lowest = whole(lowest);
    f.highest = whole(highest);
    return f;
}

template <typename T>
StepFigures stepsOf(const QList<T>& records) {
    StepFigures f;
    if (records.isEmpty()) return f;
    qint64 sum = 0;
    for (const T& r : records) sum += r.totalStep;
    f.average = rounded(double(sum) / double(records.size()));
    f.total = whole(sum);
    return f;
}

}  // namespace

RangeFigures spo2DayFigures(const QList<models::DwdDeviceSpo2Data>& records) {
    return rangeOf(records, [](const auto& r) { return r.bloodOxygen; });
}

RangeFigures heartDayFigures(const QList<models::DwdDeviceStaticHeartData>& records) {
    return rangeOf(records, [](const auto& r) { return r.onceHeartValue; });
}

RangeFigures stressDayFigures(const QList<models::DwdDeviceHrvData>& records) {
    return rangeOf(records, [](const auto& r) { return r.stress; });
}

StepFigures stepDayFigures(const QList<models::DwdDeviceDetailStepData>& records) {
    return stepsOf(records);
}

RangeFigures bloodOxygenFigures(const QList<models::StatBloodOxygen>& records) {
    return dailyRangeOf(
        records, [](const auto& r) { return r.minBloodOxygen; },
        [](const auto& r) { return r.maxBloodOxygen; });
}

RangeFigures heartFigures(const QList<models::StatHeart>& records) {
    return dailyRangeOf(
        records, [](const auto& r) { return r.minHeartRate; },
        [](const auto& r) { return r.maxHeartRate; });
}

RangeFigures stressFigures(const QList<models::StatStress>& records) {
    RangeFigures f = rangeOf(records, [](const auto& r) { return r.stress; });
    if (records.isEmpty()) return f;
    qint64 lowest = 10000;
    qint64 highest = 0;
    for (const auto& r : records) {
        lowest = std::min(lowest, r.minStress);
        highest = std::max(highest, r.maxStress);
    }
    f.lowest = whole(lowest);
    f.highest = whole(highest);
    return f;
}

StepFigures stepFigures(const QList<models::StatStepDetail>& records) { return stepsOf(records); }

std::optional<SleepFigures> sleepFigures(const QList<models::StatSleep>& records, qint64 start,
                                         qint64 end) {
    SleepFigures f;
    if (records.isEmpty()) return f;
    const qint64 days = framework::dateCompare(start, end);
    if (days <= 0) return std::nullopt;
    qint64 deep = 0, light = 0, rem = 0, awake = 0;
    for (const auto& r : records) {
        deep += r.deepSleep;
        light += r.lightSleep;
        rem += r.rapidEyeMove;
        awake += r.awake;
    }
    const auto perDay = [days](qint64 total) {
        return framework::formatMinutes(int(total / days));
    };
    f.deep = perDay(deep);
    f.light = perDay(light);
    f.rem = perDay(rem);
    f.awake = perDay(awake);
    return f;
}

}  // namespace widgets
