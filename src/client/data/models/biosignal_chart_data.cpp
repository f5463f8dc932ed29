#include "client/data/models/biosignal_chart_data.h"

namespace client {

qint64 chartStep(qint64 seconds, qint64 samplingRate) {
    if (seconds <= 120) return 1;
    const double r = double(samplingRate);
    if (seconds <= 300) return qint64(r * 0.05);
    if (seconds <= 600) return qint64(r * 0.2);
    if (seconds <= 1200) return qint64(r * 0.4);
    if (seconds <= 1800) return qint64(r * 0.5);
    if (seconds <= 2400) return qint64(r * 0.8);
    if (seconds <= 6000) return samplingRate;
    return qint64(r * 1.5);
}

std::optional<QList<QPointF>> decodeChartObj(const pyruntime::RspAnalysisResp& result,
                                             const QString& signalName) {
    const auto it = result.signal.constFind(signalName);
    if (it == result.signal.cend()) return QList<QPointF>();
    const QList<double>& samples = *it;
    const qint64 rate = result.samplingRate;
    if (rate <= 0) return std::nullopt;
    const qint64 n = samples.size();
    const qint64 step = chartStep(n / rate, rate);
    if (step <= 0) return std::nullopt;
    const qint64 micros = 1000000 / rate;
    QList<QPointF> points;
    points.reserve(n / step + 2);
    for (qint64 i = 0; i < n; ++i) {
        if (i != 0 && i != n - 1 && i % step != 0) continue;
        points.append(QPointF(double(result.start + i * micros), samples[i]));
    }
    return points;
}

}  // namespace client
