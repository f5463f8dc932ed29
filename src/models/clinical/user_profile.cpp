#include "models/clinical/user_profile.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserProfileFields = json::fields<UserProfile>(
    "UserProfile", json::required("id", &UserProfile::id),
    json::required("doctorId", &UserProfile::doctorId), json::field("userId", &UserProfile::userId),
    json::field("groupId", &UserProfile::groupId),
    json::field("projectId", &UserProfile::projectId),
    json::field("guardianId", &UserProfile::guardianId),
    json::field("clinicalNum", &UserProfile::clinicalNum),
    json::field("clinicalIndex", &UserProfile::clinicalIndex),
    json::field("visitNo", &UserProfile::visitNo), json::required("name", &UserProfile::name),
    json::field("remark", &UserProfile::remark), json::field("content", &UserProfile::content),
    json::field("code", &UserProfile::code), json::field("phone", &UserProfile::phone),
    json::field("bindStatus", &UserProfile::bindStatus), json::required("type", &UserProfile::type),
    json::required("status", &UserProfile::status), json::field("stars", &UserProfile::stars),
    json::required("gender", &UserProfile::gender), json::required("age", &UserProfile::age),
    json::required("createTime", &UserProfile::createTime),
    json::required("updateTime", &UserProfile::updateTime),
    json::field("nickName", &UserProfile::nickName),
    json::field("avatarUrl", &UserProfile::avatarUrl),
    json::field("phoneNumber", &UserProfile::phoneNumber),
    json::field("doctorName", &UserProfile::doctorName));

}  // namespace

UserProfile UserProfile::fromJson(const framework::Json& j) { return kUserProfileFields.decode(j); }

framework::Json UserProfile::toJson() const { return kUserProfileFields.encode(*this); }

}  // namespace models
