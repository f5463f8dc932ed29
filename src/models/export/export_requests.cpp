#include "models/export/export_requests.h"

namespace models {

using framework::Json;

namespace {

Json idList(const QList<qint64>& ids) {
    Json j = Json::array();
    for (qint64 id : ids) j.push_back(id);
    return j;
}

}  // namespace

Json MetadataRequest::toJson() const { return Json{{"ids", idList(ids)}}; }

Json UserDataRequest::toJson() const {
    Json j = Json::object();
    j["userId"] = userId;
    j["twinId"] = twinId;
    j["product"] = product;
    j["jsonIds"] = idList(jsonIds);
    j["startTime"] = startTime;
    j["endTime"] = endTime;
    return j;
}

Json GroupDataRequest::toJson() const {
    Json j = Json::object();
    j["userIds"] = idList(userIds);
    j["twinIds"] = idList(twinIds);
    j["product"] = product;
    j["jsonIds"] = idList(jsonIds);
    j["startTime"] = startTime;
    j["endTime"] = endTime;
    return j;
}

Json DevicesHealthExportRequest::toJson() const {
    Json j = Json::object();
    j["userIds"] = idList(userIds);
    j["startTime"] = startTime;
    j["endTime"] = endTime;
    j["dataTypes"] = idList(dataTypes);
    return j;
}

Json PatientIndexNoPair::toJson() const {
    Json j = Json::object();
    j["patIndex"] = patIndex;
    j["patIdNo"] = patIdNo;
    return j;
}

Json OraPatientsExportRequest::toJson() const {
    Json j = Json::object();
    j["pair"] = Json::array();
    for (const PatientIndexNoPair& p : pair) j["pair"].push_back(p.toJson());
    j["startTime"] = startTime;
    j["endTime"] = endTime;
    j["dataTypes"] = idList(dataTypes);
    j["format"] = nullptr;
    return j;
}

}  // namespace models
