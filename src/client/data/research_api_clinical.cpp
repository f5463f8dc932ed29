#include "client/data/api_decoding.h"
#include "client/data/research_api.h"
#include "framework/data/network/endpoints.h"

namespace client {

using framework::Endpoints;
using framework::Json;
using framework::PageResult;
using framework::ResearchEndpoints;

QCoro::Task<PageResult<models::OdsPatientAdmission>> ResearchApi::queryAdmissionPage(
    qint64 current, bool scoringTask, bool dialogTask, bool excludeReceived, QString keyword,
    QString keyId) {
    return decodeData<PageResult<models::OdsPatientAdmission>>(
        dioClient().post(ResearchEndpoints::queryAdmissionPage(),
                         Json{{"current", current},
                              {"size", 20},
                              {"scoringTask", scoringTask},
                              {"dialogTask", dialogTask},
                              {"excludeReceived", excludeReceived},
                              {"keyword", keyword.toStdString()},
                              {"keyId", keyId.toStdString()}}),
        &pageOfData<models::OdsPatientAdmission>);
}

QCoro::Task<QList<models::OdsPatientAdmission>> ResearchApi::randomAdmissionPage(QString keyword) {
    return decodeData<QList<models::OdsPatientAdmission>>(
        dioClient().post(ResearchEndpoints::randomAdmissionList(),
                         Json{{"keyword", keyword.toStdString()}, {"count", 50}}),
        &listOfData<models::OdsPatientAdmission>);
}

QCoro::Task<QueryAdmissionRecord> ResearchApi::queryAdmissionRecord(QString admissionId) {
    return decodeData<QueryAdmissionRecord>(
        dioClient().get(withText(Endpoints::queryAdmissionRecord(), admissionId)),
        &QueryAdmissionRecord::fromJson);
}

QCoro::Task<PageResult<models::AdsPatientInfo>> ResearchApi::queryPatientPage(
    AdsPatientPageQuery query) {
    return decodeData<PageResult<models::AdsPatientInfo>>(
        dioClient().post(Endpoints::patientPage(), query.toJson()),
        &pageOfData<models::AdsPatientInfo>);
}

QCoro::Task<models::AdsPatientDetail> ResearchApi::patientDetail(QString empi, qint64 admissionId) {
    return decodeData<models::AdsPatientDetail>(
        dioClient().get(withId(withText(Endpoints::patientDetail(), empi), admissionId)),
        &models::AdsPatientDetail::fromJson);
}

QCoro::Task<models::AdsPatientInfo> ResearchApi::patientRating(QString empi, qint64 stars) {
    return decodeData<models::AdsPatientInfo>(
        dioClient().get(withId(withText(Endpoints::patientRating(), empi), stars)),
        &models::AdsPatientInfo::fromJson);
}

QCoro::Task<qint64> ResearchApi::updatePatientCode(qint64 patientId, QString code) {
    return decodeData<qint64>(
        dioClient().post(Endpoints::updatePatientCode(),
                         Json{{"id", patientId}, {"code", code.toStdString()}}),
        &intOfData);
}

QCoro::Task<qint64> ResearchApi::recordInquirySave(DwdRecordInquiryRequest request) {
    return decodeData<qint64>(dioClient().post(Endpoints::recordInquirySave(), request.toJson()),
                              &intOfData);
}

QCoro::Task<PageResult<DwdRecordInquiry>> ResearchApi::recordInquiryPage(
    DwdRecordInquiryQuery query) {
    return decodeData<PageResult<DwdRecordInquiry>>(
        dioClient().post(Endpoints::recordInquiryPage(), query.toJson()),
        &pageOfData<DwdRecordInquiry>);
}

QCoro::Task<PageResult<DwdRecordInquiry>> ResearchApi::recordDialogPage(qint64 current) {
    return decodeData<PageResult<DwdRecordInquiry>>(
        dioClient().post(Endpoints::recordInquiryPage(), Json{{"current", current}, {"size", 20}}),
        &pageOfData<DwdRecordInquiry>);
}

QCoro::Task<qint64> ResearchApi::recordInquiryUpdate(DwdRecordInquiryUpdateRequest request) {
    return decodeData<qint64>(dioClient().post(Endpoints::recordInquiryUpdate(), request.toJson()),
                              &intOfData);
}

QCoro::Task<qint64> ResearchApi::recordInquiryDelete(IdRequest request) {
    return decodeData<qint64>(dioClient().post(Endpoints::recordInquiryDelete(), request.toJson()),
                              &intOfData);
}

QCoro::Task<DwdScoringManual> ResearchApi::recordScoring(DwdManualUpdateRequest request) {
    return decodeData<DwdScoringManual>(
        dioClient().post(Endpoints::recordScoring(), request.toJson()),
        &DwdScoringManual::fromJson);
}

QCoro::Task<QList<DwdScoringManual>> ResearchApi::recordScoringList(DwdScoringListRequest request) {
    return decodeData<QList<DwdScoringManual>>(
        dioClient().post(Endpoints::recordScoringList(), request.toJson()),
        &listOfData<DwdScoringManual>);
}

QCoro::Task<QList<DwdScoringManualSimple>> ResearchApi::recordScoringListSimple(
    DwdScoringListRequest request) {
    return decodeData<QList<DwdScoringManualSimple>>(
        dioClient().post(Endpoints::recordScoringListSimple(), request.toJson()),
        &listOfData<DwdScoringManualSimple>);
}

QCoro::Task<QList<DwdScoringAutomatic>> ResearchApi::autoScoringList(
    DwdScoringListRequest request) {
    return decodeData<QList<DwdScoringAutomatic>>(
        dioClient().post(Endpoints::autoScoringList(), request.toJson()),
        &listOfData<DwdScoringAutomatic>);
}

QCoro::Task<qint64> ResearchApi::scoringManualDelete(IdRequest request) {
    return decodeData<qint64>(dioClient().post(Endpoints::scoringManualDelete(), request.toJson()),
                              &intOfData);
}

}  // namespace client
