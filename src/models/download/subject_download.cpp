#include "models/download/subject_download.h"

#include "framework/core/json/json_fields_dom.h"

namespace models {

namespace json = framework::json;
using V = SubjectDownloadVO;

constexpr auto kSubjectDownloadFields = json::fields<V>(
    "SubjectDownloadVO", json::required("quizList", &V::quizList),
    json::required("summaryList", &V::summaryList), json::field("heartList", &V::heartList),
    json::field("bloodOxygenList", &V::bloodOxygenList), json::field("hrvList", &V::hrvList),
    json::field("sleepList", &V::sleepList), json::field("stepList", &V::stepList),
    json::field("temperatureList", &V::temperatureList),
    json::field("bloodPressureList", &V::bloodPressureList));

framework::Json SubjectDownloadRequest::toJson() const {
    framework::Json body = framework::Json::object();
    body["subjectId"] = subjectId;
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["simple"] = nullptr;
    return body;
}

SubjectDownloadVO SubjectDownloadVO::fromJson(const framework::Json& j) {
    return kSubjectDownloadFields.decode(j);
}

SubjectDownloadVO SubjectDownloadVO::fromDom(const json::DomValue& v) {
    return kSubjectDownloadFields.decodeDom(v);
}

framework::Json SubjectDownloadVO::toJson() const { return kSubjectDownloadFields.encode(*this); }

}  // namespace models
