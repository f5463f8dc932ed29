#include "models/user/user_summary.h"

#include <QDateTime>

#include "framework/core/json/json_fields_dom.h"
#include "framework/utils/date_utils.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kUserSummaryFields = json::fields<UserSummary>(
    "UserSummary", json::field("id", &UserSummary::id), json::field("text", &UserSummary::text),
    json::field("createTime", &UserSummary::createTime), json::field("type", &UserSummary::type),
    json::field("title", &UserSummary::title), json::field("tableName", &UserSummary::tableName),
    json::field("dateTime", &UserSummary::dateTime),
    json::field("recordTime", &UserSummary::recordTime),
    json::field("jsonId", &UserSummary::jsonId), json::field("flowType", &UserSummary::flowType),
    json::field("img", &UserSummary::img), json::required("userId", &UserSummary::userId),
    json::field("twinId", &UserSummary::twinId), json::field("startTime", &UserSummary::startTime),
    json::field("endTime", &UserSummary::endTime), json::field("nodeId", &UserSummary::nodeId),
    json::field("groupId", &UserSummary::groupId), json::field("summary", &UserSummary::summary),
    json::field("taskId", &UserSummary::taskId), json::field("twinName", &UserSummary::twinName),
    json::field("twinNum", &UserSummary::twinNum), json::field("phase", &UserSummary::phase),
    json::field("detail", &UserSummary::detail));

constexpr auto kUserSummarySimpleFields = json::fields<UserSummarySimple>(
    "UserSummarySimple", json::required("id", &UserSummarySimple::id),
    json::required("text", &UserSummarySimple::text),
    json::required("createTime", &UserSummarySimple::createTime),
    json::field("recordTime", &UserSummarySimple::recordTime),
    json::required("jsonId", &UserSummarySimple::jsonId),
    json::required("flowType", &UserSummarySimple::flowType),
    json::required("userId", &UserSummarySimple::userId),
    json::field("twinId", &UserSummarySimple::twinId),
    json::field("startTime", &UserSummarySimple::startTime),
    json::field("endTime", &UserSummarySimple::endTime),
    json::required("nodeId", &UserSummarySimple::nodeId),
    json::required("groupId", &UserSummarySimple::groupId),
    json::field("img", &UserSummarySimple::img),
    json::field("summary", &UserSummarySimple::summary),
    json::field("archiveId", &UserSummarySimple::archiveId),
    json::field("archiveName", &UserSummarySimple::archiveName),
    json::field("twinName", &UserSummarySimple::twinName),
    json::field("userName", &UserSummarySimple::userName),
    json::field("detail", &UserSummarySimple::detail),
    json::field("phase", &UserSummarySimple::phase));

}  // namespace

UserSummary::UserSummary() {
    type = 0;
    jsonId = -1;
    flowType = -1;
    startTime = -1;
}

UserSummary UserSummary::fromJson(const framework::Json& j) { return kUserSummaryFields.decode(j); }
UserSummary UserSummary::fromDom(const json::DomValue& v) {
    return kUserSummaryFields.decodeDom(v);
}

framework::Json UserSummary::toJson() const { return kUserSummaryFields.encode(*this); }

QList<CategoryItemData> UserSummary::categories() const {
    if (summary.isEmpty()) return {};
    return json::toList<CategoryItemData>(json::parse(summary), "summary",
                                          &CategoryItemData::fromJson);
}

QString UserSummary::createTimeStr() const {
    return framework::formatDate(QDateTime::fromMSecsSinceEpoch(createTime));
}

UserSummarySimple::UserSummarySimple() {
    type = 1;
    jsonId = -1;
    flowType = -1;
}

UserSummarySimple UserSummarySimple::fromJson(const framework::Json& j) {
    UserSummarySimple s = kUserSummarySimpleFields.decode(j);
    s.UserData::img = s.img.value_or(QString());
    return s;
}

framework::Json UserSummarySimple::toJson() const { return kUserSummarySimpleFields.encode(*this); }

QString UserSummarySimple::createTimeStr() const {
    return framework::formatTime(createTime, QStringLiteral("/"), QStringLiteral("MM-dd HH:mm"));
}

}  // namespace models
