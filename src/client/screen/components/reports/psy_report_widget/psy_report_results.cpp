#include "client/screen/components/reports/psy_report_widget/psy_report_results.h"

#include "client/bluetooth/biosignal_logging.h"
#include "client/screen/components/reports/psy_report_widget/psy_session_files.h"

namespace client::psy_report {

namespace {

const QString kRespiBan = QStringLiteral("RespiBAN");
const QString kCardioBan = QStringLiteral("CardioBAN");
const QString kPlux = QStringLiteral("biosignalsplux");

}  // namespace

bool isAnalysedDevice(const QString& deviceName) {
    return deviceName == kRespiBan || deviceName == kCardioBan || deviceName == kPlux;
}

DecodedResultFile decodeResultFile(const QString& deviceName, const framework::Json& file) {
    DecodedResultFile out;
    if (deviceName == kPlux) {
        if (!file.is_object()) return out;
        for (const auto& [key, list] : file.items()) {
            DecodedResultFile::Group group{QString::fromStdString(key), {}};
            try {
                if (!list.is_array()) throw framework::JsonTypeError(key, "a list expected");
                for (const auto& item : list) {
                    group.results.append(pyruntime::RspAnalysisResp::fromJson(item));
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
    }
}

}  // namespace client::psy_report
