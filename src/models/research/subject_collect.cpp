#include "models/research/subject_collect.h"

#include <QDateTime>

#include "framework/core/clock.h"
#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

constexpr auto kSubjectCollectFields = json::fields<SubjectCollect>(
    "SubjectCollect", json::required("id", &SubjectCollect::id),
    json::required("subjectId", &SubjectCollect::subjectId),
    json::required("researchId", &SubjectCollect::researchId),
    json::required("name", &SubjectCollect::name), json::required("url", &SubjectCollect::url),
    json::field("path", &SubjectCollect::path), json::field("jobId", &SubjectCollect::jobId),
    json::field("content", &SubjectCollect::content),
    json::field("remark", &SubjectCollect::remark), json::required("stat", &SubjectCollect::stat),
    json::required("size", &SubjectCollect::size), json::required("type", &SubjectCollect::type),
    json::required("createTime", &SubjectCollect::createTime),
    json::required("updateTime", &SubjectCollect::updateTime));

SubjectCollect SubjectCollect::fromJson(const framework::Json& j) {
    return kSubjectCollectFields.decode(j);
}

framework::Json SubjectCollect::toJson() const { return kSubjectCollectFields.encode(*this); }

SubjectCollect SubjectCollect::ins(qint64 subjectId, qint64 researchId, const QString& name) {
    SubjectCollect c;
    c.id = 0;
    c.subjectId = subjectId;
    c.researchId = researchId;
    c.name = name;
    c.type = kRecording;
    c.createTime = framework::Clock::nowMs();
    c.updateTime = framework::Clock::nowMs();
    return c;
}

QString SubjectCollect::createTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(createTime));
}

}  // namespace models
