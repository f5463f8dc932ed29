#include "devserver/endpoints/subject_workspace_seed.h"

#include <SQLiteCpp/Statement.h>

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <iterator>
#include <optional>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/gateway/exercise_flow_steps.h"
#include "devserver/gateway/media_flow_steps.h"

namespace devserver {

namespace {

using framework::Json;

constexpr qint64 kWorkspaceDayMs = 24 * 60 * 60 * 1000;
constexpr qint64 kFirstPagedSubject = 201;
constexpr int kPagedSubjects = 40;
// With these the project's three enabled groups hold 80 subjects: 3 in 干预组, 77 in 随访组 and
// none in 对照组, which the subject list's tests keep empty.
constexpr qint64 kFirstSyncSubject = 241;
constexpr int kSyncSubjects = 37;

std::optional<Json> storedSubject(SQLite::Database& db, qint64 id) {
    SQLite::Statement q(db, "SELECT doc FROM research_subjects WHERE id = ?");
    q.bind(1, static_cast<int64_t>(id));
    if (!q.executeStep()) return std::nullopt;
    return framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString()));
}

// Subject `index` (0 to 39) of the paged group, on the keys of an older seeded subject.
Json pagedSubject(Json doc, int index, qint64 demo, qint64 now) {
    static const char* const kSurnames[] = {"周", "吴", "郑", "冯", "陈", "褚", "卫", "蒋"};
    static const char* const kGiven[] = {"一凡", "雨桐", "浩然", "思琪", "子墨"};
    const qint64 id = kFirstPagedSubject + index;
    const std::string number =
        "F" + QStringLiteral("%1").arg(index + 1, 3, 10, QChar(u'0')).toStdString();
    doc["id"] = id;
    doc["name"] = std::string(kSurnames[index % 8]) + kGiven[index / 8];
    doc["subjectNum"] = number;
    doc["subjectIndex"] = std::to_string(id);
    doc["subjectNo"] = "P" + number;
    doc["code"] = "INV" + std::to_string(id);
    doc["gender"] = index % 4;
    doc["age"] = 20 + index;
    doc["groupId"] = kSubjectPagesGroup;
    doc["groupName"] = "随访组";
    doc["status"] = index == 3 ? 0 : 1;
    doc["userId"] = index == 0                    ? Json(0)
                    : index == kPagedSubjects - 1 ? Json(kCalendarSubjectUserId)
                    : index == kPagedSubjects - 2 ? Json(kMalformedScoreUserId)
                                                  : Json(-1);
    doc["clinicalId"] = index == 1 ? Json(0) : Json(nullptr);
    const std::string serial = std::to_string(10000000 + index);
    doc["phoneNumber"] = index % 5 == 4   ? Json(nullptr)
                         : index % 5 == 2 ? Json(serial.substr(0, 8))
                                          : Json("139" + serial);
    if (index == 2) {
        doc["researchId"] = demo + 100;
        doc["researchName"] = "研究助理";
    }
    doc["baseTime"] = now - (kPagedSubjects - index) * kWorkspaceDayMs;
    doc["createTime"] = doc["baseTime"];
    doc["updateTime"] = now - kWorkspaceDayMs;
    return doc;
}

// Subject `index` (0 to 36) added to the follow-up group after the paged ones.
Json syncSubject(Json doc, int index, qint64 now) {
    static const char* const kSurnames[] = {"孙", "李", "何", "吕", "施", "张"};
    static const char* const kGiven[] = {"嘉怡", "明轩", "若曦", "俊杰", "欣然", "宇航", "静雯"};
    const qint64 id = kFirstSyncSubject + index;
    const std::string number =
        "S" + QStringLiteral("%1").arg(index + 1, 3, 10, QChar(u'0')).toStdString();
    doc["id"] = id;
    doc["name"] = std::string(kSurnames[index % 6]) + kGiven[index / 6];
    doc["subjectNum"] = number;
    doc["subjectIndex"] = std::to_string(id);
    doc["subjectNo"] = "P" + number;
    doc["code"] = "INV" + std::to_string(id);
    doc["gender"] = index % 2;
    doc["age"] = 25 + index;
    doc["groupId"] = kSubjectPagesGroup;
    doc["groupName"] = "随访组";
    doc["status"] = 1;
    doc["userId"] = -1;
    doc["clinicalId"] = nullptr;
    doc["phoneNumber"] = "137" + std::to_string(20000000 + index);
    doc["baseTime"] = now - (kSyncSubjects - index) * kWorkspaceDayMs;
    doc["createTime"] = doc["baseTime"];
    doc["updateTime"] = now - kWorkspaceDayMs;
    return doc;
}

