#include "client/data/models/inquiry_records.h"

#include "framework/core/json/json_fields.h"

namespace client {

namespace {

namespace json = framework::json;

constexpr auto kDwdRecordInquiryFields = json::fields<DwdRecordInquiry>(
    "DwdRecordInquiry", json::required("id", &DwdRecordInquiry::id),
    json::required("empi", &DwdRecordInquiry::empi),
    json::required("userId", &DwdRecordInquiry::userId),
    json::required("jsonId", &DwdRecordInquiry::jsonId),
    json::required("flowType", &DwdRecordInquiry::flowType),
    json::required("tableId", &DwdRecordInquiry::tableId),
    json::required("tableType", &DwdRecordInquiry::tableType),
    json::required("tableProp", &DwdRecordInquiry::tableProp),
    json::field("code", &DwdRecordInquiry::code), json::field("input", &DwdRecordInquiry::input),
    json::field("output", &DwdRecordInquiry::output),
    json::field("contents", &DwdRecordInquiry::contents),
    json::required("score", &DwdRecordInquiry::score),
    json::required("status", &DwdRecordInquiry::status),
    json::required("createTime", &DwdRecordInquiry::createTime),
    json::required("updateTime", &DwdRecordInquiry::updateTime));

constexpr auto kQueryAdmissionRecordFields = json::fields<QueryAdmissionRecord>(
    "QueryAdmissionRecord", json::required("info", &QueryAdmissionRecord::info),
    json::required("admission", &QueryAdmissionRecord::admission));

}  // namespace

DwdRecordInquiry DwdRecordInquiry::fromJson(const framework::Json& j) {
    return kDwdRecordInquiryFields.decode(j);
}
framework::Json DwdRecordInquiry::toJson() const { return kDwdRecordInquiryFields.encode(*this); }

QueryAdmissionRecord QueryAdmissionRecord::fromJson(const framework::Json& j) {
    return kQueryAdmissionRecordFields.decode(j);
}
framework::Json QueryAdmissionRecord::toJson() const {
    return kQueryAdmissionRecordFields.encode(*this);
}

}  // namespace client
