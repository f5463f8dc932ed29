#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "framework/core/json/json.h"
#include "models/nodes/breath_stage_data.h"
#include "models/nodes/mark_item_node_data.h"

namespace client::psy_report {

// One device recording as a session folder's "session.json" lists it.
struct PsySessionEntry {
    QString deviceName;
    QString startAcquisitionTime;  // 14 digits
    qint64 samplingRate = 0;
    QStringList sensors;

    // deviceName + "_" + startAcquisitionTime + ".txt" and + "_analysis.json".
    QString rawFileName() const;
    QString resultFileName() const;
};

// What a "session.json" holds.
struct PsySessionList {
    enum class Problem { none, empty, notAList };
    Problem problem = Problem::none;
    // The usable entries; an entry whose device name is no file name or whose start is not 14
    // digits (text or number) is left out, as is one that is no object.
    QList<PsySessionEntry> entries;
};
PsySessionList decodeSessionList(const QByteArray& text);

// The reviver of analysis replies and result files: the texts "Infinity", "-Infinity" and
// "NaN" anywhere in `value` become those doubles; everything else stays.
void decodePyObj(framework::Json& value);

// The analysis plug-in's reply: {"code": 0, "data": <JSON text>} whose data object has "code"
// 1 on success, or "err". The data is decoded as it came, and only when that fails once more
// with every "\" removed.
struct PluginReplyCheck {
    bool succeeded = false;
    QString problem;  // "解析为空", "解析失败" or "解析失败 " + err
};
PluginReplyCheck checkPluginReply(const std::optional<QString>& reply);

// A result file: a JSON list (one device), or a JSON object of lists by sensor
// (biosignalsplux), decoded without the reviver (a result holding "NaN" as text is dropped when
// it is read). Throw framework::JsonDecodeError for another shape
// or text, framework::IoError when the file cannot be read. Any thread.
framework::Json parseJsonFile(const QString& path);
framework::Json parseMapJsonFile(const QString& path);

// Where a result's figure is: only its file name counts, looked for in the session folder (a
// folder that was moved, or a path that points elsewhere, is not followed). Empty when the name
// is empty or no such file is there.
QString realChartImagePath(const QString& sessionFolder, const QString& figurePath);

// "marks.json" and "breath_stage.json" of a folder; entries that do not decode are skipped.
QList<models::MarkItemNodeData> decodeMarks(const QByteArray& text);
QList<QList<models::BreathStageData>> decodeBreathStages(const QByteArray& text);

// The analysis inputs the report's marks and breathing stages give.
struct AnalysisInputs {
    QList<qint64> splitList;              // every mark's timestamp
    QList<qint64> contactRatioSplitList;  // marks of node type 140
    QStringList breathConfList;           // each stage list as JSON text
};
// The contact-ratio and configuration lists only when both marks and stages are present.
AnalysisInputs analysisInputs(const QList<models::MarkItemNodeData>& marks,
                              const QList<QList<models::BreathStageData>>& stages);

}  // namespace client::psy_report
