#include "client/features/subject/psy_report/psy_report_table.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace client::psy_report {

namespace {

enum class Group { respiration, ecg, eda, temp };

enum class Kind { plain, pearson, cycle, range };

struct RowSpec {
    const char* name;
    const char* unit;
    const char* reference;
    Group group;
    Kind kind;
    const char* source;
    const char* upper;  // the range rows' upper bound
    int decimals;
};

constexpr std::array<RowSpec, 36> kRows = {{
    {"呼吸率平均值", "次/分钟", "12-20", Group::respiration, Kind::plain, "RSP_Rate_Mean", "", 4},
    {"呼吸重合度", "%", "-", Group::respiration, Kind::pearson, "pearson_corr", "", 2},
    {"呼吸练习轮数", "次", "-", Group::respiration, Kind::plain, "cycles", "", 0},
    {"吸气时间", "秒", "-", Group::respiration, Kind::plain, "RSP_Phase_Duration_Inspiration", "",
     4},
    {"呼气时间", "秒", "-", Group::respiration, Kind::plain, "RSP_Phase_Duration_Expiration", "",
     4},
    {"I/E比值", "-", "-", Group::respiration, Kind::plain, "RSP_Phase_Duration_Ratio", "", 4},
    {"呼吸周期时间(RCT)", "秒", "-", Group::respiration, Kind::cycle, "", "", 4},
    {"RMSSD", "-", "-", Group::respiration, Kind::plain, "RRV_RMSSD", "", 4},
    {"SD", "-", "-", Group::respiration, Kind::plain, "RRV_SDBB", "", 4},
    {"SDSD", "-", "-", Group::respiration, Kind::plain, "RRV_SDSD", "", 4},
    {"低频/高频比值(LF/HF)", "-", "-", Group::respiration, Kind::plain, "RRV_LFHF", "", 4},
    {"高频功率(HF)", "-", "-", Group::respiration, Kind::plain, "RRV_HF", "", 4},
    {"呼吸对称性(Rise Decay)", "-", "-", Group::respiration, Kind::plain, "RSP_Symmetry_RiseDecay",
     "", 4},
    {"呼吸对称性(Peak Trough)", "-", "-", Group::respiration, Kind::plain,
     "RSP_Symmetry_PeakTrough", "", 4},
    {"短期波动性(SD1)", "-", "-", Group::respiration, Kind::plain, "RRV_SD1", "", 4},
    {"长期变异性(SD2)", "-", "-", Group::respiration, Kind::plain, "RRV_SD2", "", 4},
    {"SD2/SD1", "-", "-", Group::respiration, Kind::plain, "RRV_SD2SD1", "", 4},
    {"ECG_Rate_Mean", "次/分钟", "-", Group::ecg, Kind::plain, "ECG_Rate_Mean", "", 4},
    {"HRV_SDNN", "ms", "-", Group::ecg, Kind::plain, "HRV_SDNN", "", 4},
    {"HRV_RMSSD", "ms", "-", Group::ecg, Kind::plain, "HRV_RMSSD", "", 4},
    {"HRV_pNN50", "%", "-", Group::ecg, Kind::plain, "HRV_pNN50", "", 4},
    {"HRV_SDANN", "ms", "-", Group::ecg, Kind::plain, "HRV_SDANN1", "", 4},
    {"HRV_LF", "ms²", "-", Group::ecg, Kind::plain, "HRV_LF", "", 4},
    {"HRV_HF", "ms²", "-", Group::ecg, Kind::plain, "HRV_HF", "", 4},
    {"HRV_LFHF", "-", "-", Group::ecg, Kind::plain, "HRV_LFHF", "", 4},
    {"HRV_VLF", "ms²", "-", Group::ecg, Kind::plain, "HRV_VLF", "", 4},
    {"皮肤电导水平（SCL）均值", "-", "-", Group::eda, Kind::plain, "EDA_SCL_MEAN", "", 4},
    {"SCL变化范围（Range of SCL）", "-", "-", Group::eda, Kind::range, "EDA_SCL_MIN", "EDA_SCL_MAX",
     2},
    {"自发皮肤电导反应（Spontaneous SCRs）", "-", "-", Group::eda, Kind::plain, "SCR_Onsets_Total",
     "", 4},
    {"SCR振幅", "-", "-", Group::eda, Kind::plain, "SCR_Amplitude_Mean", "", 4},
    {"SCR恢复时间", "-", "-", Group::eda, Kind::plain, "SCR_RecoveryTime_Mean", "", 4},
    {"低频段功率（0.045–0.15 Hz）", "-", "-", Group::eda, Kind::plain, "EDA_Entropy_Spectral_Low",
     "", 4},
    {"中频段功率（0.15–0.5 Hz）", "-", "-", Group::eda, Kind::plain, "EDA_Entropy_Spectral_Middle",
     "", 4},
    {"平均皮肤温度", "℃", "-", Group::temp, Kind::plain, "TEMP_Mean", "", 2},
    {"温度波动范围", "℃", "-", Group::temp, Kind::range, "TEMP_Min", "TEMP_Max", 2},
    {"温度变化速率", "℃/S", "-", Group::temp, Kind::plain, "TEMP_Change", "", 8},
}};

std::optional<Group> groupOf(const QString& sensor) {
    if (sensor == QLatin1String("RESPI") || sensor == QLatin1String("RESP")) {
        return Group::respiration;
    }
    if (sensor == QLatin1String("ECG")) return Group::ecg;
    if (sensor == QLatin1String("EDA")) return Group::eda;
    if (sensor == QLatin1String("TEMP")) return Group::temp;
    return std::nullopt;
}

std::optional<double> valueOf(const QMap<QString, double>& analysis, const char* key) {
    const auto it = analysis.constFind(QLatin1String(key));
    if (it == analysis.constEnd()) return std::nullopt;
    return *it;
}

QString cellText(const RowSpec& row, const QMap<QString, double>& analysis) {
    const QString none = QStringLiteral("-");
    switch (row.kind) {
        case Kind::plain: {
            const auto v = valueOf(analysis, row.source);
            return v ? fixedText(*v, row.decimals) : none;
        }
        case Kind::pearson: {
            const auto v = valueOf(analysis, row.source);
            if (!v) return none;
            double percent = *v * 100;
            if (percent < 0) percent = 0;
            return fixedText(percent, row.decimals);
        }
        case Kind::cycle: {
            const auto in = valueOf(analysis, "RSP_Phase_Duration_Inspiration");
            const auto out = valueOf(analysis, "RSP_Phase_Duration_Expiration");
            // Both phases make a cycle; one alone is no cycle time.
            if (!in || !out) return none;
            const double sum = *in + *out;
            return sum == 0 ? none : fixedText(sum, row.decimals);
        }
        case Kind::range: {
            const auto low = valueOf(analysis, row.source);
            const auto high = valueOf(analysis, row.upper);
            if (!low || !high) return none;
            return fixedText(*low, row.decimals) + u'-' + fixedText(*high, row.decimals);
        }
    }
    return none;
}

QString segmentTitle(qint64 startMicros, const QList<models::MarkItemNodeData>& marks) {
    const qint64 second = startMicros / 1'000'000;
    for (const auto& mark : marks) {
        if (mark.text.contains(QStringLiteral("结束"))) continue;
        if (mark.timestamp / 1000 != second) continue;
        QString title = mark.text;
        const qsizetype at = title.indexOf(QStringLiteral("开始"));
        if (at >= 0) title.remove(at, 2);
        return title;
    }
    return QDateTime::fromMSecsSinceEpoch(startMicros / 1000)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

}  // namespace

QString fixedText(double value, int decimals) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(value, 'f', decimals);
}

