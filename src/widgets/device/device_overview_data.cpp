#include "widgets/device/device_overview_data.h"

#include <QColor>
#include <cmath>
#include <limits>

#include "models/research/merged_results.h"

namespace widgets {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename Record, typename Value>
OverviewVariable variableOf(const QList<models::UserMergeTableRow>& rows, QString name,
                            std::optional<Record> models::UserMergeTableRow::*record, Value value,
                            bool integral = true) {
    OverviewVariable v{std::move(name), {}, integral};
    v.values.reserve(rows.size());
    for (const auto& row : rows) {
        const auto& r = row.*record;
        v.values.append(r ? double(value(*r)) : kNaN);
    }
    return v;
}

template <typename T>
bool hasRecords(const std::optional<QList<T>>& list) {
    return list && !list->isEmpty();
}

QString valueText(double v, bool integral) {
    if (integral) return QString::number(qint64(v));
    QString text = QString::number(v, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace

DeviceOverviewData DeviceOverviewData::build(const QList<models::UserMergeTableRow>& rows,
                                             const models::DeviceMergeDetailData& detail) {
    using Row = models::UserMergeTableRow;
    DeviceOverviewData data;
    if (rows.isEmpty()) return data;
    data.times.reserve(rows.size());
    for (const auto& row : rows) data.times.append(row.datetime);
    if (hasRecords(detail.spo2List)) {
        data.charts.append({QStringLiteral("血氧"),
                            100,
                            1.5,
                            false,
                            QStringLiteral("时间"),
                            {variableOf(rows, QStringLiteral("血氧"), &Row::spo2data,
                                        [](const auto& r) { return r.bloodOxygen; })}});
    }
    if (hasRecords(detail.hrvList)) {
        data.charts.append({QStringLiteral("HRV"),
                            120,
                            0.5,
                            false,
                            QStringLiteral("时间"),
                            {variableOf(rows, QStringLiteral("HRV"), &Row::hrvData,
                                        [](const auto& r) { return r.hrv; }),
                             variableOf(rows, QStringLiteral("压力"), &Row::hrvData,
                                        [](const auto& r) { return r.stress; })}});
    }
    if (hasRecords(detail.heartRateList)) {
        data.charts.append({QStringLiteral("心率"),
                            120,
                            0.5,
                            false,
                            QStringLiteral("时间"),
                            {variableOf(rows, QStringLiteral("心率"), &Row::staticHeartData,
                                        [](const auto& r) { return r.onceHeartValue; })}});
    }
    if (hasRecords(detail.stepDetailList)) {
        data.charts.append({QStringLiteral("运动"),
                            120,
                            1.0,
                            false,
                            QStringLiteral("时间"),
                            {variableOf(rows, QStringLiteral("总步数"), &Row::detailStepData,
                                        [](const auto& r) { return r.totalStep; }),
                             variableOf(
                                 rows, QStringLiteral("卡路里"), &Row::detailStepData,
                                 [](const auto& r) { return r.calories; }, false),
                             variableOf(
                                 rows, QStringLiteral("公里数"), &Row::detailStepData,
                                 [](const auto& r) { return r.distance; }, false)}});
    }
    if (hasRecords(detail.sleepList)) {
        OverviewVariable max = variableOf(rows, QStringLiteral("max"), &Row::sleepQualityData,
                                          [](const auto& r) { return r.sleepQuality; });
        OverviewVariable min{QStringLiteral("min"), max.values, true};
        for (double& v : min.values) v -= 1;
        data.charts.append({QStringLiteral("睡眠"),
                            50,
                            1.0,
                            true,
                            QStringLiteral("datetime"),
                            {std::move(max), std::move(min)}});
    }
    return data;
}

std::optional<QString> simpleTooltipText(const OverviewSeries& series, const QStringList& times,
                                         int row) {
    if (row < 0 || row >= times.size()) return std::nullopt;
    QString text = series.timeName + QStringLiteral(": ") + times[row];
    for (const OverviewVariable& v : series.variables) {
        const double value = v.values.value(row, kNaN);
        if (std::isnan(value)) return std::nullopt;
        text += QLatin1Char('\n') + v.name + QStringLiteral(": ") + valueText(value, v.integral);
    }
    return text;
}

std::optional<QString> sleepTooltipText(const OverviewSeries& series, const QStringList& times,
                                        int row, QPointF anchor) {
    if (std::isnan(anchor.x()) || std::isnan(anchor.y())) return std::nullopt;
    if (row < 0 || row >= times.size() || series.variables.isEmpty()) return std::nullopt;
    QString text = QStringLiteral("时间: ") + times[row];
    const double stage = series.variables[0].values.value(row, kNaN);
    if (stage == 1) text += QStringLiteral(" 深睡");
    if (stage == 2) text += QStringLiteral(" 浅睡");
    if (stage == 3) text += QStringLiteral(" 快速眼动");
    return text;
}

QRectF overviewTooltipBox(QPointF anchor, QSizeF text, double width) {
    const QSizeF box(text.width() + 10, text.height() + 10);
    QPointF at = anchor + QPointF(5, -5);
    if (anchor.x() + 5 + 1.5 * text.width() > width) at.rx() -= box.width();
    return QRectF(QPointF(at.x(), at.y() - box.height()), box);
}

QColor sleepStageColor(double stage) {
    if (std::isnan(stage)) return QColor(0xBF, 0xBF, 0xBF);
    if (stage == 1) return QColor(0, 0, 0, 128);
    if (stage == 2) return QColor(0x79, 0x55, 0x48, 128);
    QColor main(0x43, 0x8A, 0xFF);
    main.setAlphaF(float(std::clamp(0.5 - 0.1 * stage, 0.0, 1.0)));
    return main;
}

}  // namespace widgets
