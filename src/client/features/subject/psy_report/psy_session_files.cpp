#include "client/features/subject/psy_report/psy_session_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "client/data/bluetooth/biosignal_logging.h"
#include "client/data/bluetooth/safe_path_component.h"
#include "framework/core/errors.h"

namespace client::psy_report {

namespace {

constexpr qint64 kBreathingNodeType = 140;

std::optional<QString> startText(const framework::Json& value) {
    QString text;
    if (value.is_string()) {
        text = framework::json::utf8Text(value.get<std::string>());
    } else if (value.is_number_integer()) {
        text = QString::number(value.get<qint64>());
    } else {
        return std::nullopt;
    }
    static const QRegularExpression digits(QStringLiteral("^[0-9]{14}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text;
}

framework::Json readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(QStringLiteral("cannot read ") + QFileInfo(path).fileName());
    }
    return framework::json::parse(file.readAll());
}

}  // namespace

QString PsySessionEntry::rawFileName() const {
    return deviceName + u'_' + startAcquisitionTime + QStringLiteral(".txt");
}

QString PsySessionEntry::resultFileName() const {
    return deviceName + u'_' + startAcquisitionTime + QStringLiteral("_analysis.json");
}

PsySessionList decodeSessionList(const QByteArray& text) {
    PsySessionList out;
    if (text.trimmed().isEmpty()) {
        out.problem = PsySessionList::Problem::empty;
        return out;
    }
    const auto list = framework::json::tryParse(text);
    if (!list || !list->is_array()) {
        out.problem = PsySessionList::Problem::notAList;
        return out;
    }
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        const auto name = item.find("deviceName");
        const auto start = item.find("startAcquisitionTime");
        if (name == item.end() || !name->is_string() || start == item.end()) continue;
        const QString deviceName = framework::json::utf8Text(name->get<std::string>());
        const auto stamp = startText(*start);
        // The name becomes part of file names: only one that is a file name already.
        if (!stamp || safePathComponent(deviceName) != deviceName) {
            qCWarning(lcBiosignal) << "会话设备条目无效" << deviceName;
            continue;
        }
        PsySessionEntry entry;
        entry.deviceName = deviceName;
        entry.startAcquisitionTime = *stamp;
        const auto rate = item.find("samplingRate");
        if (rate != item.end() && rate->is_number()) entry.samplingRate = rate->get<qint64>();
        const auto sensors = item.find("sensors");
        if (sensors != item.end() && sensors->is_array()) {
            for (const auto& s : *sensors) {
                if (s.is_string()) entry.sensors << framework::json::utf8Text(s.get<std::string>());
            }
        }
        out.entries.append(entry);
    }
    return out;
}

void decodePyObj(framework::Json& value) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "Infinity") {
            value = std::numeric_limits<double>::infinity();
        } else if (text == "-Infinity") {
            value = -std::numeric_limits<double>::infinity();
        } else if (text == "NaN") {
            value = std::numeric_limits<double>::quiet_NaN();
        }
    } else if (value.is_array() || value.is_object()) {
        for (auto& child : value) decodePyObj(child);
    }
}

PluginReplyCheck checkPluginReply(const std::optional<QString>& reply) {
    if (!reply) return {false, QStringLiteral("解析为空")};
    const auto outer = framework::json::tryParse(reply->toUtf8());
    if (!outer || !outer->is_object() || outer->value("code", framework::Json()) != 0 ||
        !outer->contains("data") || !(*outer)["data"].is_string()) {
        return {false, QStringLiteral("解析失败")};
    }
    const QString data = framework::json::utf8Text((*outer)["data"].get<std::string>());
    auto inner = framework::json::tryParse(data.toUtf8());
    if (!inner) {
        qCInfo(lcBiosignal) << "分析结果需去掉反斜杠后解析";
        inner = framework::json::tryParse(QString(data).remove(u'\\').toUtf8());
    }
    if (!inner || !inner->is_object()) return {false, QStringLiteral("解析失败")};
    decodePyObj(*inner);
    if (inner->value("code", framework::Json()) == 1) return {true, {}};
    const auto err = inner->find("err");
    QString text;
    if (err != inner->end()) {
        text = err->is_string() ? framework::json::utf8Text(err->get<std::string>())
                                : QString::fromStdString(err->dump());
    }
    return {false, QStringLiteral("解析失败 ") + text};
}

framework::Json parseJsonFile(const QString& path) {
    framework::Json value = readFile(path);
    if (!value.is_array()) throw framework::JsonTypeError("<document>", "a list expected");
    return value;
}

framework::Json parseMapJsonFile(const QString& path) {
    framework::Json value = readFile(path);
    if (!value.is_object()) throw framework::JsonTypeError("<document>", "an object expected");
    return value;
}

QString realChartImagePath(const QString& sessionFolder, const QString& figurePath) {
    const QString name = QString(figurePath).replace(u'\\', u'/').section(u'/', -1);
    if (!safePathComponent(name) || safePathComponent(name) != name) return {};
    const QString candidate = QDir(sessionFolder).filePath(name);
    return QFileInfo(candidate).isFile() ? candidate : QString();
}

QList<models::MarkItemNodeData> decodeMarks(const QByteArray& text) {
    QList<models::MarkItemNodeData> out;
    const auto list = framework::json::tryParse(text);
    if (!list || !list->is_array()) return out;
    for (const auto& item : *list) {
        try {
            out.append(models::MarkItemNodeData::fromJson(item));
        } catch (const std::exception& e) {
            qCWarning(lcBiosignal) << "标记无法读取" << e.what();
        }
    }
    return out;
}

QList<QList<models::BreathStageData>> decodeBreathStages(const QByteArray& text) {
    QList<QList<models::BreathStageData>> out;
    const auto list = framework::json::tryParse(text);
    if (!list || !list->is_array()) return out;
    for (const auto& group : *list) {
        QList<models::BreathStageData> stages;
        try {
            if (!group.is_array()) throw std::runtime_error("a list of stages expected");
            for (const auto& stage : group) stages.append(models::BreathStageData::fromJson(stage));
        } catch (const std::exception& e) {
            // The lists read so far stay.
            qCWarning(lcBiosignal) << "呼吸节奏无法读取" << e.what();
            return out;
        }
        out.append(stages);
    }
    return out;
}

AnalysisInputs analysisInputs(const QList<models::MarkItemNodeData>& marks,
                              const QList<QList<models::BreathStageData>>& stages) {
    AnalysisInputs out;
    for (const auto& mark : marks) out.splitList << mark.timestamp;
    if (marks.isEmpty() || stages.isEmpty()) return out;
    for (const auto& mark : marks) {
        if (mark.nodeType == kBreathingNodeType) out.contactRatioSplitList << mark.timestamp;
    }
    for (const auto& group : stages) {
        framework::Json list = framework::Json::array();
        for (const auto& stage : group) list.push_back(stage.toJson());
        out.breathConfList << QString::fromStdString(list.dump());
    }
    return out;
}

}  // namespace client::psy_report