void insertSeededSubject(SQLite::Database& db, const Json& doc, qint64 owner) {
    SQLite::Statement q(db,
                        "INSERT OR IGNORE INTO research_subjects (id, group_id, name, "
                        "subject_num, create_time, owner_id, doc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, static_cast<int64_t>(doc["id"].get<qint64>()));
    q.bind(2, static_cast<int64_t>(doc["groupId"].get<qint64>()));
    q.bind(3, doc["name"].get<std::string>());
    q.bind(4, doc["subjectNum"].get<std::string>());
    q.bind(5, static_cast<int64_t>(doc["createTime"].get<qint64>()));
    q.bind(6, static_cast<int64_t>(owner));
    q.bind(7, doc.dump());
    q.exec();
}

}  // namespace

void seedPagedSubjects(DevServer& server) {
    DevDatabase& database = server.database();
    SQLite::Database& db = database.db();
    // The older seed's subject 7 carries every key a subject has.
    const std::optional<Json> model = storedSubject(db, 7);
    if (!model || storedSubject(db, kFirstPagedSubject)) return;
    const qint64 demo = database.demoAccountId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < kPagedSubjects; ++i)
        insertSeededSubject(db, pagedSubject(*model, i, demo, now), demo);
    for (int i = 0; i < kSyncSubjects; ++i)
        insertSeededSubject(db, syncSubject(*model, i, now), demo);
}

namespace {

struct TaskSeed {
    qint64 status;
    // Finished this long after its creation (0: not finished), due this long after it (0: never).
    qint64 finishedAfterMs;
    qint64 dueAfterMs;
};

// Done on time, done without a deadline, done late, running, running past its deadline and
// every other status.
constexpr TaskSeed kTaskSeeds[] = {{3, 3'600'000, kWorkspaceDayMs},
                                   {3, 7'200'000, 0},
                                   {3, 2 * kWorkspaceDayMs, kWorkspaceDayMs},
                                   {2, 0, 3 * kWorkspaceDayMs},
                                   {2, 0, 0},
                                   {0, 0, 0},
                                   {1, 0, kWorkspaceDayMs},
                                   {4, 0, kWorkspaceDayMs},
                                   {5, 0, 0},
                                   {6, 0, 0},
                                   {7, 0, 0},
                                   {3, 1'800'000, kWorkspaceDayMs}};

Json calendarTask(qint64 demo, const TaskSeed& seed, int index, qint64 created) {
    return Json{
        {"ownerId", demo},
        {"userId", kCalendarSubjectUserId},
        {"groupId", kSubjectPagesGroup},
        {"text", "随访量表 " + std::to_string(index + 1)},
        {"type", 1},
        {"contentType", 5},
        {"status", seed.status},
        {"createTime", created},
        {"deadlineTime", seed.dueAfterMs == 0 ? 0 : created + seed.dueAfterMs},
        {"latelyFinishTime", seed.finishedAfterMs == 0 ? 0 : created + seed.finishedAfterMs},
        {"finishTimer", seed.finishedAfterMs == 0 ? 0 : 1},
        {"tableName", "user_task"},
        {"productLine", 1}};
}

void seedCalendarTasks(DevServer& server) {
    JsonRecordStore tasks(server.database(), QStringLiteral("user_task"));
    for (const Json& t : tasks.all()) {
        if (t.value("userId", Json()) == kCalendarSubjectUserId) return;
    }
    const qint64 demo = server.database().demoAccountId();
    const QDateTime now = QDateTime::currentDateTime();
    // Twelve 20 hours apart up to now, so this month has some even on its first day; twelve in
    // the month three back.
    const qint64 step = 20 * 3600;
    const QDateTime recent = now.addSecs(-qint64(std::size(kTaskSeeds) - 1) * step);
    const QDateTime older(QDate(now.date().year(), now.date().month(), 1).addMonths(-3).addDays(4),
                          QTime(8, 0));
    int index = 0;
    for (const QDateTime& first : {recent, older}) {
        for (int i = 0; i < int(std::size(kTaskSeeds)); ++i) {
            const qint64 created = first.addSecs(qint64(i) * step).toMSecsSinceEpoch();
            tasks.insert(calendarTask(demo, kTaskSeeds[i], index++,
                                      std::min(created, now.toMSecsSinceEpoch())));
        }
    }
}

Json visit(const char* visitNo, qint64 type, const char* dept, const char* in, Json out) {
    return Json{{"inhospNo", type == 1 ? Json(4021) : Json(nullptr)},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"visitNo", visitNo},
                {"visitDept", dept},
                {"deptCode", "17"},
                {"inhospWard", type == 1 ? Json("三病区") : Json(nullptr)},
                {"wardNo", nullptr},
                {"bedNo", type == 1 ? Json("7") : Json(nullptr)},
                {"visitAge", 28},
                {"visitType", type},
                {"serialNo", std::string("S-") + visitNo},
                {"inhospTime", in},
                {"outhospTime", std::move(out)},
                {"patientName", "陈静"},
                {"doctorName", "周医生"},
                {"profile", nullptr},
                {"inquiryCount", 0},
                {"recordCount", 1}};
}

