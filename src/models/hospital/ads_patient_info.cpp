#include "models/hospital/ads_patient_info.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace {

namespace json = framework::json;

constexpr auto kAdsPatientInfoFields = json::fields<AdsPatientInfo>(
    "AdsPatientInfo", json::required("id", &AdsPatientInfo::id),
    json::required("empi", &AdsPatientInfo::empi), json::field("gender", &AdsPatientInfo::gender),
    json::field("age", &AdsPatientInfo::age), json::field("dept", &AdsPatientInfo::dept),
    json::field("score", &AdsPatientInfo::score), json::field("stars", &AdsPatientInfo::stars),
    json::field("visitCount", &AdsPatientInfo::visitCount),
    json::field("diagnosis", &AdsPatientInfo::diagnosis),
    json::field("diagnosisCode", &AdsPatientInfo::diagnosisCode),
    json::field("diagnosisDetail", &AdsPatientInfo::diagnosisDetail),
    json::field("recordCount", &AdsPatientInfo::recordCount),
    json::field("admissionCount", &AdsPatientInfo::admissionCount),
    json::field("dischargeCount", &AdsPatientInfo::dischargeCount),
    json::field("recordScore", &AdsPatientInfo::recordScore),
    json::field("admissionScore", &AdsPatientInfo::admissionScore),
    json::field("dischargeScore", &AdsPatientInfo::dischargeScore),
    json::field("inquiryCount", &AdsPatientInfo::inquiryCount),
    json::field("automaticScore", &AdsPatientInfo::automaticScore),
    json::field("manualScore", &AdsPatientInfo::manualScore),
    json::field("earliestTime", &AdsPatientInfo::earliestTime),
    json::field("recentTime", &AdsPatientInfo::recentTime),
    json::field("createTime", &AdsPatientInfo::createTime),
    json::field("updateTime", &AdsPatientInfo::updateTime));

}  // namespace

AdsPatientInfo AdsPatientInfo::fromJson(const framework::Json& j) {
    return kAdsPatientInfoFields.decode(j);
}
framework::Json AdsPatientInfo::toJson() const { return kAdsPatientInfoFields.encode(*this); }

QString AdsPatientInfo::earliestTimeStr() const {
    if (!recentTime) return QStringLiteral("/");
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(*recentTime));
}

}  // namespace models
