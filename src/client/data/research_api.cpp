#include "client/data/research_api.h"

#include "client/data/api_decoding.h"
#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Endpoints;
using framework::Json;
using framework::PageResult;
using framework::ResearchEndpoints;

namespace {

Json idList(const QList<qint64>& ids) {
    Json out = Json::array();
    for (qint64 id : ids) out.push_back(id);
    return out;
}

// The recent-results body of the summary and quiz pages.
Json recentPageBody(qint64 current, qint64 size, qint64 groupId, const QList<qint64>& groupIds) {
    return Json{
        {"current", current},           {"size", size},    {"userId", -1}, {"groupId", groupId},
        {"groupIds", idList(groupIds)}, {"productLine", 1}};
}

Json detailListBody(qint64 userId, qint64 startTime, qint64 endTime, qint64 groupId) {
    return Json{{"id", userId},
                {"productLine", 1},
                {"startTime", startTime},
                {"endTime", endTime},
                {"groupId", groupId}};
}

bool succeeded(const Json&) { return true; }

}  // namespace

QCoro::Task<PageResult<models::UserReport>> ResearchApi::querySubjectReportPage(qint64 current,
                                                                                qint64 groupId) {
    return decodeData<PageResult<models::UserReport>>(
        dioClient().post(ResearchEndpoints::querySubjectReportPage(), Json{{"current", current},
                                                                           {"size", 12},
                                                                           {"userId", -1},
                                                                           {"groupId", groupId},
                                                                           {"productLine", 1}}),
        &pageOfData<models::UserReport>);
}

QCoro::Task<PageResult<models::UserSummarySimple>> ResearchApi::querySubjectSummaryPage(
    qint64 current, qint64 size, qint64 groupId, QList<qint64> groupIds,
    framework::CancelToken cancel) {
    return decodeData<PageResult<models::UserSummarySimple>>(
        dioClient().post(ResearchEndpoints::querySubjectSummaryPage(),
                         recentPageBody(current, size, groupId, groupIds), {}, std::move(cancel)),
        &pageOfData<models::UserSummarySimple>);
}

QCoro::Task<PageResult<models::UserQuizSimple>> ResearchApi::querySubjectQuizPage(
    qint64 current, qint64 size, qint64 groupId, QList<qint64> groupIds,
    framework::CancelToken cancel) {
    return decodeData<PageResult<models::UserQuizSimple>>(
        dioClient().post(ResearchEndpoints::querySubjectQuizPage(),
                         recentPageBody(current, size, groupId, groupIds), {}, std::move(cancel)),
        &pageOfData<models::UserQuizSimple>);
}

QCoro::Task<QList<models::UserSummary>> ResearchApi::queryUserSummaryDetailList(qint64 userId,
                                                                                qint64 startTime,
                                                                                qint64 endTime,
                                                                                qint64 groupId) {
    return decodeData<QList<models::UserSummary>>(
        dioClient().post(ResearchEndpoints::querySubjectSummaryDetailList(),
                         detailListBody(userId, startTime, endTime, groupId)),
        &listOfData<models::UserSummary>);
}

QCoro::Task<models::UserQuizDetail> ResearchApi::queryUserQuizDetailList(qint64 userId,
                                                                         qint64 startTime,
                                                                         qint64 endTime,
                                                                         qint64 groupId) {
    return decodeData<models::UserQuizDetail>(
        dioClient().post(ResearchEndpoints::querySubjectQuizDetailList(),
                         detailListBody(userId, startTime, endTime, groupId)),
        &models::UserQuizDetail::fromJson);
}

QCoro::Task<PageResult<framework::UserTask>> ResearchApi::queryTaskPageByGroup(qint64 current,
                                                                               qint64 groupId,
                                                                               qint64 startTime,
                                                                               qint64 endTime) {
    return decodeData<PageResult<framework::UserTask>>(
        dioClient().post(ResearchEndpoints::queryResearchTaskPage(), Json{{"userId", -1},
                                                                          {"productLine", 1},
                                                                          {"groupId", groupId},
                                                                          {"current", current},
                                                                          {"size", 20},
                                                                          {"startTime", startTime},
                                                                          {"endTime", endTime}}),
        &pageOfData<framework::UserTask>);
}

