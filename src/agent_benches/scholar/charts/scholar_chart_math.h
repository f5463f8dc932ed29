#pragma once

#include <QList>
#include <QString>

namespace agent_benches {

// Round tick values from at or below `min` up to `max` (1, 2, 2.5 or 5 times a power of ten
// apart); [min, max] when the range is empty or not finite. At most kMaxNiceTicks: a step below
// the values' resolution must not loop.
QList<double> scholarNiceTicks(double min, double max);
inline constexpr int kMaxNiceTicks = 1000;

// Four decimals without trailing zeros; "-0" reads "0".
QString scholarChartValueLabel(double value);

// Box statistics of one series: quartiles by linear interpolation and whiskers at the most
// extreme values within 1.5 interquartile ranges.
struct ScholarBoxStats {
    double whiskerLow = 0;
    double q1 = 0;
    double median = 0;
    double q3 = 0;
    double whiskerHigh = 0;
    QList<double> outliers;  // ascending

    static ScholarBoxStats compute(QList<double> values);
    // The p-quantile of an ascending list; 0 for an empty one.
    static double quantile(const QList<double>& sorted, double p);
    bool operator==(const ScholarBoxStats&) const = default;
};

}  // namespace agent_benches
