#include "devserver/endpoints/review_fixtures.h"

#include <QDateTime>

#include "devserver/endpoints/json_record_store.h"
#include "devserver/envelope.h"
#include "devserver/http_types.h"

namespace devserver::review {

namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
// 2026-01-05 09:00 UTC: admissions are counted back from here.
constexpr qint64 kBaseTime = 1767603600000;

struct SeedPatient {
    qint64 id;
    const char* empi;
    const char* gender;
    qint64 age;
    const char* dept;
    std::optional<qint64> stars;
    const char* diagnosis;
    const char* diagnosisCode;  // nullptr: none
    int admissionCount;
    qint64 owner;
};

const SeedPatient kPatients[] = {
    {1, "E1001", "男", 45, "精神科", 4, "抑郁发作", "F32.1", 20, 0},
    {2, "E1002", "女", 32, "心理科", std::nullopt, "焦虑障碍", nullptr, 12, 0},
    {3, kSlowEmpi, "女", 28, "精神科", 3, "广泛性焦虑障碍", "F41.1", 8, 0},
    {4, kSlashEmpi, "男", 60, "老年精神科", 2, "睡眠障碍", "G47.0", 5, 0},
    {9, kOtherEmpi, "女", 51, "精神科", 5, "双相障碍", "F31.3", 2, kOtherAccountId},
};

const SeedPatient* seedById(qint64 id) {
    for (const SeedPatient& p : kPatients) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

JsonRecordStore edits(DevDatabase& database) {
    return JsonRecordStore(database, QStringLiteral("review_patient_edit"));
}

Json patientJson(DevDatabase& database, const SeedPatient& p) {
    Json j;
    j["id"] = p.id;
    j["empi"] = p.empi;
    j["gender"] = p.gender;
    j["age"] = p.age;
    j["dept"] = p.dept;
    j["score"] = 80.5;
    j["stars"] = p.stars ? Json(*p.stars) : Json();
    j["visitCount"] = p.admissionCount + 1;
    j["diagnosis"] = p.diagnosis;
    j["diagnosisCode"] = p.diagnosisCode ? Json(p.diagnosisCode) : Json();
    j["diagnosisDetail"] = Json();
    j["recordCount"] = p.admissionCount;
    j["admissionCount"] = p.admissionCount;
    j["dischargeCount"] = 1;
    j["recordScore"] = 3.5;
    j["admissionScore"] = 4.0;
    j["dischargeScore"] = 3.0;
    j["inquiryCount"] = 2;
    j["automaticScore"] = 2;
    j["manualScore"] = 3;
    j["earliestTime"] = kBaseTime - p.admissionCount * 30 * kDayMs;
    j["recentTime"] = kBaseTime - p.id * kDayMs;
    j["createTime"] = kBaseTime - 400 * kDayMs;
    j["updateTime"] = kBaseTime;
    for (const Json& edit : edits(database).all()) {
        if (edit.value("patientId", qint64(-1)) != p.id) continue;
        for (const char* key : {"stars", "diagnosisCode"}) {
            if (edit.contains(key)) j[key] = edit[key];
        }
    }
    return j;
}

Json diagnosis(const SeedPatient& p, qint64 id, const char* type, const char* code,
               const char* name, qint64 time) {
    return Json{{"id", id},
                {"empi", p.empi},
                {"gender", p.gender},
                {"age", p.age},
                {"visitType", "住院"},
                {"type", type},
                {"code", code},
                {"name", name},
                {"dept", p.dept},
                {"serialNumber", "S" + std::to_string(id)},
                {"datetime", time}};
}

qint64 admissionIdOf(const SeedPatient& p, int index) {
    return p.id == 9 ? 9001 + index : p.id * 1000 + 1 + index;
}

Json admissionJson(const SeedPatient& p, int index, const QList<Json>& taskBoards) {
    const qint64 id = admissionIdOf(p, index);
    const qint64 time = kBaseTime - (p.id * kDayMs) - index * 30 * kDayMs;
    const std::string n = std::to_string(index + 1);
    Json j;
    j["id"] = id;
    j["empi"] = p.empi;
    j["gender"] = p.gender;
    j["age"] = p.age;
    j["dept"] = p.dept;
    j["stars"] = p.stars ? Json(*p.stars) : Json();
    j["presentTotal"] = 3;
    j["serialNumber"] = "ZY" + std::to_string(id);
    j["scoringTask"] = true;
    j["dialogTask"] = true;
    j["diagnosis"] = p.diagnosis;
    j["chiefComplaint"] = "情绪低落伴失眠" + n + "月";
    j["hisPresent"] = "患者" + n +
                      "月前无明显诱因出现情绪低落，兴趣减退，入睡困难，早醒，"
                      "自觉精力下降，食欲减退，体重下降约3公斤。曾于门诊就诊，予舍曲林治疗，"
                      "症状部分缓解。近2周症状加重，伴紧张不安，遂来院就诊。";
    j["hisPast"] = "既往体健，否认高血压、糖尿病史，否认药物过敏史。";
    j["hisPersonal"] = "生于原籍，无烟酒嗜好。";
    j["hisMarriage"] = "已婚，育有一子。";
    j["hisMenstrual"] = std::string(p.gender) == "女" ? Json("月经规律。") : Json("无。");
    j["hisFamily"] = "否认家族精神疾病史。";
    j["exaPhysical"] = "体温36.5℃，心肺听诊未见异常。";
    j["exaAuxiliary"] = "血常规、肝肾功能未见异常。";
    j["general"] = "意识清，衣着整洁，接触合作。";
    j["cognitive"] = "未引出幻觉妄想，注意力不集中。";
    j["emotional"] = "情绪低落，焦虑明显。";
    j["actOfWill"] = "意志活动减退，无冲动行为。";
    j["recordTime"] = time;
    Json diagnoses = Json::array();
    diagnoses.push_back(diagnosis(p, id * 10 + 1, "入院诊断",
                                  p.diagnosisCode ? p.diagnosisCode : "", p.diagnosis, time));
    if (index == 0) {
        diagnoses.push_back(
            diagnosis(p, id * 10 + 2, "出院诊断", "F32.0", "轻度抑郁发作", time + 14 * kDayMs));
        diagnoses.push_back(diagnosis(p, id * 10 + 3, "门诊诊断", "G47.0", "失眠", time - kDayMs));
    }
    j["diagnoses"] = std::move(diagnoses);
    Json boards = Json::array();
    for (const Json& board : taskBoards) {
        if (board.value("tableId", qint64(-1)) == id) boards.push_back(board);
    }
    j["taskBoards"] = std::move(boards);
    return j;
}

}  // namespace

void requireOwner(const DevRequest& request, const Json& record) {
    const qint64 owner = record.value("userId", qint64(0));
    if (owner != 0 && owner != request.accountId.value_or(-1)) {
        throw EnvelopeError(406, QStringLiteral("无权操作该记录"));
    }
}

QList<Json> patients(DevDatabase& database) {
    QList<Json> out;
    for (const SeedPatient& p : kPatients) {
        if (p.owner == 0) out.append(patientJson(database, p));
    }
    return out;
}

std::optional<Json> patientByEmpi(DevDatabase& database, const QString& empi) {
    for (const SeedPatient& p : kPatients) {
        if (empi == QString::fromUtf8(p.empi)) return patientJson(database, p);
    }
    return std::nullopt;
}

std::optional<Json> patientById(DevDatabase& database, qint64 id) {
    const SeedPatient* p = seedById(id);
    if (!p) return std::nullopt;
    return patientJson(database, *p);
}

void setPatientValue(DevDatabase& database, qint64 patientId, const char* key, Json value) {
    JsonRecordStore store = edits(database);
    for (Json edit : store.all()) {
        if (edit.value("patientId", qint64(-1)) != patientId) continue;
        edit[key] = std::move(value);
        store.update(edit);
        return;
    }
    Json edit{{"patientId", patientId}};
    edit[key] = std::move(value);
    store.insert(std::move(edit));
}

QList<Json> admissions(const QList<Json>& taskBoards) {
    QList<Json> out;
    for (const SeedPatient& p : kPatients) {
        for (int i = 0; i < p.admissionCount; ++i) out.append(admissionJson(p, i, taskBoards));
    }
    return out;
}

std::optional<Json> admissionById(const QList<Json>& taskBoards, qint64 id) {
    for (const SeedPatient& p : kPatients) {
        for (int i = 0; i < p.admissionCount; ++i) {
            if (admissionIdOf(p, i) == id) return admissionJson(p, i, taskBoards);
        }
    }
    return std::nullopt;
}

qint64 ownerOf(const QString& empi) {
    for (const SeedPatient& p : kPatients) {
        if (empi == QString::fromUtf8(p.empi)) return p.owner;
    }
    return 0;
}

void requirePatientOwner(const DevRequest& request, const QString& empi) {
    requireOwner(request, Json{{"userId", ownerOf(empi)}});
}

Json patientDetail(const Json& patient, const QList<Json>& taskBoards) {
    const SeedPatient* p = seedById(patient["id"].get<qint64>());
    Json info = patient;
    Json list = Json::array();
    Json diagnoses = Json::array();
    for (int i = 0; p && i < p->admissionCount; ++i) {
        Json a = admissionJson(*p, i, taskBoards);
        for (const Json& d : a["diagnoses"]) diagnoses.push_back(d);
        list.push_back(std::move(a));
    }
    Json discharge{{"id", p ? p->id * 100 + 1 : 0},
                   {"empi", patient["empi"]},
                   {"age", patient["age"]},
                   {"dept", patient["dept"]},
                   {"serialNumber", "CY1"},
                   {"process", "入院后予抗抑郁治疗，情绪逐渐好转。"},
                   {"efficacy", "好转"},
                   {"admiDiagnosis", patient["diagnosis"]},
                   {"discDiagnosis", "轻度抑郁发作"},
                   {"admiStatus", "情绪低落"},
                   {"discStatus", "情绪平稳"},
                   {"discOrders", "继续服药，定期复诊。"},
                   {"recordTime", kBaseTime}};
    return Json{{"info", std::move(info)},
                {"diagnoses", std::move(diagnoses)},
                {"records", Json::array()},
                {"admissions", std::move(list)},
                {"discharges", Json::array({std::move(discharge)})},
                {"advices", Json::array()}};
}

}  // namespace devserver::review
