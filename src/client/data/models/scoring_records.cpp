#include "client/data/models/scoring_records.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kDwdScoringManualFields =
    json::fields<DwdScoringManual>("DwdScoringManual", json::required("id", &DwdScoringManual::id),
                                   json::required("empi", &DwdScoringManual::empi),
                                   json::required("userId", &DwdScoringManual::userId),
                                   json::required("jsonId", &DwdScoringManual::jsonId),
                                   json::required("flowType", &DwdScoringManual::flowType),
                                   json::required("tableId", &DwdScoringManual::tableId),
                                   json::required("tableType", &DwdScoringManual::tableType),
                                   json::required("tableProp", &DwdScoringManual::tableProp),
                                   json::required("dimIndex", &DwdScoringManual::dimIndex),
                                   json::required("itemIndex", &DwdScoringManual::itemIndex),
                                   json::field("input", &DwdScoringManual::input),
                                   json::field("output", &DwdScoringManual::output),
                                   json::required("score", &DwdScoringManual::score),
                                   json::required("status", &DwdScoringManual::status),
                                   json::required("createTime", &DwdScoringManual::createTime),
                                   json::required("updateTime", &DwdScoringManual::updateTime),
                                   json::required("inputs", &DwdScoringManual::inputs));

constexpr auto kDwdScoringManualSimpleFields = json::fields<DwdScoringManualSimple>(
    "DwdScoringManualSimple", json::required("id", &DwdScoringManualSimple::id),
    json::required("tableProp", &DwdScoringManualSimple::tableProp),
    json::required("dimIndex", &DwdScoringManualSimple::dimIndex),
    json::required("itemIndex", &DwdScoringManualSimple::itemIndex));

constexpr auto kDwdScoringAutomaticFields = json::fields<DwdScoringAutomatic>(
    "DwdScoringAutomatic", json::required("id", &DwdScoringAutomatic::id),
    json::required("empi", &DwdScoringAutomatic::empi),
    json::required("userId", &DwdScoringAutomatic::userId),
    json::required("jsonId", &DwdScoringAutomatic::jsonId),
    json::required("flowType", &DwdScoringAutomatic::flowType),
    json::required("tableId", &DwdScoringAutomatic::tableId),
    json::required("tableType", &DwdScoringAutomatic::tableType),
    json::required("tableProp", &DwdScoringAutomatic::tableProp),
    json::field("input", &DwdScoringAutomatic::input),
    json::field("output", &DwdScoringAutomatic::output),
    json::required("score", &DwdScoringAutomatic::score),
    json::required("status", &DwdScoringAutomatic::status),
    json::required("createTime", &DwdScoringAutomatic::createTime),
    json::required("updateTime", &DwdScoringAutomatic::updateTime));

QString scoringKey(const QString& prop, qint64 dimIndex, qint64 itemIndex) {
    return prop + u'-' + QString::number(dimIndex) + u'-' + QString::number(itemIndex);
}

}  // namespace

QString DwdScoringManual::key() const { return scoringKey(tableProp, dimIndex, itemIndex); }
QString DwdScoringManual::createTimeStr() const { return framework::formatTime(createTime); }
DwdScoringManual DwdScoringManual::fromJson(const framework::Json& j) {
    return kDwdScoringManualFields.decode(j);
}
framework::Json DwdScoringManual::toJson() const { return kDwdScoringManualFields.encode(*this); }

QString DwdScoringManualSimple::key() const { return scoringKey(tableProp, dimIndex, itemIndex); }
DwdScoringManualSimple DwdScoringManualSimple::fromJson(const framework::Json& j) {
    return kDwdScoringManualSimpleFields.decode(j);
}
framework::Json DwdScoringManualSimple::toJson() const {
    return kDwdScoringManualSimpleFields.encode(*this);
}

DwdScoringAutomatic DwdScoringAutomatic::fromJson(const framework::Json& j) {
    return kDwdScoringAutomaticFields.decode(j);
}
framework::Json DwdScoringAutomatic::toJson() const {
    return kDwdScoringAutomaticFields.encode(*this);
}

const QList<models::ScoreDimItemsInfo>* ScoringConfig::find(const QString& prop) const {
    for (const Entry& e : _entries) {
        if (e.first == prop) return &e.second;
    }
    return nullptr;
}

QList<models::ScoreDimItemsInfo>* ScoringConfig::find(const QString& prop) {
    for (Entry& e : _entries) {
        if (e.first == prop) return &e.second;
    }
    return nullptr;
}

void ScoringConfig::insert(const QString& prop, QList<models::ScoreDimItemsInfo> dims) {
    if (auto* existing = find(prop)) {
        *existing = std::move(dims);
    } else {
        _entries.append({prop, std::move(dims)});
    }
}

ScoringConfig ScoringConfig::fromJson(const framework::Json& j) {
    json::expectObject(j, "ScoringConfig");
    ScoringConfig config;
    for (const auto& [prop, dims] : j.items()) {
        config.insert(json::utf8Text(prop), json::toList<models::ScoreDimItemsInfo>(
                                                dims, prop, [](const framework::Json& d) {
                                                    json::expectObject(d, "ScoreDimItemsInfo");
                                                    return models::ScoreDimItemsInfo::fromJson(d);
                                                }));
    }
    return config;
}

framework::Json ScoringConfig::toJson() const {
    framework::Json out = framework::Json::object();
    for (const auto& [prop, dims] : _entries) {
        framework::Json list = framework::Json::array();
        for (const auto& d : dims) list.push_back(d.toJson());
        out[prop.toStdString()] = std::move(list);
    }
    return out;
}

}  // namespace client
