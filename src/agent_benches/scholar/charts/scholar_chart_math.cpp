#include "agent_benches/scholar/charts/scholar_chart_math.h"

#include <algorithm>
#include <cmath>

namespace agent_benches {

QList<double> scholarNiceTicks(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) return {min, max};
    const double rough = (max - min) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log(rough) / std::log(10.0)));
    const double n = rough / magnitude;
    const double factor = n <= 1 ? 1 : n <= 2 ? 2 : n <= 2.5 ? 2.5 : n <= 5 ? 5 : 10;
    const double step = factor * magnitude;
    const double first = std::floor(min / step) * step;
    QList<double> ticks;
    for (int i = 0; i < kMaxNiceTicks; ++i) {
        const double tick = first + i * step;
        if (tick > max + 0.001 * step) break;
        ticks.append(tick);
    }
    return ticks;
}

QString scholarChartValueLabel(double value) {
    QString text = QString::number(value, 'f', 4);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double ScholarBoxStats::quantile(const QList<double>& sorted, double p) {
    if (sorted.isEmpty()) return 0;
    if (sorted.size() == 1) return sorted.first();
    const double position = double(sorted.size() - 1) * p;
    const auto lo = qsizetype(std::floor(position));
    const auto hi = qsizetype(std::ceil(position));
    if (lo == hi) return sorted[lo];
    return sorted[lo] + (position - double(lo)) * (sorted[hi] - sorted[lo]);
}

ScholarBoxStats ScholarBoxStats::compute(QList<double> values) {
    std::sort(values.begin(), values.end());
    ScholarBoxStats stats;
    stats.q1 = quantile(values, 0.25);
    stats.median = quantile(values, 0.5);
    stats.q3 = quantile(values, 0.75);
    const double fence = 1.5 * (stats.q3 - stats.q1);
    bool anyInside = false;
    for (const double value : values) {
        if (value < stats.q1 - fence || value > stats.q3 + fence) {
            stats.outliers.append(value);
            continue;
        }
        if (!anyInside) stats.whiskerLow = value;
        stats.whiskerHigh = value;
        anyInside = true;
    }
    if (!anyInside && !values.isEmpty()) {
        stats.whiskerLow = values.first();
        stats.whiskerHigh = values.last();
    }
    return stats;
}

}  // namespace agent_benches