PsyReportTable buildReportTable(const PsyReportResults& results,
                                const QList<models::MarkItemNodeData>& marks) {
    PsyReportTable table;
    if (results.isEmpty()) return table;
    const auto& first = results.bySensor().first().second;
    table.columns = {
        {QStringLiteral("Name"), QStringLiteral("参数"), 120, 80, true},
        {QStringLiteral("Unit"), QStringLiteral("单位"), 60, 40, true},
        {QStringLiteral("Normal_Range"), QStringLiteral("参考范围"), 60, 0, true},
    };
    for (qsizetype i = 0; i < first.size(); ++i) {
        table.columns.append({QStringLiteral("Value%1").arg(i),
                              i == 0 ? QStringLiteral("整体") : segmentTitle(first[i].start, marks),
                              80, 0, false});
    }
    for (const RowSpec& spec : kRows) {
        table.rows.append({{QStringLiteral("Name"), QString::fromUtf8(spec.name)},
                           {QStringLiteral("Unit"), QString::fromUtf8(spec.unit)},
                           {QStringLiteral("Normal_Range"), QString::fromUtf8(spec.reference)}});
    }
    for (const auto& [sensor, list] : results.bySensor()) {
        const auto group = groupOf(sensor);
        if (!group) continue;
        // Only as many values as the grid has columns.
        for (qsizetype i = 0; i < std::min(list.size(), first.size()); ++i) {
            const QString field = QStringLiteral("Value%1").arg(i);
            for (size_t r = 0; r < kRows.size(); ++r) {
                if (kRows[r].group != *group || table.rows[qsizetype(r)].contains(field)) continue;
                table.rows[qsizetype(r)].insert(field, cellText(kRows[r], list[i].analysis));
            }
        }
    }
    for (qsizetype i = 0; i < first.size(); ++i) {
        const QString field = QStringLiteral("Value%1").arg(i);
        for (auto& row : table.rows) {
            if (!row.contains(field)) row.insert(field, QStringLiteral("-"));
        }
    }
    return table;
}

}  // namespace client::psy_report
