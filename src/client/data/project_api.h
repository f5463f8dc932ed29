#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "client/data/models/subject_data_details.h"
#include "client/data/models/subject_data_simples.h"
#include "framework/data/network/http/base_api.h"
#include "framework/models/lobby/nav_category.h"
#include "framework/models/user/user_project.h"
#include "models/research/research_group.h"
#include "research/models/research_member.h"
#include "research/models/research_project_detail.h"

namespace client {

// The backend client of research projects, their members and groups, a group's navigation
// categories and one subject's records. Every operation reports a failure (request, envelope or
// decoding) through onError and throws the same error again; results are decoded strictly (a
// list must be an array of objects, an integer a JSON integer). UI thread.
class ProjectApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The account's projects of the current edition (Config::languageType, read at each call).
    QCoro::Task<QList<framework::UserProject>> queryResearchProjectList();
    QCoro::Task<research::ResearchProjectDetail> queryResearchProjectDetail(qint64 projectId);
    // `body` is the caller's JSON text, sent unchanged; the new project's id.
    QCoro::Task<qint64> createResearchProject(QString body);
    QCoro::Task<qint64> updateResearchProject(QString body);

    QCoro::Task<QList<research::ResearchMember>> queryResearchMembers(qint64 projectId);
    // A GET that changes state: sent with "Cache-Control: no-store" so nothing between answers
    // it from a cache.
    QCoro::Task<research::ResearchMember> addResearchMembers(qint64 projectId, qint64 userId);
    // `memberId` is the membership record's id, not the account's.
    QCoro::Task<qint64> deleteResearchMembers(qint64 memberId);

    // Status 1: the groups in use; -1: every group.
    QCoro::Task<QList<models::ResearchGroup>> queryResearchGroups(qint64 status);
    QCoro::Task<models::ResearchGroup> createResearchGroup(QString body);
    QCoro::Task<models::ResearchGroup> updateResearchGroup(QString body);
    QCoro::Task<models::ResearchGroup> changeGroupName(qint64 groupId, QString name);
    QCoro::Task<models::ResearchGroup> changeResearchGroupStatus(qint64 groupId, qint64 status);
    QCoro::Task<models::ResearchGroup> changeResearchGroupDefault(qint64 groupId);

    // The categories of one navigation (a group's subjectNavId or researchNavId).
    QCoro::Task<QList<framework::NavCategory>> queryResearchSchedule(qint64 navId);

    // `userId` is the subject's account, `subjectId` its enrolment record (UserSubject::id).
    QCoro::Task<SubjectDataSimples> querySubjectDataSimple(qint64 userId, qint64 subjectId,
                                                           qint64 groupId, qint64 navId);
    QCoro::Task<SubjectDataDetails> querySubjectDataDetail(qint64 userId, qint64 subjectId,
                                                           qint64 groupId);
};

}  // namespace client
