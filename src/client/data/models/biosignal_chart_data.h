#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <limits>
#include <optional>
#include <utility>

#include "pyruntime/rsp_analysis_resp.h"

namespace client {

// One raw signal chart of the physiological report: x in epoch microseconds, y the value.
struct BiosignalChartData {
    QList<QList<QPointF>> series;
    QList<std::pair<QString, QColor>> legends;                  // one per series
    double average = std::numeric_limits<double>::quiet_NaN();  // NaN: no average line
    QString title;
    qint64 samplingRate = 0;  // Hz; also the chart's largest zoom factor
};

// The down-sampling step for a recording of `seconds` whole seconds at `samplingRate`: every
// sample up to 120 s, then a fraction of the rate growing with the length (the rate itself from
// 2401 s, 1.5 times it beyond 6000 s). 0 when the rate gives none.
qint64 chartStep(qint64 seconds, qint64 samplingRate);

// The points of `signalName` in `result`, down-sampled: the first, the last and every sample at
// a multiple of the step, at x = start + index × (1,000,000 ÷ rate). Empty when the result has no
// such signal; none when its rate gives no step (rate 0, or below 20 Hz beyond two minutes).
// Pure; any thread.
std::optional<QList<QPointF>> decodeChartObj(const pyruntime::RspAnalysisResp& result,
                                             const QString& signalName);

}  // namespace client
