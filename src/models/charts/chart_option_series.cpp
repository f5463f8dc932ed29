#include "models/charts/chart_option_series.h"

#include <QHash>
#include <QMutex>
#include <charconv>

#include "framework/core/json/json_fields.h"
#include "models/charts/chart_color_pool.h"

namespace models {

namespace {

// The shortest text that reads back as the same double; whole numbers keep a ".0".
QString chartKeyNumber(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    bool digitsOnly = !text.isEmpty();
    for (QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != QLatin1Char('-')) digitsOnly = false;
    }
    if (digitsOnly) text += QStringLiteral(".0");
    return text;
}

quint64 fnv1a64(const QByteArray& bytes) {
    quint64 hash = 0xcbf29ce484222325ULL;
    for (char c : bytes) {
        hash ^= quint64(quint8(c));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

struct SplitMix64 {
    quint64 state;
    quint64 next() {
        quint64 z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound): draws below 2^64 mod bound are refused so no value is favoured.
    quint64 below(quint64 bound) {
        const quint64 threshold = (0 - bound) % bound;
        for (;;) {
            const quint64 r = next();
            if (r >= threshold) return r % bound;
        }
    }
};

struct ChartColorCache {
    QMutex mutex;
    QHash<QString, QList<QColor>> colors;
};

ChartColorCache& chartColorCache() {
    static ChartColorCache cache;
    return cache;
}

}  // namespace

QColor ChartOptionSeries::chartColor() const {
    if (!_assignedColor) _assignedColor = chartPoolColor(color);
    return *_assignedColor;
}

QString ChartOptionSeries::generateChartKey(const QList<ChartOptionSeries>& series,
                                            const QList<QString>& labels) {
    QString key = labels.join(QLatin1Char(','));
    for (const ChartOptionSeries& s : series) {
        key += s.title;
        QStringList values;
        values.reserve(s.data.size());
        for (double v : s.data) values.append(chartKeyNumber(v));
        key += values.join(QLatin1Char(','));
    }
    return key;
}

void ChartOptionSeries::assignChartColors(const QList<ChartOptionSeries>& series,
                                          const QList<QString>& labels) {
    if (series.isEmpty()) return;
    const QString key = generateChartKey(series, labels);
    ChartColorCache& cache = chartColorCache();
    QMutexLocker lock(&cache.mutex);
    auto cached = cache.colors.constFind(key);
    if (cached == cache.colors.cend()) {
        QList<QColor> pool = chartColorPool();
        SplitMix64 random{fnv1a64(key.toUtf8())};
        for (qsizetype i = pool.size() - 1; i >= 1; --i) {
            pool.swapItemsAt(i, qsizetype(random.below(quint64(i) + 1)));
        }
        QList<QColor> assigned;
        assigned.reserve(series.size());
        for (qsizetype i = 0; i < series.size(); ++i) assigned.append(pool[i % pool.size()]);
        cached = cache.colors.insert(key, assigned);
    }
    const QList<QColor>& colors = *cached;
    for (qsizetype i = 0; i < series.size(); ++i) {
        series[i]._assignedColor = colors[i % colors.size()];
    }
}

namespace json = framework::json;

constexpr auto kChartOptionSeriesFields = json::fields<ChartOptionSeries>(
    "ChartOptionSeries", json::required("data", &ChartOptionSeries::data),
    json::required("type", &ChartOptionSeries::type),
    json::field("title", &ChartOptionSeries::title),
    json::field("color", &ChartOptionSeries::color),
    json::field("stack", &ChartOptionSeries::stack), json::field("rods", &ChartOptionSeries::rods));

ChartOptionSeries ChartOptionSeries::fromJson(const framework::Json& j) {
    return kChartOptionSeriesFields.decode(j);
}

framework::Json ChartOptionSeries::toJson() const { return kChartOptionSeriesFields.encode(*this); }

}  // namespace models
