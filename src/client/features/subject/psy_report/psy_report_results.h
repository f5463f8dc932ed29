#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "client/data/models/biosignal_chart_data.h"
#include "framework/core/json/json.h"
#include "pyruntime/rsp_analysis_resp.h"

namespace client::psy_report {

// The three device models the report analyses; other names are skipped.
bool isAnalysedDevice(const QString& deviceName);

// One device's result file, decoded (on a worker): the results under each key of the file,
// in file order, and the raw signal charts they give. A list file has one group with an empty
// key. A result that does not decode is logged and skipped; for the biosignalsplux map one such
// result ends its key's list.
struct DecodedResultFile {
    struct Group {
        QString key;
        QList<pyruntime::RspAnalysisResp> results;
        QList<BiosignalChartData> charts;
    };
    QList<Group> groups;
};
DecodedResultFile decodeResultFile(const QString& deviceName, const framework::Json& file);

// The chart a result of `deviceName` under the file key `key` gives: one green line of the
// device's signal (RespiBAN: "RSP_Rate"; CardioBAN and the biosignalsplux key "ECG": "ECG_Rate";
// "EDA": "EDA_Tonic"; "RESP": "RSP_Rate"; "TEMP": "TEMP") with its average and title. None for
// another key, a result without signals, or a rate that gives no step (logged).
std::optional<BiosignalChartData> chartOf(const QString& deviceName, const QString& key,
                                          const pyruntime::RspAnalysisResp& result);

// The analysis results of a report: lists by sensor name in first-appearance order, and the
// figure images found for them.
class PsyReportResults {
public:
    using Entry = std::pair<QString, QList<pyruntime::RspAnalysisResp>>;

    bool isEmpty() const { return _bySensor.isEmpty(); }
    const QList<Entry>& bySensor() const { return _bySensor; }
    const QStringList& figurePaths() const { return _figurePaths; }
    const QList<BiosignalChartData>& charts() const { return _charts; }
    void clear();

    // Merges a device's decoded file: a CardioBAN list that is not empty first replaces the
    // "ECG" results; every result goes under its own sensor name; a result with a figure adds
    // the figure when it is found in `sessionFolder`; the file's charts follow the earlier ones.
    void merge(const QString& deviceName, const DecodedResultFile& file,
               const QString& sessionFolder);

private:
    void append(const pyruntime::RspAnalysisResp& result);

    QList<Entry> _bySensor;
    QStringList _figurePaths;
    QList<BiosignalChartData> _charts;
};

}  // namespace client::psy_report
