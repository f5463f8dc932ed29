#include "models/api/user_api.h"

#include <QDateTime>

#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"
#include "models/api/user_data_convert.h"

namespace models {

namespace json = framework::json;
using framework::Endpoints;
using framework::Json;

namespace {

template <class T>
QList<T> decodedList(const Json& data) {
    return json::toList<T>(data, "data", &T::fromJson);
}

Json jsonIntegers(const QList<qint64>& values) {
    Json list = Json::array();
    for (qint64 v : values) list.push_back(v);
    return list;
}

Json quizReportBody(const QuizResultSaveItem& item, const QuizReportTarget& target) {
    Json hitDims = Json::array();
    for (const QuizExplainItemData& result : item.results) hitDims.push_back(result.toJson());
    // Node ids become text keys: the server reads an object.
    Json results = Json::object();
    for (const NextQuizData& answer : item.scores.values()) {
        results[std::to_string(answer.nodeId)] = answer.toJson();
    }
    Json body = Json::object();
    body["jsonId"] = -1;
    body["hitDims"] = std::move(hitDims);
    body["results"] = std::move(results);
    body["resultMap"] = item.resultMap.toJson();
    body["kvMap"] = Json::object();
    body["twinId"] = target.twinId;
    body["journeyId"] = nullptr;
    body["productLine"] = target.productLine;
    body["contentType"] = 0;
    body["taskId"] = target.taskId;
    body["chatId"] = target.chatId;
    body["groupId"] = target.groupId;
    body["parentId"] = target.parentId;
    body["targetId"] = target.targetId;
    body["nodeId"] = target.nodeId;
    body["startTime"] = target.startTime;
    body["institute"] = framework::Config::institute;
    return body;
}

}  // namespace

QCoro::Task<framework::UserTask> UserApi::addUserTask(Json task) {
    return decodeData<framework::UserTask>(dioClient().post(Endpoints::addUserTask(), task),
                                           &framework::UserTask::fromJson);
}

QCoro::Task<framework::PageResult<framework::UserTask>> UserApi::queryTaskPageByGroup(
    qint64 groupId, qint64 userId) {
    Json body = Json::object();
    body["userId"] = userId;
    body["productLine"] = 1;
    body["groupId"] = groupId;
    body["current"] = 1;
    body["size"] = 20;
    body["startTime"] = -1;
    body["endTime"] = -1;
    body["orderByUserId"] = false;
    return decodeData<framework::PageResult<framework::UserTask>>(
        dioClient().post(Endpoints::queryUserTaskPage(), std::move(body)), [](const Json& data) {
            return framework::PageResult<framework::UserTask>::fromJson(
                data, &framework::UserTask::fromJson);
        });
}

QCoro::Task<std::optional<framework::UserTaskWithUndoneCnt>>
UserApi::queryUserTaskPageWithUndoneCnt(qint64 groupId, qint64 productLine, qint64 userId) {
    Json body = Json::object();
    body["current"] = 1;
    body["size"] = 30;
    body["productLine"] = productLine;
    body["timeType"] = 1;
    body["groupId"] = groupId;
    body["userId"] = userId;
    body["includeStatus"] = Json::array();
    body["excludeStatus"] = Json::array();
    return decodeData<std::optional<framework::UserTaskWithUndoneCnt>>(
        dioClient().post(Endpoints::queryUserTaskPageWithUndoneCnt(), std::move(body)),
        [](const Json& data) -> std::optional<framework::UserTaskWithUndoneCnt> {
            if (data.is_null() || (data.is_object() && !data.contains("result"))) {
                return std::nullopt;
            }
            return framework::UserTaskWithUndoneCnt::fromJson(data);
        });
}

QCoro::Task<QList<framework::UserTaskStatus>> UserApi::queryUserTaskStatusByGroup(
    qint64 startTime, qint64 endTime, qint64 userId, qint64 groupId, std::optional<qint64> type) {
    Json body = Json::object();
    body["type"] = json::orNull(type);
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["productLine"] = 1;
    body["userId"] = userId;
    body["groupId"] = groupId;
    return decodeData<QList<framework::UserTaskStatus>>(
        dioClient().post(Endpoints::queryTaskStatusList(), std::move(body)),
        &decodedList<framework::UserTaskStatus>);
}

QCoro::Task<QList<framework::UserInfo>> UserApi::queryUserListByStatus(QList<qint64> types) {
    Json body = Json::object();
    body["type"] = 100;
    body["types"] = jsonIntegers(types);
    body["status"] = 1;
    body["token"] = "";
    return decodeData<QList<framework::UserInfo>>(
        dioClient().post(Endpoints::queryUserListByStatus(), std::move(body)),
        [](const Json& data) {
            QList<framework::UserInfo> users = decodedList<framework::UserInfo>(data);
            // Other accounts' sessions never stay in this process.
            for (framework::UserInfo& user : users) user.token.reset();
            return users;
        });
}

QCoro::Task<qint64> UserApi::getServerTime() {
    return decodeData<qint64>(dioClient().post(Endpoints::getServerTime(), Json::object()),
                              [](const Json& data) {
                                  if (data.is_null()) return QDateTime::currentMSecsSinceEpoch();
                                  return json::toInt(data, "data");
                              });
}

QCoro::Task<CommentItemData> UserApi::addComment(qint64 tableId, qint64 type, QString content) {
    Json body = Json::object();
    body["tableId"] = tableId;
    body["tableType"] = 15;
    body["type"] = type;
    body["content"] = content;
    return decodeData<CommentItemData>(dioClient().post(Endpoints::addComment(), std::move(body)),
                                       &CommentItemData::fromJson);
}

QCoro::Task<QList<CommentDetailItem>> UserApi::queryComments(qint64 tableId) {
    Json body = Json::object();
    body["tableId"] = tableId;
    body["tableType"] = 15;
    return decodeData<QList<CommentDetailItem>>(
        dioClient().post(Endpoints::queryComments(), std::move(body)),
        &decodedList<CommentDetailItem>);
}

QCoro::Task<UserDetailMerge> UserApi::queryUserMergeDaily(qint64 userId, qint64 datetime,
                                                          qint64 productLine) {
    Json body = Json::object();
    body["productLine"] = productLine;
    body["userId"] = userId;
    body["datetime"] = datetime;
    return decodeData<UserDetailMerge>(
        dioClient().post(Endpoints::queryUserMergeDaily(), std::move(body)),
        &UserDetailMerge::fromJson);
}

QCoro::Task<UserTaskMergeData> UserApi::queryUserMergeTask(qint64 userId, qint64 startTime,
                                                           qint64 endTime, qint64 groupId) {
    Json body = Json::object();
    body["productLine"] = 1;
    body["userId"] = userId;
    body["startTime"] = startTime;
    body["endTime"] = endTime;
    body["groupId"] = groupId;
    return decodeData<UserTaskMergeData>(
        dioClient().post(Endpoints::queryUserMergeTask(), std::move(body)),
        &UserTaskMergeData::fromJson);
}

QCoro::Task<QList<QuizExplainItemData>> UserApi::settle(QuizResultMap resultMap,
                                                        QList<engine::ChatNodeInfo> nodeList) {
    Json nodes = Json::array();
    for (const engine::ChatNodeInfo& node : nodeList) nodes.push_back(node.toJson());
    Json body = Json::object();
    body["resultMap"] = resultMap.toJson();
    body["nodeList"] = std::move(nodes);
    return decodeData<QList<QuizExplainItemData>>(
        dioClient().post(Endpoints::settle(), std::move(body)), &decodedList<QuizExplainItemData>);
}

QCoro::Task<> UserApi::saveQuizReport(QuizResultSaveItem item, QuizReportTarget target) {
    try {
        auto request = dioClient().post(Endpoints::saveQuizReport(), quizReportBody(item, target));
        co_await std::move(request);
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<UserReport> UserApi::queryUserReportDetail(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    return decodeData<UserReport>(
        dioClient().post(Endpoints::queryUserReportDetail(), std::move(body)),
        &UserReport::fromJson);
}

QCoro::Task<QString> UserApi::updateHtpReport(QString body) {
    return decodeData<QString>(dioClient().post(Endpoints::updateHtpReport(), std::move(body)),
                               [](const Json& data) { return json::toString(data, "data"); });
}

QCoro::Task<UserQuizDataDetails> UserApi::queryUserQuizDataDetails(qint64 quizId, qint64 jsonId,
                                                                   qint64 productLine) {
    Json body = Json::object();
    body["quizId"] = quizId;
    body["jsonId"] = jsonId;
    body["productLine"] = productLine;
    return decodeData<UserQuizDataDetails>(
        dioClient().post(Endpoints::queryUserQuizDataDetails(), std::move(body)),
        &UserQuizDataDetails::fromJson);
}

QCoro::Task<QList<std::shared_ptr<const framework::UserData>>>
UserApi::querySimpleUserDataByJsonIds(qint64 userId, qint64 twinId, qint64 groupId, SkillRefs refs,
                                      qint64 product) {
    Json list = Json::array();
    for (const SkillMetadataRef& ref : refs.refs) list.push_back(ref.toJson());
    Json body = Json::object();
    body["refs"] = std::move(list);
    body["twinId"] = twinId;
    body["userId"] = userId;
    body["groupId"] = groupId;
    body["product"] = product;
    return decodeData<QList<std::shared_ptr<const framework::UserData>>>(
        dioClient().post(Endpoints::querySimpleUserDataByJsonIds(), std::move(body)),
        [](const Json& data) {
            return json::toList<std::shared_ptr<const framework::UserData>>(data, "data",
                                                                            &convertToUserData);
        });
}

}  // namespace models