Json diagnosis(qint64 id, qint64 type, const char* name, const char* time) {
    return Json{{"id", id},
                {"inhospNo", nullptr},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"outhospNo", "O02"},
                {"visitType", 2},
                {"deptCode", "17"},
                {"diagnosisType", type},
                {"diagnosisCode", "F41"},
                {"diagnosisName", name},
                {"serialNo", id},
                {"recordDoctor", "周医生"},
                {"doctorEmpi", "E07"},
                {"diagnosisTime", time}};
}

Json order(qint64 id, Json type, const char* content) {
    return Json{{"id", id},
                {"inhospNo", 4021},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"inhospDept", "心身一科"},
                {"deptCode", "17"},
                {"orderType", std::move(type)},
                {"orderContent", content},
                {"freq", "qd"},
                {"startTime", "2025-12-02 09:00:00"},
                {"endTime", nullptr},
                {"recordDoctor", "周医生"},
                {"doctorEmpi", "E07"},
                {"recordTime", "2025-12-02 09:05:00"}};
}

Json labTest(qint64 id, Json testId, const char* name) {
    return Json{{"id", id},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"inhospNo", 4021},
                {"outhospNo", nullptr},
                {"serialNo", id},
                {"testId", std::move(testId)},
                {"testName", name},
                {"testType", "血液"},
                {"testStatus", 2},
                {"colTime", "2025-12-03 07:00:00"},
                {"recTime", "2025-12-03 07:30:00"},
                {"repTime", "2025-12-03 11:00:00"},
                {"recordDoctor", "检验科"}};
}

// `full` gives the long texts; otherwise they are null in the full record as well.
Json text(bool full, const char* value) { return full ? Json(value) : Json(nullptr); }