QCoro::Task<qint64> ResearchApi::refreshSubjectActivity(qint64 subjectId) {
    return decodeData<qint64>(
        dioClient().post(ResearchEndpoints::refreshSubjectActivity(), Json{{"id", subjectId}}),
        &intOfData);
}

QCoro::Task<models::UserSubject> ResearchApi::updateAssistantId(qint64 subjectId,
                                                                qint64 newAssistantId) {
    return decodeData<models::UserSubject>(
        dioClient().post(ResearchEndpoints::updateAssistantId(),
                         Json{{"subjectId", subjectId}, {"newAssistantId", newAssistantId}}),
        &models::UserSubject::fromJson);
}

QCoro::Task<models::UserSubject> ResearchApi::updateResearchId(qint64 subjectId,
                                                               qint64 newResearchId) {
    return decodeData<models::UserSubject>(
        dioClient().post(ResearchEndpoints::updateResearchId(),
                         Json{{"subjectId", subjectId}, {"newResearchId", newResearchId}}),
        &models::UserSubject::fromJson);
}

QCoro::Task<research::ResearchStatistic> ResearchApi::researchStatistic(
    framework::CancelToken cancel) {
    return decodeData<research::ResearchStatistic>(
        dioClient().get(
            withId(ResearchEndpoints::researchStatistic(), framework::Config::languageType), {},
            std::move(cancel)),
        &research::ResearchStatistic::fromJson);
}

QCoro::Task<PageResult<research::TaskSchedule>> ResearchApi::queryTaskSchedulePage(
    qint64 current, qint64 groupId, qint64 navType, qint64 parentId) {
    return decodeData<PageResult<research::TaskSchedule>>(
        dioClient().post(ResearchEndpoints::queryTaskSchedulePage(), Json{{"current", current},
                                                                          {"size", 12},
                                                                          {"groupId", groupId},
                                                                          {"parentId", parentId},
                                                                          {"navType", navType},
                                                                          {"productLine", 1}}),
        &pageOfData<research::TaskSchedule>);
}

QCoro::Task<std::optional<research::TaskScheduleQueryRes>> ResearchApi::queryTaskSchedule(
    qint64 groupId, qint64 jsonId, qint64 nodeId) {
    return decodeData<std::optional<research::TaskScheduleQueryRes>>(
        dioClient().post(
            ResearchEndpoints::queryTaskSchedule(),
            Json{{"productLine", 1}, {"groupId", groupId}, {"jsonId", jsonId}, {"nodeId", nodeId}}),
        [](const Json& data) -> std::optional<research::TaskScheduleQueryRes> {
            if (data.is_null()) return std::nullopt;
            return research::TaskScheduleQueryRes::fromJson(data);
        });
}

QCoro::Task<std::optional<research::TaskSchedule>> ResearchApi::getTaskSchedule(qint64 planId) {
    return decodeData<std::optional<research::TaskSchedule>>(
        dioClient().post(withId(Endpoints::getTaskSchedule() + QStringLiteral("/1"), planId),
                         Json::object()),
        [](const Json& data) -> std::optional<research::TaskSchedule> {
            if (data.is_null()) return std::nullopt;
            return research::TaskSchedule::fromJson(data);
        });
}

QCoro::Task<bool> ResearchApi::taskScheduleCreate(QString body) {
    return decodeData<bool>(
        dioClient().post(ResearchEndpoints::taskScheduleCreate(), std::move(body)), &succeeded);
}

QCoro::Task<bool> ResearchApi::taskScheduleUpdate(QString body) {
    return decodeData<bool>(
        dioClient().post(ResearchEndpoints::taskScheduleUpdate(), std::move(body)), &succeeded);
}

QCoro::Task<bool> ResearchApi::taskScheduleStatusChange(qint64 planId, qint64 status) {
    return decodeData<bool>(
        dioClient().post(withId(ResearchEndpoints::taskScheduleStatusChange(), planId),
                         Json{{"status", status}}),
        &succeeded);
}

QCoro::Task<QList<TaskScheduleLog>> ResearchApi::runTaskScheduleTest(qint64 planId) {
    return decodeData<QList<TaskScheduleLog>>(
        dioClient().post(withId(ResearchEndpoints::runTaskScheduleTest(), planId), Json::object()),
        &listOfData<TaskScheduleLog>);
}

}  // namespace client
