#include "devserver/endpoints/hospital_endpoints.h"

#include <QDateTime>
#include <QFile>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_workspace_seed.h"

namespace devserver {

namespace {

Json inpatient(const char* patIdNo, const char* name, const char* sex, Json birthDate,
               const char* bedNo, Json careLevel, const char* isInhosp) {
    return Json{{"inhospNo", nullptr},
                {"patIdNo", patIdNo},
                {"patientName", name},
                {"patientNo", std::string("N") + (patIdNo + 1)},
                {"visitNo", nullptr},
                {"sexName", sex},
                {"occupation", "汉"},
                {"birthDate", birthDate},
                {"height", 168},
                {"weight", 60},
                {"bmi", 22.5},
                {"isInhosp", isInhosp},
                {"inhospDept", "精神二科"},
                {"deptCode", "3"},
                {"inhospWard", "二病区"},
                {"wardNo", "W02"},
                {"bedNo", bedNo},
                {"doctorName", "孙医生"},
                {"doctorIndexNo", "D05"},
                {"primaryDoctorName", nullptr},
                {"primaryDoctorIndex", nullptr},
                {"fellowDoctorName", nullptr},
                {"fellowDoctorIndex", nullptr},
                {"careLevel", careLevel},
                {"firstVisitTime", "2025-06-01 08:00:00"},
                {"lastVisitTime", nullptr},
                {"diagnosis", "焦虑障碍"},
                {"chiefComplaint", "紧张不安"},
                {"inquiryCount", 0},
                {"recordCount", 1}};
}

// The shared hospital records, with inpatients of every care level, a bed number that is no
// number, a patient without birth date, a discharged one, and a visit whose time is no date.
Json loadFixture() {
    QFile file(QStringLiteral(":/devserver/ora_records.json"));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("hospital fixture missing");
    Json records = framework::json::parse(file.readAll());
    Json& profiles = records["OraPatientProfile"];
    profiles.push_back(inpatient("P0004", "王芳", "女", "1990-03-08", "ABCDE", "特级", "是"));
    profiles.push_back(inpatient("P0005", "刘洋", "男", "1975-11-20", "3", "一级", "是"));
    profiles.push_back(inpatient("P0006", "陈晨", "未知", nullptr, "12", "三", "是"));
    profiles.push_back(inpatient("P0007", "赵磊", "男", "1968-01-30", "8", nullptr, "否"));
    Json visit = records["OraPatientVisit"][0];
    visit["visitNo"] = "V0009";
    visit["serialNo"] = "S-90";
    visit["inhospTime"] = "上午";
    visit["visitType"] = 2;
    visit["patientName"] = profiles[3]["patientName"];
    visit["patIdNo"] = profiles[3]["patIdNo"];
    visit["patientNo"] = profiles[3]["patientNo"];
    visit["profile"] = profiles[3];
    records["OraPatientVisit"].push_back(visit);
    return records;
}

// Discharged is "否" (or "0"); anything else, also no value, counts as in hospital.
bool inHospital(const Json& profile) {
    const Json& v = profile.value("isInhosp", Json());
    return !(v == "否" || v == "0");
}

QString textOf(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer()) return QString::number(v.get<qint64>());
    return {};
}

// A window body must carry its four keys, the bounds as integers or null.
QString windowPatient(const DevRequest& r) {
    const QString patIdNo = bodyString(r, "patIdNo");
    bodyString(r, "patIndex");
    for (const char* key : {"startTime", "endTime"}) {
        const Json& v = bodyValue(r, key);
        if (!v.is_null() && !v.is_number_integer()) {
            throw EnvelopeError(400, QStringLiteral("参数错误: ") + QLatin1String(key));
        }
    }
    return patIdNo;
}

Json recordsOf(const Json& list, const QString& patIdNo) {
    Json out = Json::array();
    for (const Json& e : list) {
        if (textOf(e.value("patIdNo", Json())) == patIdNo) out.push_back(e);
    }
    return out;
}

// The window lists carry the short form of the long records, as the hospital's system sends
// them: the texts that the full record (its own endpoint) adds are null.
Json shortForms(Json list, const std::string& record) {
    static const std::map<std::string, std::vector<const char*>> longTexts{
        {"OraOutPatientRecord", {"hisPresent", "hisPast", "exaMental"}},
        {"OraPatientAdmission", {"hisPresent", "hisPast", "exaPhysical"}},
        {"OraPatientDischarge", {"inhospStatus", "outshopStatus", "process"}},
        {"OraPatientProcess", {"recordContent", "diaBasis", "treatPlan"}}};
    const auto found = longTexts.find(record);
    if (found == longTexts.end()) return list;
    for (Json& e : list) {
        for (const char* key : found->second) e[key] = nullptr;
    }
    return list;
}

Json byId(const Json& list, const Json& more, const QString& id) {
    for (const Json* records : {&list, &more}) {
        for (const Json& e : *records) {
            if (textOf(e.value("id", Json())) == id) return e;
        }
    }
    throw EnvelopeError(406, QStringLiteral("记录不存在"));
}

Json page(const Json& rows, qint64 current, qint64 size) {
    Json result = Json::array();
    const qint64 first = (current - 1) * size;
    for (qint64 i = first; i >= 0 && i < qint64(rows.size()) && i < first + size; ++i) {
        result.push_back(rows[size_t(i)]);
    }
    return Json{{"result", result},
                {"page", Json{{"current", current}, {"size", size}, {"total", rows.size()}}}};
}

bool containsKeyword(const Json& row, const DevRequest& r) {
    if (!r.body.contains("keyword")) return true;
    const std::string keyword = bodyString(r, "keyword").toStdString();
    return row.dump().find(keyword) != std::string::npos;
}

Json clinicalUser(const QString& patIdNo, qint64 id, qint64 doctorId) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return Json{{"id", id},
                {"doctorId", doctorId},
                {"name", patIdNo == QLatin1String("P0001") ? "李明" : "患者"},
                {"clinicalNum", patIdNo},
                {"type", 1},
                {"status", 1},
                {"gender", 1},
                {"age", 45},
                {"createTime", now},
                {"updateTime", now}};
}

}  // namespace