Json outPatientRecord(qint64 id, bool full, const char* time) {
    return Json{{"id", id},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"outhospNo", "O02"},
                {"visitAge", 28},
                {"visitType", 2},
                {"visitDept", "睡眠门诊"},
                {"deptCode", "18"},
                {"serialNo", "S-" + std::to_string(id)},
                {"chiefComplaint", full ? "入睡困难两月" : "复诊"},
                {"hisPresent", text(full, "两月前工作压力增大后入睡困难，每晚约需一小时入睡。")},
                {"hisPast", text(full, "既往体健。")},
                {"hisSurgery", "无"},
                {"hisAllergy", "无"},
                {"hisMarital", "未婚"},
                {"hisFamily", "无"},
                {"exaMental", text(full, "意识清，情绪焦虑，自知力完整。")},
                {"exaAuxiliary", "无"},
                {"orders", "睡眠日记"},
                {"treatment", "睡眠卫生教育"},
                {"drugReport", nullptr},
                {"hisInfectious", "无"},
                {"recordDoctor", "周医生"},
                {"recordTime", time}};
}

Json admission(qint64 id, bool full, const char* time) {
    return Json{{"id", id},
                {"patIdNo", "P0002"},
                {"inhospNo", 4021},
                {"patientNo", nullptr},
                {"diagnosis", "广泛性焦虑障碍"},
                {"chiefComplaint", "紧张担心半年"},
                {"hisPresent", text(full, "半年来反复紧张、担心，伴心慌、失眠。")},
                {"hisPast", text(full, "体健。")},
                {"hisPersonal", "无烟酒"},
                {"hisMarital", "未婚"},
                {"hisMenstrual", "规律"},
                {"hisFamily", "无"},
                {"exaPhysical", text(full, "心肺腹未见异常。")},
                {"exaAuxiliary", "甲状腺功能正常"},
                {"general", "意识清"},
                {"cognitive", "无异常"},
                {"emotional", "焦虑"},
                {"behavioral", "坐立不安"},
                {"serialNo", id},
                {"recordTime", time}};
}

Json discharge(qint64 id, bool full, const char* time) {
    return Json{{"id", id},
                {"inhospNo", 4021},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"outhospNo", "O02"},
                {"inhospDept", "心身一科"},
                {"deptCode", "17"},
                {"inhospAge", 28},
                {"process", text(full, "入院后予药物及心理治疗，焦虑逐渐缓解。")},
                {"efficacy", "好转"},
                {"inhospDiagnosis", "广泛性焦虑障碍"},
                {"outhospDiagnosis", "广泛性焦虑障碍（好转）"},
                {"inhospStatus", text(full, "紧张、失眠。")},
                {"outshopStatus", text(full, "情绪平稳，睡眠改善。")},
                {"outHospOrders", "按时服药，两周后复诊"},
                {"serialNo", id},
                {"recordDoctor", "周医生"},
                {"doctorEmpi", "E07"},
                {"recordTime", time}};
}

Json process(qint64 id, bool full, const char* time) {
    return Json{{"id", id},
                {"inhospNo", 4021},
                {"patIdNo", "P0002"},
                {"patientNo", nullptr},
                {"inhospDept", "心身一科"},
                {"deptCode", "17"},
                {"serialNo", id},
                {"inhospWard", "三病区"},
                {"wardNo", "W03"},
                {"bedNo", "7"},
                {"preDiagnosis", "焦虑状态"},
                {"preDiagCode", "F41.9"},
                {"inhospDiagnosis", "广泛性焦虑障碍"},
                {"inhospDiagCode", "F41.1"},
                {"diaBasis", text(full, "符合广泛性焦虑障碍的症状及病程标准。")},
                {"hisFeature", "慢性起病"},
                {"diffDiagnosis", "惊恐障碍"},
                {"treatPlan", text(full, "舍曲林逐步加量，配合放松训练。")},
                {"rehaPlan", "心理康复"},
                {"chiefComplaint", "紧张担心"},
                {"hisPresent", "半年"},
                {"hisPast", "体健"},
                {"exaMental", "焦虑"},
                {"exaPhysical", "正常"},
                {"recordContent", text(full, "患者睡眠较前改善，紧张感减轻。")},
                {"recordTime", time}};
}

}  // namespace

void seedSubjectWorkspace(DevServer& server) { seedCalendarTasks(server); }

