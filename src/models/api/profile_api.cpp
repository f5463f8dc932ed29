#include "models/api/profile_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

namespace {

framework::PageResult<UserProfile> profilePage(const framework::Json& data) {
    return framework::PageResult<UserProfile>::fromJson(data, &UserProfile::fromJson);
}

}  // namespace

QCoro::Task<framework::PageResult<UserProfile>> ProfileApi::queryMyPatient(qint64 clinicalId,
                                                                           qint64 doctorId,
                                                                           qint64 current,
                                                                           qint64 size) {
    framework::Json body = framework::Json::object();
    body["current"] = current;
    body["size"] = size;
    body["clinicalId"] = clinicalId;
    body["doctorId"] = doctorId;
    body["groupId"] = -1;
    body["projectId"] = -1;
    body["token"] = "";
    body["stars"] = -1;
    body["keyword"] = "";
    return decodeData<framework::PageResult<UserProfile>>(
        dioClient().post(framework::ClinicalEndpoints::queryMyPatient(), std::move(body)),
        &profilePage);
}

}  // namespace models
