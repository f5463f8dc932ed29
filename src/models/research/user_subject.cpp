#include "models/research/user_subject.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kUserSubjectFields = json::fields<UserSubject>(
    "UserSubject", json::required("id", &UserSubject::id),
    json::field("userId", &UserSubject::userId),
    json::field("researchId", &UserSubject::researchId),
    json::field("groupId", &UserSubject::groupId), json::required("name", &UserSubject::name),
    json::field("subjectNum", &UserSubject::subjectNum),
    json::field("subjectIndex", &UserSubject::subjectIndex),
    json::field("subjectNo", &UserSubject::subjectNo), json::field("gender", &UserSubject::gender),
    json::field("age", &UserSubject::age), json::field("status", &UserSubject::status),
    json::field("baseTime", &UserSubject::baseTime),
    json::field("createTime", &UserSubject::createTime),
    json::field("updateTime", &UserSubject::updateTime));

UserSubject UserSubject::fromJson(const framework::Json& j) { return kUserSubjectFields.decode(j); }

framework::Json UserSubject::toJson() const { return kUserSubjectFields.encode(*this); }

}  // namespace models
