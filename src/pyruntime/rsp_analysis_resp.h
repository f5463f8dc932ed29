#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "framework/core/json/json.h"

namespace pyruntime {

// One analysis result of one sensor and segment, as the analysis runtime writes it. Reading
// fails with framework::JsonTypeError when any of the nine keys is missing or of another type:
// "analysis" a map of numbers, "signal" and "info" maps of number lists (all taken as reals),
// "figure" a boolean, "path" and "sensor" texts, "start", "end" and "samplingRate" numbers
// truncated toward zero. The writer emits the nine keys in that order.
struct RspAnalysisResp {
    QMap<QString, double> analysis;
    QMap<QString, QList<double>> signal;
    QMap<QString, QList<double>> info;
    bool figure = false;
    QString path;
    qint64 start = 0;
    qint64 end = 0;
    qint64 samplingRate = 0;
    QString sensor;  // a biosignal sensor class name, such as "ECG"

    static RspAnalysisResp fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RspAnalysisResp&) const = default;
};

}  // namespace pyruntime