void registerHospitalEndpoints(DevServer& server) {
    const auto records = std::make_shared<const Json>(loadFixture());
    // Subject 6's patient: records of every kind, kept out of the patient and visit pages.
    const auto subjectRecords = std::make_shared<const Json>(subjectPatientRecords());
    const struct {
        const char* path;
        const char* record;
    } windows[] = {
        {"/workbench/queryOraPatientTestsSimple", "OraPatientTest"},
        {"/workbench/queryOraPatientExamsSimple", "OraPatientExam"},
        {"/workbench/queryOraPatientProcessesSimple", "OraPatientProcess"},
        {"/workbench/queryOraPatientDischargesSimple", "OraPatientDischarge"},
        {"/workbench/queryOraPatientAdmissionsSimple", "OraPatientAdmission"},
        {"/workbench/queryOraOutPatientRecordsSimple", "OraOutPatientRecord"},
        {"/workbench/queryOraPatientOrdersSimple", "OraPatientOrder"},
        {"/workbench/queryOraPatientDiagnosesSimple", "OraPatientDiagnosis"},
        {"/workbench/queryOraPatientVisitsSimple", "OraPatientVisit"},
    };
    for (const auto& w : windows) {
        const std::string record = w.record;
        server.addEndpoint(
            QLatin1String(w.path), [records, subjectRecords, record](const DevRequest& r) {
                const QString patient = windowPatient(r);
                Json list = recordsOf((*records)[record], patient);
                for (Json& e : recordsOf(subjectRecords->value(record, Json::array()), patient)) {
                    list.push_back(std::move(e));
                }
                return ok(shortForms(std::move(list), record));
            });
    }
    const struct {
        const char* path;
        const char* record;
    } singles[] = {
        {"/workbench/queryOraPatientProcess/{id}", "OraPatientProcess"},
        {"/workbench/queryOraPatientDischarge/{id}", "OraPatientDischarge"},
        {"/workbench/queryOraPatientAdmission/{id}", "OraPatientAdmission"},
        {"/workbench/queryOutPatientRecord/{id}", "OraOutPatientRecord"},
    };
    for (const auto& s : singles) {
        const std::string record = s.record;
        server.addEndpoint(
            QLatin1String(s.path), [records, subjectRecords, record](const DevRequest& r) {
                return ok(byId((*records)[record], (*subjectRecords)[record], r.pathId));
            });
    }
    server.addEndpoint("/workbench/queryOraPatientProfile/{id}", [records](const DevRequest& r) {
        const Json& profiles = (*records)["OraPatientProfile"];
        if (r.pathId == QLatin1String("101")) return ok(profiles[0]);
        if (r.pathId == QLatin1String("102")) return ok(profiles[1]);
        throw EnvelopeError(406, QStringLiteral("患者不存在"));
    });
    server.addEndpoint("/workbench/queryOraPatientTestDetail/{id}", [records, subjectRecords](
                                                                        const DevRequest& r) {
        if (r.pathId == kEmptyDetailTestId) return ok(Json(""));
        Json tests = (*records)["OraPatientTest"];
        for (const Json& t : (*subjectRecords)["OraPatientTest"]) tests.push_back(t);
        for (const Json& t : tests) {
            if (textOf(t.value("testId", Json())) == r.pathId) {
                return ok(QStringLiteral("%1：结果均在参考范围内").arg(textOf(t["testName"])));
            }
        }
        throw EnvelopeError(406, QStringLiteral("检验不存在"));
    });
    server.addEndpoint("/workbench/queryDeptListByType/{id}", [](const DevRequest& r) {
        if (r.pathId == QLatin1String("1")) {
            return ok(Json::array({Json{{"id", 2}, {"name", "精神一科"}, {"code", "2"}},
                                   Json{{"id", 3}, {"name", "精神二科"}, {"code", "3"}},
                                   Json{{"id", 0}, {"name", "我的患者"}, {"code", "0"}}}));
        }
        if (r.pathId == QLatin1String("2")) {
            return ok(Json::array({Json{{"id", 17}, {"name", "心身一科"}, {"code", "17"}},
                                   Json{{"id", 18}, {"name", "睡眠门诊"}, {"code", "18"}},
                                   Json{{"id", 0}, {"name", "我的患者"}, {"code", "0"}}}));
        }
        throw EnvelopeError(400, QStringLiteral("参数错误: type"));
    });
    server.addEndpoint("/workbench/switchCreateUserClinical", [records](const DevRequest& r) {
        const QString patIdNo = bodyString(r, "patIdNo");
        bodyString(r, "patIndex");
        if (!bodyString(r, "visitNo").isEmpty()) throw EnvelopeError(400, "参数错误: visitNo");
        const Json& profiles = (*records)["OraPatientProfile"];
        for (size_t i = 0; i < profiles.size(); ++i) {
            if (textOf(profiles[i]["patIdNo"]) == patIdNo) {
                return ok(clinicalUser(patIdNo, qint64(101 + i), r.accountId.value_or(0)));
            }
        }
        throw EnvelopeError(406, QStringLiteral("患者不存在"));
    });
    server.addEndpoint("/workbench/queryOraPatientPage", [records](const DevRequest& r) {
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        const QString deptCode = bodyString(r, "deptCode");
        const bool wantInHospital = bodyString(r, "isInhosp") != QStringLiteral("否");
        bodyBool(r, "isSelectDiagnosis");
        bodyBool(r, "isSelectAiData");
        Json rows = Json::array();
        for (const Json& p : (*records)["OraPatientProfile"]) {
            const bool inDept =
                deptCode == QLatin1String("-1") || textOf(p.value("deptCode", Json())) == deptCode;
            if (inDept && inHospital(p) == wantInHospital && containsKeyword(p, r)) {
                rows.push_back(p);
            }
        }
        return ok(page(rows, current, size));
    });
    server.addEndpoint("/workbench/queryOutPatientPage", [records](const DevRequest& r) {
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        if (bodyInt(r, "visitType") != 2) throw EnvelopeError(400, "参数错误: visitType");
        bodyString(r, "deptCode");
        bodyInt(r, "startTime");
        bodyInt(r, "endTime");
        Json rows = Json::array();
        for (const Json& v : (*records)["OraPatientVisit"]) {
            if (containsKeyword(v, r)) rows.push_back(v);
        }
        return ok(page(rows, current, size));
    });
}

}  // namespace devserver
