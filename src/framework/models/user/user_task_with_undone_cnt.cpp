#include "framework/models/user/user_task_with_undone_cnt.h"

namespace framework {

namespace {

QString undoneCountText(const std::optional<qint64>& count) {
    return count ? QString::number(*count) : QStringLiteral("null");
}

}  // namespace

QString UserTaskWithUndoneCnt::toString() const {
    return QStringLiteral("UserTaskWithUndoneCnt{result: ") + result.toString() +
           QStringLiteral(", unfinishedCnt: ") + QString::number(unfinishedCnt) +
           QStringLiteral(", todayTotalCnt: ") + undoneCountText(todayTotalCnt) +
           QStringLiteral(", todayFinishedCnt: ") + undoneCountText(todayFinishedCnt) +
           QStringLiteral(", todayOverdueCnt: ") + undoneCountText(todayOverdueCnt) + u'}';
}

UserTaskWithUndoneCnt UserTaskWithUndoneCnt::fromJson(const Json& j) {
    json::expectObject(j, "UserTaskWithUndoneCnt");
    UserTaskWithUndoneCnt out;
    out.result = PageResult<UserTask>::fromJson(j, &UserTask::fromJson);
    out.unfinishedCnt = json::requireWholeInt(j, "unfinishedCnt");
    out.todayTotalCnt = json::optWholeInt(j, "todayTotalCnt");
    out.todayFinishedCnt = json::optWholeInt(j, "todayFinishedCnt");
    out.todayOverdueCnt = json::optWholeInt(j, "todayOverdueCnt");
    return out;
}

}  // namespace framework
