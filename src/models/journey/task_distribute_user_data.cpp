#include "models/journey/task_distribute_user_data.h"

#include "framework/core/json/json_fields.h"
#include "framework/theme/theme_tokens.h"

namespace models {

namespace json = framework::json;

namespace {

using framework::UserData;
constexpr auto kTaskDistributeUserDataReadFields = json::fields<TaskDistributeUserData>(
    "TaskDistributeUserData", json::field("targetId", &TaskDistributeUserData::targetId),
    json::required("nodeId", &TaskDistributeUserData::nodeId), json::field("text", &UserData::text),
    json::required("nodeType", &TaskDistributeUserData::nodeType),
    json::field("tableType", &TaskDistributeUserData::tableType),
    json::required("modeType", &TaskDistributeUserData::modeType),
    json::field("contentType", &TaskDistributeUserData::contentType),
    json::field("jsonId", &UserData::jsonId), json::field("tmpId", &TaskDistributeUserData::tmpId),
    json::field("img", &UserData::img), json::field("intro", &TaskDistributeUserData::intro),
    json::field("minutes", &TaskDistributeUserData::minutes),
    json::field("dateTime", &UserData::dateTime), json::field("startTime", &UserData::startTime),
    json::field("endTime", &UserData::endTime));
constexpr auto kTaskDistributeUserDataWriteFields = json::fields<TaskDistributeUserData>(
    "TaskDistributeUserData", json::field("text", &UserData::text),
    json::field("dateTime", &UserData::dateTime), json::field("jsonId", &UserData::jsonId),
    json::field("img", &UserData::img), json::field("startTime", &UserData::startTime),
    json::field("endTime", &UserData::endTime),
    json::field("targetId", &TaskDistributeUserData::targetId),
    json::field("nodeId", &TaskDistributeUserData::nodeId),
    json::field("nodeType", &TaskDistributeUserData::nodeType),
    json::field("tableType", &TaskDistributeUserData::tableType),
    json::field("modeType", &TaskDistributeUserData::modeType),
    json::field("contentType", &TaskDistributeUserData::contentType),
    json::field("tmpId", &TaskDistributeUserData::tmpId),
    json::field("intro", &TaskDistributeUserData::intro),
    json::field("minutes", &TaskDistributeUserData::minutes));

const QColor kTeal(0x00, 0x96, 0x88);

}  // namespace

QColor TaskDistributeUserData::color() const {
    return targetId > 0 ? kTeal : framework::KitColors().grey;
}

TaskDistributeUserData TaskDistributeUserData::fromJson(const framework::Json& j) {
    return kTaskDistributeUserDataReadFields.decode(j);
}

framework::Json TaskDistributeUserData::toJson() const {
    return kTaskDistributeUserDataWriteFields.encode(*this);
}

}  // namespace models