Json subjectPatientRecords() {
    Json r = Json::object();
    r["OraPatientVisit"] =
        Json::array({visit("V2001", 1, "心身一科", "2025-12-01 09:00:00", "2025-12-15 10:00:00"),
                     visit("V2002", 2, "睡眠门诊", "2025-10-10 14:00:00", nullptr),
                     visit("V2003", 3, "急诊科", "2025-09-02 23:10:00", nullptr)});
    r["OraPatientDiagnosis"] =
        Json::array({diagnosis(2101, 2, "广泛性焦虑障碍", "2025-12-01 10:00:00"),
                     diagnosis(2102, 3, "失眠障碍", "2025-12-01 10:05:00"),
                     diagnosis(2103, 1, "焦虑状态", "2025-10-10 14:30:00")});
    r["OraPatientOrder"] = Json::array(
        {order(2201, "1", "舍曲林 50mg"), order(2202, "2", "劳拉西泮 0.5mg 临时"),
         order(2203, "3", "一级护理"), order(2204, "4", "普食"), order(2205, "5", "血常规"),
         order(2206, "9", "出院带药"), order(2207, nullptr, "心理咨询")});
    r["OraOutPatientRecord"] = Json::array({outPatientRecord(2301, true, "2025-10-10 14:20:00"),
                                            outPatientRecord(2302, false, "2025-11-07 15:00:00")});
    r["OraPatientAdmission"] = Json::array({admission(2401, true, "2025-12-01 11:00:00"),
                                            admission(2402, false, "2025-12-02 08:00:00")});
    r["OraPatientDischarge"] = Json::array({discharge(2501, true, "2025-12-15 10:00:00"),
                                            discharge(2502, false, "2025-12-15 11:00:00")});
    r["OraPatientProcess"] = Json::array(
        {process(2601, true, "2025-12-03 09:00:00"), process(2602, false, "2025-12-05 09:00:00")});
    r["OraPatientExam"] = Json::array({Json{{"id", 2701},
                                            {"patIdNo", "P0002"},
                                            {"patientNo", nullptr},
                                            {"inhospNo", 4021},
                                            {"outhospNo", nullptr},
                                            {"serialNo", 2701},
                                            {"examName", "脑电图"},
                                            {"examReport", "未见明显异常"},
                                            {"examTime", "2025-12-04 08:00:00"},
                                            {"recordDoctor", "孙医生"},
                                            {"see", "背景活动正常"}}});
    r["OraPatientTest"] = Json::array({labTest(2801, "LAB-100", "甲状腺功能"),
                                       labTest(2802, kEmptyDetailTestId.toStdString(), "肝功能"),
                                       labTest(2803, nullptr, "尿常规")});
    return r;
}

namespace {

Json navEntry(qint64 nodeId, std::optional<qint64> tableType, const std::string& text,
              const std::string& img) {
    Json e{{"nodeId", nodeId}, {"fixedNodeId", nodeId},
           {"nodeType", 2},    {"jsonId", nodeId + 100},
           {"text", text},     {"img", img},
           {"contentType", 5}, {"minutes", "5"},
           {"navType", 11},    {"modeType", 1},
           {"stars", 0}};
    if (tableType) e["tableType"] = *tableType;
    return e;
}

}  // namespace

Json everyFlowTypeNavigation(const QString& siteUrl) {
    const std::string img = (siteUrl + QStringLiteral("/img/demo.png")).toStdString();
    Json list = Json::array();
    qint64 nodeId = 340;
    for (const qint64 tableType : {3, 4, 7, 10, 13, 14, 21, 25, 29, 41}) {
        list.push_back(navEntry(++nodeId, tableType, "流程类型 " + std::to_string(tableType), img));
    }
    list.push_back(navEntry(++nodeId, std::nullopt, "未分类流程", img));
    return Json::array({Json{{"nodeId", 206},
                             {"text", "全部流程"},
                             {"index", 206},
                             {"nodeType", 1},
                             {"showList", Json::array()},
                             {"list", list},
                             {"options", Json::array()}}});
}

