#include "pyruntime/rsp_analysis_resp.h"

namespace pyruntime {

namespace {

namespace json = framework::json;

QMap<QString, QList<double>> seriesMap(const framework::Json& j, const char* key) {
    QMap<QString, QList<double>> out;
    for (const auto& [name, values] : json::requireObject(j, key).items()) {
        if (!values.is_array()) throw framework::JsonTypeError(key, "a list of numbers expected");
        QList<double> series;
        series.reserve(static_cast<qsizetype>(values.size()));
        for (const framework::Json& v : values) series.append(json::toDouble(v, key));
        out.insert(json::utf8Text(name), series);
    }
    return out;
}

framework::Json seriesJson(const QMap<QString, QList<double>>& map) {
    framework::Json out = framework::Json::object();
    for (auto it = map.begin(); it != map.end(); ++it) {
        framework::Json values = framework::Json::array();
        for (double v : it.value()) values.push_back(v);
        out[it.key().toStdString()] = values;
    }
    return out;
}

}  // namespace

RspAnalysisResp RspAnalysisResp::fromJson(const framework::Json& j) {
    json::expectObject(j, "RspAnalysisResp");
    RspAnalysisResp r;
    for (const auto& [name, value] : json::requireObject(j, "analysis").items()) {
        r.analysis.insert(json::utf8Text(name), json::toDouble(value, "analysis"));
    }
    r.signal = seriesMap(j, "signal");
    r.info = seriesMap(j, "info");
    r.figure = json::requireBool(j, "figure");
    r.path = json::requireString(j, "path");
    r.start = json::requireInt(j, "start");
    r.end = json::requireInt(j, "end");
    r.samplingRate = json::requireInt(j, "samplingRate");
    r.sensor = json::requireString(j, "sensor");
    return r;
}

framework::Json RspAnalysisResp::toJson() const {
    framework::Json analysisJson = framework::Json::object();
    for (auto it = analysis.begin(); it != analysis.end(); ++it) {
        analysisJson[it.key().toStdString()] = it.value();
    }
    return framework::Json{{"analysis", analysisJson},
                           {"signal", seriesJson(signal)},
                           {"info", seriesJson(info)},
                           {"figure", figure},
                           {"path", path},
                           {"start", start},
                           {"end", end},
                           {"samplingRate", samplingRate},
                           {"sensor", sensor}};
}

}  // namespace pyruntime
