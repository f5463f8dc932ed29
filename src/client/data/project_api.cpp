#include "client/data/project_api.h"

#include "client/data/api_decoding.h"
#include "framework/config/config.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Json;
using framework::ResearchEndpoints;
using models::ResearchGroup;
using research::ResearchMember;

QCoro::Task<QList<framework::UserProject>> ProjectApi::queryResearchProjectList() {
    return decodeData<QList<framework::UserProject>>(
        dioClient().get(
            withId(ResearchEndpoints::queryResearchProjectList(), framework::Config::languageType)),
        &listOfData<framework::UserProject>);
}

QCoro::Task<research::ResearchProjectDetail> ProjectApi::queryResearchProjectDetail(
    qint64 projectId) {
    return decodeData<research::ResearchProjectDetail>(
        dioClient().post(ResearchEndpoints::queryResearchProjectDetail(),
                         Json{{"projectId", projectId}}),
        &research::ResearchProjectDetail::fromJson);
}

QCoro::Task<qint64> ProjectApi::createResearchProject(QString body) {
    return decodeData<qint64>(
        dioClient().post(ResearchEndpoints::createResearchProject(), std::move(body)), &intOfData);
}

QCoro::Task<qint64> ProjectApi::updateResearchProject(QString body) {
    return decodeData<qint64>(
        dioClient().post(ResearchEndpoints::updateResearchProject(), std::move(body)), &intOfData);
}

QCoro::Task<QList<ResearchMember>> ProjectApi::queryResearchMembers(qint64 projectId) {
    return decodeData<QList<ResearchMember>>(
        dioClient().get(withId(ResearchEndpoints::queryResearchMembers(), projectId)),
        &listOfData<ResearchMember>);
}

QCoro::Task<ResearchMember> ProjectApi::addResearchMembers(qint64 projectId, qint64 userId) {
    framework::Options noCache;
    framework::setHeader(noCache.headers, "Cache-Control", "no-store");
    return decodeData<ResearchMember>(
        dioClient().get(withId(withId(ResearchEndpoints::addResearchMember(), projectId), userId),
                        {}, {}, std::move(noCache)),
        &ResearchMember::fromJson);
}

QCoro::Task<qint64> ProjectApi::deleteResearchMembers(qint64 memberId) {
    return decodeData<qint64>(
        dioClient().deleteRequest(withId(ResearchEndpoints::deleteResearchMember(), memberId)),
        &intOfData);
}

QCoro::Task<QList<ResearchGroup>> ProjectApi::queryResearchGroups(qint64 status) {
    return decodeData<QList<ResearchGroup>>(
        dioClient().post(ResearchEndpoints::queryResearchTaskGroup(),
                         Json{{"scoringTask", false}, {"dialogTask", false}, {"status", status}}),
        &listOfData<ResearchGroup>);
}

QCoro::Task<ResearchGroup> ProjectApi::createResearchGroup(QString body) {
    return decodeData<ResearchGroup>(
        dioClient().post(ResearchEndpoints::createResearchGroup(), std::move(body)),
        &ResearchGroup::fromJson);
}

QCoro::Task<ResearchGroup> ProjectApi::updateResearchGroup(QString body) {
    return decodeData<ResearchGroup>(
        dioClient().post(ResearchEndpoints::updateResearchGroup(), std::move(body)),
        &ResearchGroup::fromJson);
}

QCoro::Task<ResearchGroup> ProjectApi::changeGroupName(qint64 groupId, QString name) {
    return decodeData<ResearchGroup>(
        dioClient().post(ResearchEndpoints::changeGroupName(),
                         Json{{"id", groupId}, {"content", name.toStdString()}}),
        &ResearchGroup::fromJson);
}

QCoro::Task<ResearchGroup> ProjectApi::changeResearchGroupStatus(qint64 groupId, qint64 status) {
    return decodeData<ResearchGroup>(dioClient().post(ResearchEndpoints::changeTaskGroupStatus(),
                                                      Json{{"id", groupId}, {"status", status}}),
                                     &ResearchGroup::fromJson);
}

QCoro::Task<ResearchGroup> ProjectApi::changeResearchGroupDefault(qint64 groupId) {
    return decodeData<ResearchGroup>(
        dioClient().post(ResearchEndpoints::changeTaskGroupDefault(), Json{{"id", groupId}}),
        &ResearchGroup::fromJson);
}

QCoro::Task<QList<framework::NavCategory>> ProjectApi::queryResearchSchedule(qint64 navId) {
    return decodeData<QList<framework::NavCategory>>(
        dioClient().post(withId(ResearchEndpoints::queryResearchSchedule(), navId),
                         Json{{"id", navId}}),
        &listOfData<framework::NavCategory>);
}

QCoro::Task<SubjectDataSimples> ProjectApi::querySubjectDataSimple(qint64 userId, qint64 subjectId,
                                                                   qint64 groupId, qint64 navId) {
    return decodeData<SubjectDataSimples>(
        dioClient().post(ResearchEndpoints::querySubjectDataSimple(), Json{{"userId", userId},
                                                                           {"twinId", subjectId},
                                                                           {"groupId", groupId},
                                                                           {"jsonId", navId}}),
        &SubjectDataSimples::fromJson);
}

QCoro::Task<SubjectDataDetails> ProjectApi::querySubjectDataDetail(qint64 userId, qint64 subjectId,
                                                                   qint64 groupId) {
    return decodeData<SubjectDataDetails>(
        dioClient().post(ResearchEndpoints::querySubjectDataDetail(),
                         Json{{"userId", userId}, {"twinId", subjectId}, {"groupId", groupId}}),
        &SubjectDataDetails::fromJson);
}

}  // namespace client
