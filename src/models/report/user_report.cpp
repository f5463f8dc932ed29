#include "models/report/user_report.h"

#include <QDateTime>

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserReportFields = json::fields<UserReport>(
    "UserReport", json::required("id", &UserReport::id), json::required("text", &UserReport::text),
    json::required("createTime", &UserReport::createTime), json::field("type", &UserReport::type),
    json::required("jsonId", &UserReport::jsonId),
    json::required("flowType", &UserReport::flowType), json::field("img", &UserReport::img),
    json::required("userId", &UserReport::userId), json::field("twinId", &UserReport::twinId),
    json::field("startTime", &UserReport::startTime), json::field("endTime", &UserReport::endTime),
    json::field("contents", &UserReport::contents), json::field("extend", &UserReport::extend),
    json::field("kvs", &UserReport::kvs), json::field("status", &UserReport::status),
    json::field("archiveId", &UserReport::archiveId),
    json::field("archiveName", &UserReport::archiveName),
    json::field("twinName", &UserReport::twinName), json::field("userName", &UserReport::userName));

constexpr auto kReportExtendFields = json::fields<ReportExtend>(
    "ReportExtend", json::field("name", &ReportExtend::name),
    json::field("gender", &ReportExtend::gender), json::field("age", &ReportExtend::age),
    json::field("nation", &ReportExtend::nation));

constexpr auto kHtpReportFields =
    json::fields<HtpReport>("HtpReport", json::required("data", &HtpReport::data),
                            json::field("insight", &HtpReport::insight),
                            json::field("insightHistory", &HtpReport::insightHistory),
                            json::field("feature", &HtpReport::feature),
                            json::field("featureHistory", &HtpReport::featureHistory),
                            json::field("report", &HtpReport::report),
                            json::field("reportHistory", &HtpReport::reportHistory),
                            json::field("original", &HtpReport::original));

constexpr auto kPsyReportDataFields = json::fields<PsyReportData>(
    "PsyReportData", json::field("researchId", &PsyReportData::researchId),
    json::field("subjectId", &PsyReportData::subjectId),
    json::field("groupId", &PsyReportData::groupId),
    json::required("localPath", &PsyReportData::localPath),
    json::required("cloudPath", &PsyReportData::cloudPath));

}  // namespace

UserReport::UserReport() {
    jsonId = -1;
    flowType = -1;
}

UserReport UserReport::fromJson(const framework::Json& j) {
    UserReport r = kUserReportFields.decode(j);
    r.UserData::img = r.img.value_or(QString());
    return r;
}

framework::Json UserReport::toJson() const { return kUserReportFields.encode(*this); }

QString UserReport::createTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(createTime));
}

ReportExtend ReportExtend::fromJson(const framework::Json& j) {
    return kReportExtendFields.decode(j);
}

framework::Json ReportExtend::toJson() const { return kReportExtendFields.encode(*this); }

HtpReport HtpReport::fromJson(const framework::Json& j) { return kHtpReportFields.decode(j); }

framework::Json HtpReport::toJson() const { return kHtpReportFields.encode(*this); }

PsyReportData PsyReportData::fromJson(const framework::Json& j) {
    return kPsyReportDataFields.decode(j);
}

framework::Json PsyReportData::toJson() const { return kPsyReportDataFields.encode(*this); }

framework::Json PsyReportContent::toJson() const {
    framework::Json j = framework::Json::object();
    j["userId"] = userId;
    j["reportData"] = reportData.toJson();
    return j;
}

}  // namespace models
