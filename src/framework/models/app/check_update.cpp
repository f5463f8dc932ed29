#include "framework/models/app/check_update.h"

namespace framework {

CheckUpdate CheckUpdate::fromJson(const Json& j) {
    json::expectObject(j, "CheckUpdate");
    return {json::requireInt(j, "code"),           json::requireString(j, "msg"),
            json::requireInt(j, "updateStatus"),   json::requireInt(j, "versionCode"),
            json::requireString(j, "versionName"), json::requireString(j, "modifyContent"),
            json::requireString(j, "uploadTime"),  json::requireInt(j, "size"),
            json::requireString(j, "md5"),         json::requireString(j, "downloadUrl")};
}

Json CheckUpdate::toJson() const {
    return {{"code", code},
            {"msg", msg},
            {"updateStatus", updateStatus},
            {"versionCode", versionCode},
            {"versionName", versionName},
            {"modifyContent", modifyContent},
            {"uploadTime", uploadTime},
            {"size", size},
            {"md5", md5},
            {"downloadUrl", downloadUrl}};
}

}  // namespace framework
