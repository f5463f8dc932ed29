#include "client/features/subject/psy_report/psy_report_results.h"

#include <limits>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/features/subject/psy_report/psy_session_files.h"

namespace client::psy_report {

namespace {

const QString kRespiBan = QStringLiteral("RespiBAN");
const QString kCardioBan = QStringLiteral("CardioBAN");
const QString kPlux = QStringLiteral("biosignalsplux");

struct ChartKind {
    const char* signal;
    const char* averageKey;
    const char* title;
};

std::optional<ChartKind> chartKind(const QString& deviceName, const QString& key) {
    static constexpr ChartKind kRate{"RSP_Rate", "RSP_Rate_Mean", "呼吸频率"};
    static constexpr ChartKind kHeart{"ECG_Rate", "ECG_Rate_Mean", "心率"};
    if (deviceName == kRespiBan) return kRate;
    if (deviceName == kCardioBan) return kHeart;
    if (deviceName != kPlux) return std::nullopt;
    if (key == QLatin1String("ECG")) return kHeart;
    if (key == QLatin1String("EDA"))
        return ChartKind{"EDA_Tonic", "EDA_SCL_MEAN", "皮肤导电水平均值"};
    if (key == QLatin1String("RESP")) return kRate;
    if (key == QLatin1String("TEMP")) return ChartKind{"TEMP", "TEMP_Mean", "皮温变化"};
    return std::nullopt;
}

}  // namespace

std::optional<BiosignalChartData> chartOf(const QString& deviceName, const QString& key,
                                          const pyruntime::RspAnalysisResp& result) {
    const auto kind = chartKind(deviceName, key);
    if (!kind || result.signal.isEmpty()) return std::nullopt;
    const QString signal = QString::fromUtf8(kind->signal);
    auto points = decodeChartObj(result, signal);
    if (!points) {
        qCWarning(lcBiosignal) << "采样率" << result.samplingRate << "无法绘制" << signal;
        return std::nullopt;
    }
    BiosignalChartData chart;
    chart.series = {std::move(*points)};
    chart.legends = {{signal, QColor(Qt::green)}};
    chart.average = result.analysis.value(QString::fromUtf8(kind->averageKey),
                                          std::numeric_limits<double>::quiet_NaN());
    chart.title = QString::fromUtf8(kind->title);
    chart.samplingRate = result.samplingRate;
    return chart;
}

bool isAnalysedDevice(const QString& deviceName) {
    return deviceName == kRespiBan || deviceName == kCardioBan || deviceName == kPlux;
}

DecodedResultFile decodeResultFile(const QString& deviceName, const framework::Json& file) {
    DecodedResultFile out;
    if (deviceName == kPlux) {
        if (!file.is_object()) return out;
        for (const auto& [key, list] : file.items()) {
            DecodedResultFile::Group group{framework::json::utf8Text(key), {}};
            try {
                if (!list.is_array()) throw framework::JsonTypeError(key, "a list expected");
                for (const auto& item : list) {
                    group.results.append(pyruntime::RspAnalysisResp::fromJson(item));
                    if (auto chart = chartOf(deviceName, group.key, group.results.last())) {
                        group.charts.append(std::move(*chart));
                    }
                }
            } catch (const std::exception& e) {
                qCWarning(lcBiosignal) << "发生错误 " << e.what();
            }
            out.groups.append(group);
        }
        return out;
    }
    if (!file.is_array()) return out;
    DecodedResultFile::Group group;
    for (const auto& item : file) {
        try {
            group.results.append(pyruntime::RspAnalysisResp::fromJson(item));
            if (auto chart = chartOf(deviceName, group.key, group.results.last())) {
                group.charts.append(std::move(*chart));
            }
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "发生错误 " << e.what();
        }
    }
    out.groups.append(group);
    return out;
}

void PsyReportResults::clear() {
    _bySensor.clear();
    _figurePaths.clear();
    _charts.clear();
}

void PsyReportResults::append(const pyruntime::RspAnalysisResp& result) {
    for (auto& [sensor, list] : _bySensor) {
        if (sensor == result.sensor) {
            list.append(result);
            return;
        }
    }
    _bySensor.append({result.sensor, {result}});
}

void PsyReportResults::merge(const QString& deviceName, const DecodedResultFile& file,
                             const QString& sessionFolder) {
    if (deviceName == kCardioBan && !file.groups.isEmpty() && !file.groups[0].results.isEmpty()) {
        _bySensor.removeIf([](const Entry& e) { return e.first == QLatin1String("ECG"); });
    }
    for (const auto& group : file.groups) {
        for (const auto& result : group.results) {
            if (result.figure && !result.path.isEmpty()) {
                const QString figure = realChartImagePath(sessionFolder, result.path);
                if (!figure.isEmpty()) _figurePaths.append(figure);
            }
            append(result);
        }
        _charts.append(group.charts);
    }
}

}  // namespace client::psy_report
