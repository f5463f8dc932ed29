#include "models/export/export_result.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kExportResultFields =
    json::fields<ExportResult>("ExportResult", json::field("success", &ExportResult::success),
                               json::field("filePath", &ExportResult::filePath),
                               json::field("fileSize", &ExportResult::fileSize),
                               json::field("recordCount", &ExportResult::recordCount),
                               json::field("errorMessage", &ExportResult::errorMessage),
                               json::field("durationMs", &ExportResult::durationMs));

}  // namespace

framework::Json MultiSourceData::toJson() const {
    framework::Json j = framework::Json::object();
    j["twinId"] = twinId;
    j["userId"] = userId;
    j["nickname"] = nickname;
    j["code"] = code;
    j["quizList"] = framework::Json::array();
    for (const UserQuiz& q : quizList) j["quizList"].push_back(q.toJson());
    j["summaryList"] = framework::Json::array();
    for (const UserSummary& s : summaryList) j["summaryList"].push_back(s.toJson());
    j["healthDataList"] = healthDataList.value_or(nullptr);
    j["patientDataList"] = patientDataList.value_or(nullptr);
    return j;
}

framework::Json ExportResult::toJson() const { return kExportResultFields.encode(*this); }

}  // namespace models