Json subjectDayReports(qint64 userId, qint64 now) {
    const struct {
        qint64 id;
        qint64 type;
        const char* text;
    } kReports[] = {
        {9301, 100, "随访总结报告"}, {9302, 101, "房树人绘画报告"}, {9303, 103, "绘画复测报告"}};
    Json out = Json::array();
    int day = 1;
    for (const auto& r : kReports) {
        out.push_back(Json{{"id", r.id},
                           {"userId", userId},
                           {"text", r.text},
                           {"type", r.type},
                           {"jsonId", -1},
                           {"flowType", -1},
                           {"img", ""},
                           {"createTime", now - day++ * 2 * kWorkspaceDayMs},
                           {"contents", ""}});
    }
    return out;
}

Json subjectDaySummaries(qint64 userId, qint64 twinId, qint64 groupId, qint64 now) {
    const struct {
        qint64 id;
        qint64 jsonId;
        qint64 flowType;
        const char* text;
        const char* phase;
    } kSummaries[] = {{9311, 401, 8, "焦虑量表小结", "4W"},
                      {9312, 402, 8, "抑郁量表小结", nullptr},
                      {9313, 401, 4, "随访访谈小结", "4W"}};
    const std::string values =
        Json::array(
            {Json{{"nodeId", 1}, {"icon", ""}, {"key", "score"}, {"label", "总分"}, {"value", 12}},
             Json{{"nodeId", 2},
                  {"icon", ""},
                  {"key", "level"},
                  {"label", "等级"},
                  {"value", "轻度"}}})
            .dump();
    Json out = Json::array();
    int day = 1;
    for (const auto& s : kSummaries) {
        out.push_back(Json{{"id", s.id},
                           {"userId", userId},
                           {"twinId", twinId},
                           {"groupId", groupId},
                           {"nodeId", s.id - 9000},
                           {"text", s.text},
                           {"jsonId", s.jsonId},
                           {"flowType", s.flowType},
                           {"summary", values},
                           {"phase", s.phase ? Json(s.phase) : Json(nullptr)},
                           {"createTime", now - day++ * 2 * kWorkspaceDayMs}});
    }
    return out;
}

Json libraryResourceCategories(qint64 language) {
    // Started, a training runs the exercise questionnaire and a clip the media one; a template
    // the gateway does not script would open an empty conversation.
    const struct {
        qint64 nodeType;
        const char* title;
        std::optional<qint64> script;
    } kKinds[] = {{326, "训练", exercise_flow::kQuizId},
                  {325, "音频", media_flow::kQuizId},
                  {324, "视频", media_flow::kQuizId},
                  {346, "绘画", std::nullopt}};
    Json out = Json::array();
    for (const auto& kind : kKinds) {
        Json list = Json::array();
        for (const qint64 lang : {1, 2, 9, 6}) {
            if (language >= 1 && language != lang) continue;
            for (int i = 0; i < 2; ++i) {
                const qint64 id = kind.nodeType * 100 + lang * 10 + i;
                list.push_back(Json{{"nodeId", id},
                                    {"fixedNodeId", id},
                                    {"nodeType", kind.nodeType},
                                    {"text", std::string(kind.title) + ' ' + std::to_string(lang) +
                                                 '-' + std::to_string(i)},
                                    {"img", ""},
                                    {"tableType", 7},
                                    {"navType", 1},
                                    {"modeType", 1},
                                    {"contentType", 5},
                                    {"jsonId", kind.script.value_or(id)},
                                    {"language", lang},
                                    {"stars", 3},
                                    {"minutes", "8"}});
            }
        }
        out.push_back(Json{{"nodeId", kind.nodeType * 100},
                           {"text", kind.title},
                           {"index", kind.nodeType},
                           {"nodeType", kind.nodeType},
                           {"showList", Json::array()},
                           {"list", list},
                           {"options", Json::array()}});
    }
    return out;
}

}  // namespace devserver
