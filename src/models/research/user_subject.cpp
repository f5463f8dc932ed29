#include "models/research/user_subject.h"

namespace models {

UserSubject UserSubject::fromJson(const framework::Json& j) {
    namespace json = framework::json;
    json::expectObject(j, "UserSubject");
    UserSubject s;
    s.id = json::requireInt(j, "id");
    s.userId = json::intOr(j, "userId", -1);
    s.researchId = json::intOr(j, "researchId", -1);
    s.groupId = json::intOr(j, "groupId", -1);
    s.name = json::requireString(j, "name");
    s.subjectNum = json::optString(j, "subjectNum");
    s.subjectIndex = json::optString(j, "subjectIndex");
    s.subjectNo = json::optString(j, "subjectNo");
    s.gender = json::optInt(j, "gender");
    s.age = json::optInt(j, "age");
    s.status = json::optInt(j, "status");
    s.baseTime = json::optInt(j, "baseTime");
    s.createTime = json::optInt(j, "createTime");
    s.updateTime = json::optInt(j, "updateTime");
    return s;
}

framework::Json UserSubject::toJson() const {
    using framework::json::orNull;
    return {{"id", id},
            {"userId", userId},
            {"researchId", researchId},
            {"groupId", groupId},
            {"name", name},
            {"subjectNum", orNull(subjectNum)},
            {"subjectIndex", orNull(subjectIndex)},
            {"subjectNo", orNull(subjectNo)},
            {"gender", orNull(gender)},
            {"age", orNull(age)},
            {"status", orNull(status)},
            {"baseTime", orNull(baseTime)},
            {"createTime", orNull(createTime)},
            {"updateTime", orNull(updateTime)}};
}

}  // namespace models
