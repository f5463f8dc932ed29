#include "models/api/subject_api.h"

#include <QUrl>

#include "framework/data/network/endpoints.h"
#include "framework/models/app/id_content_request.h"
#include "models/api/api_paths.h"

namespace models {

using api_paths::listOf;
using api_paths::withId;

using framework::Endpoints;
using framework::Json;
using framework::ResearchEndpoints;

namespace {

QString withText(const QString& path, const QString& segment) {
    return path + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

template <class T>
framework::PageResult<T> pageOf(const Json& data) {
    return framework::PageResult<T>::fromJson(data, &T::fromJson);
}

qint64 intOf(const Json& data) { return framework::json::toInt(data, "data"); }

}  // namespace

QCoro::Task<UserSubject> SubjectApi::querySubjectById(qint64 id) {
    return decodeData<UserSubject>(
        dioClient().get(withId(ResearchEndpoints::querySubjectById(), id)), &UserSubject::fromJson);
}

QCoro::Task<UserSubject> SubjectApi::createSubject(QString body) {
    return decodeData<UserSubject>(
        dioClient().post(ResearchEndpoints::createUserSubject(), std::move(body)),
        &UserSubject::fromJson);
}

QCoro::Task<UserSubject> SubjectApi::updateUserSubject(QString body) {
    return decodeData<UserSubject>(
        dioClient().post(ResearchEndpoints::updateUserSubject(), std::move(body)),
        &UserSubject::fromJson);
}

QCoro::Task<framework::PageResult<UserSubject>> SubjectApi::querySubjectPage(
    qint64 current, qint64 groupId, SubjectPageFilter filter) {
    Json body = Json::object();
    body["projectId"] = filter.projectId;
    body["groupId"] = groupId;
    body["current"] = current;
    body["size"] = filter.size;
    body["keyword"] = filter.keyword.toStdString();
    body["researchId"] = filter.researchId;
    body["quality"] = filter.quality;
    return decodeData<framework::PageResult<UserSubject>>(
        dioClient().post(ResearchEndpoints::querySubjectPage(), std::move(body)),
        &pageOf<UserSubject>);
}

QCoro::Task<UserSubject> SubjectApi::bindClinicalToSubject(qint64 projectId, qint64 groupId,
                                                           qint64 subjectId, qint64 clinicalId) {
    Json body = Json::object();
    body["projectId"] = projectId;
    body["groupId"] = groupId;
    body["subjectId"] = subjectId;
    body["clinicalId"] = clinicalId;
    return decodeData<UserSubject>(
        dioClient().post(ResearchEndpoints::bindClinicalToSubject(), std::move(body)),
        &UserSubject::fromJson);
}

QCoro::Task<QList<UserSubject>> SubjectApi::queryClinicalSubjects(qint64 id) {
    return decodeData<QList<UserSubject>>(
        dioClient().post(ResearchEndpoints::queryClinicalSubjects(), Json{{"id", id}}),
        &listOf<UserSubject>);
}

QCoro::Task<QList<framework::UserProject>> SubjectApi::queryResearchProjectList() {
    return decodeData<QList<framework::UserProject>>(
        dioClient().get(ResearchEndpoints::queryResearchProjectList()),
        &listOf<framework::UserProject>);
}

QCoro::Task<QList<ResearchGroup>> SubjectApi::queryResearchGroups(qint64 projectId) {
    return decodeData<QList<ResearchGroup>>(
        dioClient().get(withId(ResearchEndpoints::queryResearchGroups(), projectId)),
        &listOf<ResearchGroup>);
}

QCoro::Task<qint64> SubjectApi::changeUserTaskStatus(qint64 taskId, qint64 status) {
    return decodeData<qint64>(
        dioClient().put(withId(withId(Endpoints::changeUserTaskStatus(), taskId), status)), &intOf);
}

QCoro::Task<qint64> SubjectApi::changeUserTaskStatusAll(qint64 userId) {
    return decodeData<qint64>(
        dioClient().put(withId(withId(withId(Endpoints::changeUserTaskStatusAll(), userId), 0), 1)),
        &intOf);
}

QCoro::Task<SubjectCollect> SubjectApi::createSubjectCollect(qint64 subjectId, QString fileName,
                                                             QString path, qint64 stat) {
    Json body = Json::object();
    body["subjectId"] = subjectId;
    body["fileName"] = fileName.toStdString();
    body["path"] = path.toStdString();
    body["stat"] = stat;
    return decodeData<SubjectCollect>(
        dioClient().post(ResearchEndpoints::createSubjectCollect(), std::move(body)),
        &SubjectCollect::fromJson);
}

QCoro::Task<framework::FileUploadResp> SubjectApi::uploadSubjectFile(
    QString url, QString environment, qint64 id, QString filePath,
    framework::ProgressCallback progress) {
    return decodeData<framework::FileUploadResp>(
        dioClient().upload(withId(withText(url, environment), id), std::move(progress),
                           std::move(filePath)),
        &framework::FileUploadResp::fromJson);
}

QCoro::Task<framework::FileUploadResp> SubjectApi::uploadSubjectPicture(
    QString environment, qint64 id, QString filePath, framework::ProgressCallback progress) {
    return uploadSubjectFile(ResearchEndpoints::uploadSubjectPicture(), std::move(environment), id,
                             std::move(filePath), std::move(progress));
}

QCoro::Task<framework::FileUploadResp> SubjectApi::uploadSubjectAudio(
    QString environment, qint64 id, QString filePath, framework::ProgressCallback progress) {
    return uploadSubjectFile(ResearchEndpoints::uploadSubjectAudio(), std::move(environment), id,
                             std::move(filePath), std::move(progress));
}

QCoro::Task<framework::FileUploadResp> SubjectApi::transferSubjectAudio(QString environment,
                                                                        qint64 id) {
    return decodeData<framework::FileUploadResp>(
        dioClient().put(
            withId(withText(ResearchEndpoints::transferSubjectAudio(), environment), id)),
        &framework::FileUploadResp::fromJson);
}

QCoro::Task<framework::PageResult<SubjectCollect>> SubjectApi::queryCollectPage(qint64 current,
                                                                                qint64 subjectId) {
    Json body = Json::object();
    body["subjectId"] = subjectId;
    body["current"] = current;
    body["size"] = 9;
    return decodeData<framework::PageResult<SubjectCollect>>(
        dioClient().post(ResearchEndpoints::queryCollectPage(), std::move(body)),
        &pageOf<SubjectCollect>);
}

QCoro::Task<SubjectCollect> SubjectApi::updateCollectRemark(qint64 id, QString text) {
    return decodeData<SubjectCollect>(
        dioClient().post(ResearchEndpoints::updateCollectRemark(),
                         framework::IdContentRequest{id, std::move(text)}.toJson()),
        &SubjectCollect::fromJson);
}

QCoro::Task<SubjectCollect> SubjectApi::hideSubjectCollect(qint64 id) {
    return decodeData<SubjectCollect>(
        dioClient().post(ResearchEndpoints::hideSubjectCollect(), Json{{"id", id}}),
        &SubjectCollect::fromJson);
}

QCoro::Task<> SubjectApi::downloadSubjectCollect(qint64 id, QString savePath,
                                                 framework::ProgressCallback progress) {
    try {
        co_await dioClient().download(withId(ResearchEndpoints::downloadSubjectCollect(), id),
                                      std::move(progress), std::move(savePath));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

}  // namespace models
