#include "framework/models/app/check_update.h"

#include "framework/core/json/json_fields.h"

namespace framework {

constexpr auto kCheckUpdateFields = json::fields<CheckUpdate>(
    "CheckUpdate", json::required("code", &CheckUpdate::code),
    json::required("msg", &CheckUpdate::msg),
    json::required("updateStatus", &CheckUpdate::updateStatus),
    json::required("versionCode", &CheckUpdate::versionCode),
    json::required("versionName", &CheckUpdate::versionName),
    json::required("modifyContent", &CheckUpdate::modifyContent),
    json::required("uploadTime", &CheckUpdate::uploadTime),
    json::required("size", &CheckUpdate::size), json::required("md5", &CheckUpdate::md5),
    json::required("downloadUrl", &CheckUpdate::downloadUrl));

CheckUpdate CheckUpdate::fromJson(const Json& j) { return kCheckUpdateFields.decode(j); }

Json CheckUpdate::toJson() const { return kCheckUpdateFields.encode(*this); }

}  // namespace framework
