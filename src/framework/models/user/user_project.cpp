#include "framework/models/user/user_project.h"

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

UserProject UserProject::fromJson(const Json& j) {
    json::expectObject(j, "UserProject");
    UserProject p;
    p.id = json::requireInt(j, "id");
    p.userId = json::optInt(j, "userId");
    p.name = json::requireString(j, "name");
    p.description = json::requireString(j, "description");
    p.status = json::requireInt(j, "status");
    p.startTime = json::requireInt(j, "startTime");
    p.endTime = json::requireInt(j, "endTime");
    p.createTime = json::requireInt(j, "createTime");
    p.finishCount = json::optInt(j, "finishCount");
    p.totalCount = json::optInt(j, "totalCount");
    p.showHealthy = json::optInt(j, "showHealthy");
    p.groupId = json::optInt(j, "groupId");
    p.dutyMode = json::optInt(j, "dutyMode");
    return p;
}

Json UserProject::toJson() const {
    return {{"id", id},
            {"userId", json::orNull(userId)},
            {"name", name},
            {"description", description},
            {"status", status},
            {"startTime", startTime},
            {"endTime", endTime},
            {"createTime", createTime},
            {"finishCount", json::orNull(finishCount)},
            {"totalCount", json::orNull(totalCount)},
            {"showHealthy", json::orNull(showHealthy)},
            {"groupId", json::orNull(groupId)},
            {"dutyMode", json::orNull(dutyMode)}};
}

}  // namespace framework
