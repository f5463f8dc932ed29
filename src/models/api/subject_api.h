#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "framework/data/network/http_types.h"
#include "framework/models/page_result.h"
#include "framework/models/upload/file_upload_resp.h"
#include "framework/models/user/user_project.h"
#include "models/research/research_group.h"
#include "models/research/subject_collect.h"
#include "models/research/user_subject.h"

namespace models {

// The optional filters of a subject page.
struct SubjectPageFilter {
    QString keyword;
    qint64 projectId = -1;
    bool quality = false;
    qint64 researchId = -1;
    qint64 size = 36;
};

// Subject management: subjects, their projects and groups, their files and the status of
// issued tasks. Every operation reads the reply's "data"; any failure (transport, envelope,
// decoding) goes through onError and is thrown again unchanged. Runs on the UI thread.
class SubjectApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<UserSubject> querySubjectById(qint64 id);
    // `body` is the form's JSON text, sent unchanged.
    QCoro::Task<UserSubject> createSubject(QString body);
    QCoro::Task<UserSubject> updateUserSubject(QString body);
    QCoro::Task<framework::PageResult<UserSubject>> querySubjectPage(qint64 current, qint64 groupId,
                                                                     SubjectPageFilter filter = {});
    QCoro::Task<UserSubject> bindClinicalToSubject(qint64 projectId, qint64 groupId,
                                                   qint64 subjectId, qint64 clinicalId);
    // The subjects linked to one hospital patient record.
    QCoro::Task<QList<UserSubject>> queryClinicalSubjects(qint64 id);
    QCoro::Task<QList<framework::UserProject>> queryResearchProjectList();
    QCoro::Task<QList<ResearchGroup>> queryResearchGroups(qint64 projectId);
    QCoro::Task<qint64> changeUserTaskStatus(qint64 taskId, qint64 status);
    QCoro::Task<qint64> changeUserTaskStatusAll(qint64 userId);

    // Subject files. The first four go to the upload host; `environment` is "test" or "prod".
    QCoro::Task<SubjectCollect> createSubjectCollect(qint64 subjectId, QString fileName,
                                                     QString path, qint64 stat);
    QCoro::Task<framework::FileUploadResp> uploadSubjectPicture(
        QString environment, qint64 id, QString filePath, framework::ProgressCallback progress);
    QCoro::Task<framework::FileUploadResp> uploadSubjectAudio(QString environment, qint64 id,
                                                              QString filePath,
                                                              framework::ProgressCallback progress);
    QCoro::Task<framework::FileUploadResp> transferSubjectAudio(QString environment, qint64 id);
    QCoro::Task<framework::PageResult<SubjectCollect>> queryCollectPage(qint64 current,
                                                                        qint64 subjectId);
    QCoro::Task<SubjectCollect> updateCollectRemark(qint64 id, QString text);
    QCoro::Task<SubjectCollect> hideSubjectCollect(qint64 id);
    // Writes the file to `savePath` (a failed download leaves nothing there).
    QCoro::Task<> downloadSubjectCollect(qint64 id, QString savePath,
                                         framework::ProgressCallback progress);

private:
    QCoro::Task<framework::FileUploadResp> uploadSubjectFile(QString url, QString environment,
                                                             qint64 id, QString filePath,
                                                             framework::ProgressCallback progress);
};

}  // namespace models
