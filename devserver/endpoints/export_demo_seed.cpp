#include "devserver/endpoints/export_demo_seed.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <string>

#include "devserver/dev_database.h"

namespace devserver {

namespace {

constexpr qint64 kDemoDayMs = 24 * 60 * 60 * 1000;
constexpr const char* kGroupNames[] = {"演示甲组", "演示乙组"};
constexpr const char* kSurnames[] = {"陈", "林", "黄", "何", "罗", "高"};
constexpr const char* kGiven[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// The hospital keys (subjectNo, subjectIndex) of the first three subjects; the rest have none.
struct PatientKeys {
    const char* number;
    const char* index;
};
constexpr PatientKeys kPatientKeys[] = {{"C101", "IDX101"}, {"C102", "IDX102"}, {"IDX102", ""}};

Json optionalText(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

// A project's run of seeded subjects; only the first cohort's leading subjects are patients.
struct Cohort {
    qint64 firstId;
    qint64 count;
    qint64 projectId;
    const char* projectName;
    const char* numberPrefix;
    bool patients;
};
constexpr Cohort kCohorts[] = {{kExportDemoFirstSubjectId, kExportDemoSubjectCount,
                                kExportDemoProjectId, "演示项目", "E", true},
                               {kExportPagedFirstSubjectId, kExportPagedSubjectCount,
                                kExportPagedProjectId, "演示分页项目", "P", false}};

qint64 cohortGroup(const Cohort& cohort, int i) {
    return cohort.patients ? kExportDemoGroupIds[i % 2] : kExportPagedGroupId;
}

Json demoSubject(const Cohort& cohort, int i, qint64 owner, qint64 now) {
    const qint64 id = cohort.firstId + i;
    const qint64 enrolled = now - qint64(i) * 6 * kDemoDayMs - kDemoDayMs;
    const qint64 group = cohortGroup(cohort, i);
    const PatientKeys keys = cohort.patients && i < 3 ? kPatientKeys[i] : PatientKeys{"", ""};
    const std::string number = QStringLiteral("%1%2")
                                   .arg(QLatin1String(cohort.numberPrefix))
                                   .arg(i + 1, 3, 10, QLatin1Char('0'))
                                   .toStdString();
    Json d = Json::object();
    d["id"] = id;
    d["userId"] = i % 3 == 2 ? -1 : 69000 + id;  // 70001 for the first
    d["clinicalId"] = nullptr;
    d["researchId"] = owner;
    d["name"] = std::string(kSurnames[i % 6]) + kGiven[i / 6];
    d["gender"] = i % 5 == 4 ? 0 : 1 + i % 2;
    d["age"] = 20 + i % 45;
    d["projectId"] = cohort.projectId;
    d["groupId"] = group;
    d["status"] = 1;
    d["subjectNum"] = i % 7 == 6 ? Json(nullptr) : Json(number);
    d["subjectIndex"] = optionalText(keys.index);
    d["subjectNo"] = optionalText(keys.number);
    d["remark"] = nullptr;
    d["code"] = "EXP" + std::to_string(id);
    d["phoneNumber"] = nullptr;
    d["reportActivity"] = "{}";
    d["deviceActivity"] = "{}";
    d["baseTime"] = enrolled;
    d["createTime"] = enrolled;
    d["updateTime"] = enrolled;
    d["researchName"] = "演示研究员";
    d["projectName"] = cohort.projectName;
    d["groupName"] = cohort.patients ? kGroupNames[i % 2] : "分页组";
    for (const char* key :
         {"assistantId", "assistantName", "collectionName", "guardianName", "guardianPhone",
          "caregiverName", "relationship", "familyNum", "familyAge"}) {
        d[key] = nullptr;
    }
    d["referrerName"] = "刘医生";
    d["mainProgress"] = i % 100;
    d["mainAverage"] = 3;
    d["subProgress"] = i % 50;
    d["subAverage"] = 2;
    d["taskProgress"] = i % 12;
    d["taskTotal"] = 12;
    return d;
}

}  // namespace

void seedExportDemoSubjects(DevDatabase& database) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 owner = database.demoAccountId();
    SQLite::Statement q(database.db(),
                        "INSERT OR IGNORE INTO research_subjects (id, group_id, name, subject_num,"
                        " create_time, owner_id, doc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Cohort& cohort : kCohorts) {
        for (int i = 0; i < cohort.count; ++i) {
            const Json doc = demoSubject(cohort, i, owner, now);
            q.bind(1, static_cast<int64_t>(doc["id"].get<qint64>()));
            q.bind(2, static_cast<int64_t>(doc["groupId"].get<qint64>()));
            q.bind(3, doc["name"].get<std::string>());
            q.bind(4, doc["subjectNum"].is_string() ? doc["subjectNum"].get<std::string>() : "");
            q.bind(5, static_cast<int64_t>(doc["createTime"].get<qint64>()));
            q.bind(6, static_cast<int64_t>(owner));
            q.bind(7, doc.dump());
            q.exec();
            q.reset();
        }
    }
}

qint64 subjectProjectId(const Json& subject) {
    const auto it = subject.find("projectId");
    return it != subject.end() && it->is_number_integer() ? it->get<qint64>() : 1;
}

bool isExportDemoSubject(qint64 subjectId) {
    return subjectId >= kExportDemoFirstSubjectId &&
           subjectId < kExportDemoFirstSubjectId + kExportDemoSubjectCount;
}

bool PagedProjectFault::failsNow(qint64 projectId, qint64 current) {
    if (projectId != kExportPagedProjectId || current != kExportPagedFailingPage) return false;
    return !_failed.exchange(true);
}

bool patientHasRecords(const QString& patIdNo) { return patIdNo != QLatin1String("IDX102"); }

}  // namespace devserver
