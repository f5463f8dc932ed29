#include "framework/models/user/user_project.h"

#include "framework/core/json/json_fields.h"
#include "framework/utils/date_utils.h"

namespace framework {

QString UserProject::shortName() const {
    return name.size() <= 8 ? name : name.left(8) + QStringLiteral("...");
}

QString UserProject::startTimeStr() const { return formatTime(startTime); }

QString UserProject::endTimeStr() const { return formatTime(endTime); }

QString UserProject::timeStr() const {
    const QString shortDate = QStringLiteral("yy/MM/dd");
    return formatTime(startTime, QStringLiteral("/"), shortDate) + QStringLiteral(" - ") +
           formatTime(endTime, QStringLiteral("/"), shortDate);
}

constexpr auto kUserProjectFields = json::fields<UserProject>(
    "UserProject", json::required("id", &UserProject::id),
    json::field("userId", &UserProject::userId), json::required("name", &UserProject::name),
    json::required("description", &UserProject::description),
    json::required("status", &UserProject::status),
    json::required("startTime", &UserProject::startTime),
    json::required("endTime", &UserProject::endTime),
    json::required("createTime", &UserProject::createTime),
    json::field("finishCount", &UserProject::finishCount),
    json::field("totalCount", &UserProject::totalCount),
    json::field("showHealthy", &UserProject::showHealthy),
    json::field("groupId", &UserProject::groupId), json::field("dutyMode", &UserProject::dutyMode));

UserProject UserProject::fromJson(const Json& j) { return kUserProjectFields.decode(j); }

Json UserProject::toJson() const { return kUserProjectFields.encode(*this); }

}  // namespace framework
