#include "models/agent/report/user_clinical_info.h"

#include "framework/core/json/json_fields.h"

namespace models {

namespace json = framework::json;

constexpr auto kUserClinicalInfoFields = json::fields<UserClinicalInfo>(
    "UserClinicalInfo", json::required("clinicalId", &UserClinicalInfo::clinicalId),
    json::required("name", &UserClinicalInfo::name),
    json::required("clinicalNum", &UserClinicalInfo::clinicalNum),
    json::required("gender", &UserClinicalInfo::gender),
    json::required("age", &UserClinicalInfo::age));

UserClinicalInfo UserClinicalInfo::fromJson(const framework::Json& j) {
    return kUserClinicalInfoFields.decode(j);
}

framework::Json UserClinicalInfo::toJson() const { return kUserClinicalInfoFields.encode(*this); }

}  // namespace models
