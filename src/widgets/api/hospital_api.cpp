#include "widgets/api/hospital_api.h"

#include <QDateTime>
#include <QUrl>

#include "framework/core/clock.h"
#include "framework/data/network/endpoints.h"
#include "framework/utils/date_utils.h"

namespace widgets {

using framework::Endpoints;
using framework::HospitalEndpoints;
using framework::Json;
using framework::JsonTypeError;

namespace {

Json orNull(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }

QString withSegment(const QString& url, const QString& segment) {
    return url + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

QString withSegment(const QString& url, qint64 segment) {
    return url + u'/' + QString::number(segment);
}

const Json& expectObject(const Json& data) {
    if (!data.is_object()) throw JsonTypeError("data", "the reply holds no object");
    return data;
}

template <class T>
QList<T> listOf(const Json& data) {
    if (!data.is_array()) throw JsonTypeError("data", "the reply holds no list");
    QList<T> out;
    out.reserve(qsizetype(data.size()));
    for (const Json& e : data) out.append(T::fromJson(e));
    return out;
}

}  // namespace

template <class T>
QCoro::Task<QList<T>> HospitalApi::window(QString url, QString patIdNo, QString patIndex,
                                          std::optional<qint64> startTime,
                                          std::optional<qint64> endTime) {
    Json body = Json::object();
    body["patIdNo"] = patIdNo;
    body["patIndex"] = patIndex;
    body["startTime"] = orNull(startTime);
    body["endTime"] = orNull(endTime);
    return decodeData<QList<T>>(dioClient().post(url, std::move(body)), &listOf<T>);
}

template <class T>
QCoro::Task<T> HospitalApi::record(QString url) {
    return decodeData<T>(dioClient().get(url),
                         [](const Json& data) { return T::fromJson(expectObject(data)); });
}

#define WINDOW_QUERY(Record, name)                                                               \
    QCoro::Task<QList<models::Record>> HospitalApi::name(QString patIdNo, QString patIndex,      \
                                                         std::optional<qint64> startTime,        \
                                                         std::optional<qint64> endTime) {        \
        return window<models::Record>(Endpoints::name(), patIdNo, patIndex, startTime, endTime); \
    }

WINDOW_QUERY(OraPatientTest, queryOraPatientTestsSimple)
WINDOW_QUERY(OraPatientExam, queryOraPatientExamsSimple)
WINDOW_QUERY(OraPatientProcess, queryOraPatientProcessesSimple)
WINDOW_QUERY(OraPatientDischarge, queryOraPatientDischargesSimple)
WINDOW_QUERY(OraPatientAdmission, queryOraPatientAdmissionsSimple)
WINDOW_QUERY(OraOutPatientRecord, queryOraOutPatientRecordsSimple)
WINDOW_QUERY(OraPatientOrder, queryOraPatientOrdersSimple)
WINDOW_QUERY(OraPatientDiagnosis, queryOraPatientDiagnosesSimple)
WINDOW_QUERY(OraPatientVisit, queryOraPatientVisitsSimple)
#undef WINDOW_QUERY

QCoro::Task<models::OraPatientProcess> HospitalApi::queryOraPatientProcess(qint64 id) {
    return record<models::OraPatientProcess>(
        withSegment(HospitalEndpoints::queryOraPatientProcess(), id));
}

QCoro::Task<models::OraPatientDischarge> HospitalApi::queryOraPatientDischarge(qint64 id) {
    return record<models::OraPatientDischarge>(
        withSegment(HospitalEndpoints::queryOraPatientDischarge(), id));
}

QCoro::Task<models::OraPatientAdmission> HospitalApi::queryOraPatientAdmission(qint64 id) {
    return record<models::OraPatientAdmission>(
        withSegment(HospitalEndpoints::queryOraPatientAdmission(), id));
}

QCoro::Task<models::OraOutPatientRecord> HospitalApi::queryOutPatientRecord(Json id) {
    QString url;
    if (id.is_number_integer()) {
        url = withSegment(HospitalEndpoints::queryOutPatientRecord(), id.get<qint64>());
    } else if (id.is_string()) {
        url = withSegment(HospitalEndpoints::queryOutPatientRecord(),
                          framework::json::utf8Text(id.get<std::string>()));
    } else {
        throw JsonTypeError("id", "an out-patient record id is an integer or a text");
    }
    co_return co_await record<models::OraOutPatientRecord>(url);
}

QCoro::Task<models::OraPatientProfile> HospitalApi::queryOraPatientProfile(qint64 clinicalId) {
    return record<models::OraPatientProfile>(
        withSegment(Endpoints::queryOraPatientProfile(), clinicalId));
}

QCoro::Task<QString> HospitalApi::queryOraPatientTestDetail(QString testId) {
    if (testId.isEmpty() || testId == QLatin1String("-1")) co_return QString();
    co_return co_await decodeData<QString>(
        dioClient().get(withSegment(HospitalEndpoints::queryOraPatientTestDetail(), testId)),
        [](const Json& data) { return framework::json::toString(data, "data"); });
}

QCoro::Task<QList<models::OraDept>> HospitalApi::queryDeptListByType(qint64 type) {
    return decodeData<QList<models::OraDept>>(
        dioClient().get(withSegment(HospitalEndpoints::queryDeptListByType(), type)),
        &listOf<models::OraDept>);
}

QCoro::Task<models::OraPatientProfile> HospitalApi::queryOraPatientProfileSimple(
    QString patIdNo, QString patIndex, std::optional<qint64> startTime,
    std::optional<qint64> endTime) {
    Json body = Json::object();
    body["patIdNo"] = patIdNo;
    body["patIndex"] = patIndex;
    body["visitNo"] = "";
    body["startTime"] = orNull(startTime);
    body["endTime"] = orNull(endTime);
    return decodeData<models::OraPatientProfile>(
        dioClient().post(Endpoints::queryOraPatientProfileSimple(), std::move(body)),
        [](const Json& data) { return models::OraPatientProfile::fromJson(expectObject(data)); });
}

QCoro::Task<models::UserProfile> HospitalApi::switchCreateUserProfile(QString patIdNo,
                                                                      QString patIndex) {
    Json body = Json::object();
    body["patIdNo"] = patIdNo;
    body["patIndex"] = patIndex;
    body["visitNo"] = "";
    return decodeData<models::UserProfile>(
        dioClient().post(HospitalEndpoints::switchCreateUserProfile(), std::move(body)),
        [](const Json& data) { return models::UserProfile::fromJson(expectObject(data)); });
}

QCoro::Task<framework::PageResult<models::OraPatientProfile>> HospitalApi::queryOraPatientPage(
    qint64 current, qint64 size, QString deptCode, QString isInhosp, QString keyword) {
    Json body = Json::object();
    body["current"] = current;
    body["size"] = size;
    body["deptCode"] = deptCode;
    body["isInhosp"] = isInhosp;
    body["isSelectDiagnosis"] = true;
    body["isSelectAiData"] = false;
    if (!keyword.isEmpty()) body["keyword"] = keyword;
    return decodeData<framework::PageResult<models::OraPatientProfile>>(
        dioClient().post(Endpoints::queryOraPatientPage(), std::move(body)), [](const Json& data) {
            return framework::PageResult<models::OraPatientProfile>::fromJson(
                data, &models::OraPatientProfile::fromJson);
        });
}

QCoro::Task<framework::PageResult<models::OraPatientVisit>> HospitalApi::queryOutPatientPage(
    qint64 current, qint64 size, QString deptCode, QString keyword, std::optional<qint64> startTime,
    std::optional<qint64> endTime) {
    const QDateTime now = framework::Clock::now();
    qint64 start = 0;
    qint64 end = 0;
    if (!startTime) {
        start =
            QDateTime(framework::sameDayYearEarlier(now.date()), QTime(0, 0)).toMSecsSinceEpoch();
        end = QDateTime(now.date().addDays(1), QTime(23, 59, 59)).toMSecsSinceEpoch();
    } else {
        start = *startTime;
        end = endTime.value_or(now.toMSecsSinceEpoch());
    }
    Json body = Json::object();
    body["current"] = current;
    body["size"] = size;
    body["visitType"] = 2;
    body["deptCode"] = deptCode;
    if (!keyword.isEmpty()) body["keyword"] = keyword;
    body["startTime"] = start;
    body["endTime"] = end;
    return decodeData<framework::PageResult<models::OraPatientVisit>>(
        dioClient().post(Endpoints::queryOutPatientPage(), std::move(body)), [](const Json& data) {
            return framework::PageResult<models::OraPatientVisit>::fromJson(
                data, &models::OraPatientVisit::fromJson);
        });
}

}  // namespace widgets
