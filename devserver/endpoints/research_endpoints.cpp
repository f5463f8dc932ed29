#include "devserver/endpoints/research_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QSet>
#include <algorithm>

#include "devserver/dev_server.h"
#include "devserver/endpoints/export_demo_seed.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/project_directory.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/review_fixtures.h"
#include "devserver/endpoints/site_endpoints.h"
#include "devserver/endpoints/subject_endpoints.h"
#include "devserver/endpoints/user_data_fixtures.h"

namespace devserver {

namespace {

constexpr qint64 kSeedGroupId = 7;
// The review's seeded tasks lie in a group of their own, apart from the task groups' entries.
constexpr qint64 kResearchDayMs = 24 * 60 * 60 * 1000;

Json researchPage(Json items, qint64 size, qint64 total, qint64 current) {
    Json data;
    data["result"] = std::move(items);
    data["page"] = Json{{"size", size}, {"total", total}, {"current", current}};
    return data;
}

// The paged list bodies: page, size, the user and group filters and the product line.
QList<qint64> requireGroupFilter(const DevRequest& r) {
    bodyInt(r, "current");
    bodyInt(r, "size");
    bodyInt(r, "userId");
    const qint64 groupId = bodyInt(r, "groupId");
    bodyInt(r, "productLine");
    const Json& ids = bodyValue(r, "groupIds");
    if (!ids.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: groupIds"));
    QList<qint64> out;
    for (const Json& id : ids) {
        if (!id.is_number_integer()) throw EnvelopeError(400, QStringLiteral("参数错误: groupIds"));
        out.append(id.get<qint64>());
    }
    // A page of one group names it in "groupId" and leaves the list empty.
    if (out.isEmpty()) out.append(groupId);
    return out;
}

// -1 (every group) and -2 (none known) do not narrow the list.
bool inFilter(const QList<qint64>& filter, qint64 groupId) {
    for (qint64 id : filter) {
        if (id < 0 || id == groupId) return true;
    }
    return false;
}

// The keys every result row of a subject carries: its ids, flow and times.
Json resultKeys(SQLite::Statement& q, qint64 flowType) {
    Json row;
    row["id"] = q.getColumn("id").getInt64();
    row["userId"] = -1;  // answered without an account of the subject
    row["jsonId"] = 100 + q.getColumn("id").getInt64();
    row["flowType"] = flowType;
    row["nodeId"] = 1;
    row["groupId"] =
        q.getColumn("group_id").isNull() ? Json(-1) : Json(q.getColumn("group_id").getInt64());
    row["updateTime"] = q.getColumn("create_time").getInt64();
    return row;
}

Json recentRows(DevDatabase& database, const char* table, const DevRequest& r,
                const std::function<Json(SQLite::Statement&)>& row) {
    const QList<qint64> filter = requireGroupFilter(r);
    const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
    const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
    SQLite::Statement q(database.db(), std::string("SELECT r.*, s.group_id, s.name FROM ") + table +
                                           " r LEFT JOIN research_subjects s ON s.id = r.subject_id"
                                           " ORDER BY r.create_time DESC");
    Json all = Json::array();
    while (q.executeStep()) {
        if (!inFilter(filter, q.getColumn("group_id").getInt64())) continue;
        all.push_back(row(q));
    }
    Json items = Json::array();
    for (qint64 i = (current - 1) * size; i < qint64(all.size()) && i < current * size; ++i) {
        items.push_back(all[i]);
    }
    return ok(researchPage(std::move(items), size, qint64(all.size()), current));
}

Json lineItems(DevDatabase& database, const char* table) {
    const QDate today = QDate::currentDate();
    Json items = Json::array();
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i - 6);
        const qint64 start = QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
        SQLite::Statement q(database.db(), std::string("SELECT COUNT(*) FROM ") + table +
                                               " WHERE create_time >= ? AND create_time < ?");
        q.bind(1, static_cast<int64_t>(start));
        q.bind(2, static_cast<int64_t>(start + kResearchDayMs));
        q.executeStep();
        items.push_back(Json{{"index", i},
                             {"date", day.toString(QStringLiteral("MM-dd")).toStdString()},
                             {"count", q.getColumn(0).getInt64()}});
    }
    return items;
}

qint64 countOf(DevDatabase& database, const char* table) {
    SQLite::Statement q(database.db(), std::string("SELECT COUNT(*) FROM ") + table);
    q.executeStep();
    return q.getColumn(0).getInt64();
}

void seedResearch(DevDatabase& database) {
    SQLite::Database& db = database.db();
    db.exec(
        "CREATE TABLE IF NOT EXISTS research_quiz_answers (id INTEGER PRIMARY KEY,"
        "  subject_id INTEGER, text TEXT, simples TEXT, user_name TEXT, create_time INTEGER);"
        "CREATE TABLE IF NOT EXISTS research_summaries (id INTEGER PRIMARY KEY,"
        "  subject_id INTEGER, text TEXT, create_time INTEGER)");
    SQLite::Statement existing(db, "SELECT COUNT(*) FROM research_quiz_answers");
    existing.executeStep();
    if (existing.getColumn(0).getInt64() > 0) return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const char* simples =
        R"([{"text":"焦虑","score":12,"original":12,"originalTotal":20,"result":0,)"
        R"("explain":"","dimId":1}])";
    const struct {
        qint64 subject;
        const char* text;
        const char* simples;
        qint64 daysAgo;
    } answers[] = {{5, "广泛性焦虑量表 GAD-7", simples, 0},
                   {6, "抑郁自评量表 PHQ-9", simples, 1},
                   {0, "匹兹堡睡眠质量指数", "", 2}};
    for (const auto& a : answers) {
        SQLite::Statement insert(
            db,
            "INSERT INTO research_quiz_answers (subject_id, text, simples, user_name,"
            " create_time) VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, static_cast<int64_t>(a.subject));
        insert.bind(2, a.text);
        insert.bind(3, a.simples);
        insert.bind(4, "研究员");
        insert.bind(5, static_cast<int64_t>(now - a.daysAgo * kResearchDayMs));
        insert.exec();
    }
    const struct {
        qint64 subject;
        const char* text;
        qint64 daysAgo;
    } entries[] = {{5, "基线体征录入", 0}, {7, "随访访谈记录", 3}};
    for (const auto& e : entries) {
        SQLite::Statement insert(
            db, "INSERT INTO research_summaries (subject_id, text, create_time) VALUES (?, ?, ?)");
        insert.bind(1, static_cast<int64_t>(e.subject));
        insert.bind(2, e.text);
        insert.bind(3, static_cast<int64_t>(now - e.daysAgo * kResearchDayMs));
        insert.exec();
    }
}

// The clinical review's patients, admissions, inquiries and task boards.
bool containsText(const Json& record, const QString& keyword,
                  std::initializer_list<const char*> keys) {
    if (keyword.isEmpty()) return true;
    for (const char* key : keys) {
        const Json& v = record.contains(key) ? record[key] : Json();
        if (v.is_string() && QString::fromStdString(v.get<std::string>()).contains(keyword)) {
            return true;
        }
        if (v.is_number_integer() && QString::number(v.get<qint64>()) == keyword) return true;
    }
    return false;
}

bool hasTask(const Json& admission, bool dialogue, bool excludeReceived) {
    for (const Json& board : admission["taskBoards"]) {
        const qint64 type = board["type"].get<qint64>();
        const bool matches = dialogue ? type == 2 : type != 2 && type != 3;
        if (matches && !(excludeReceived && board["status"].get<qint64>() != 0)) return true;
    }
    return false;
}

Json pageOfList(const QList<Json>& all, qint64 current, qint64 size) {
    Json items = Json::array();
    const qint64 from = (std::max<qint64>(1, current) - 1) * std::max<qint64>(1, size);
    for (qint64 i = from; i < qint64(all.size()) && i < from + std::max<qint64>(1, size); ++i) {
        items.push_back(all[i]);
    }
    return researchPage(std::move(items), size, all.size(), current);
}

Json inquiry(qint64 owner, qint64 tableId, const char* prop, const char* input, const char* output,
             Json score) {
    return Json{{"empi", "E1001"},   {"userId", owner},       {"jsonId", -1},
                {"flowType", 39},    {"tableId", tableId},    {"tableType", 12},
                {"tableProp", prop}, {"code", "F32.1"},       {"input", input},
                {"output", output},  {"contents", Json()},    {"score", std::move(score)},
                {"status", 1},       {"createTime", nowMs()}, {"updateTime", nowMs()}};
}

Json taskBoard(qint64 groupId, const Json& admission, qint64 type, const std::string& name) {
    const qint64 now = nowMs();
    return Json{{"groupId", groupId},
                {"name", name},
                {"description", Json()},
                {"empi", admission["empi"]},
                {"code", admission["diagnoses"][0]["code"]},
                {"serialNumber", admission["serialNumber"]},
                {"tableId", admission["id"]},
                {"tableType", 12},
                {"type", type},
                {"status", 0},
                {"sort", 0},
                {"createTime", now},
                {"updateTime", now}};
}

void seedReview(JsonRecordStore& inquiries, JsonRecordStore& boards) {
    if (inquiries.all().isEmpty()) {
        const qint64 a = review::kDemoAdmissionId;
        inquiries.insert(inquiry(0, a, "chiefComplaint", "情绪低落伴失眠1月",
                                 "医生：您哪里不舒服？\n患者：最近一个月心情不好，睡不着。",
                                 Json(3.0)));
        inquiries.insert(inquiry(0, a, "hisPresent", "入睡困难，早醒",
                                 "医生：睡眠怎么样？\n患者：很难入睡，三四点就醒。", Json(0)));
        inquiries.insert(inquiry(review::kOtherAccountId, a, "hisPast", "既往体健",
                                 "医生：以前生过病吗？\n患者：没有。", Json(1)));
    }
    if (boards.all().isEmpty()) {
        const QList<Json> none;
        const auto board = [&](qint64 group, qint64 admissionId, qint64 type, const char* name) {
            boards.insert(taskBoard(group, *review::admissionById(none, admissionId), type, name));
        };
        board(kReviewTaskGroupId, review::kDemoAdmissionId, 1, "评分任务");
        board(kReviewTaskGroupId, review::kDemoAdmissionId, 2, "话轮任务");
        board(kReviewTaskGroupId, review::kDemoAdmissionId, 3, "被试任务");
        board(kReviewTaskGroupId, review::kDemoAdmissionId, 9, "其他任务");
        for (qint64 id : {1002, 1003, 2001, 3001}) board(kReviewTaskGroupId, id, 1, "评分任务");
        for (qint64 id : {1004, 2002, 3002, 4001}) board(kReviewTaskGroupId, id, 2, "话轮任务");
    }
}

void registerClinicalReview(DevServer& server) {
    DevDatabase& db = server.database();
    auto inquiries = std::make_shared<JsonRecordStore>(db, QStringLiteral("review_inquiry"));
    auto boards = std::make_shared<JsonRecordStore>(db, QStringLiteral("review_task_board"));
    seedReview(*inquiries, *boards);

    server.addEndpoint("/workbench/patientPage", [&db](const DevRequest& r) {
        const qint64 size = bodyInt(r, "size");
        const qint64 current = bodyInt(r, "current");
        const QString name = bodyString(r, "name");
        const QString sort = bodyString(r, "sort");
        const bool ascending = bodyString(r, "order") == QLatin1String("asc");
        QList<Json> found;
        for (const Json& p : review::patients(db)) {
            if (containsText(p, name, {"empi", "diagnosis", "dept", "diagnosisCode"})) {
                found.append(p);
            }
        }
        // The filter's sort keys; any other key keeps the stored order.
        static const QStringList sortKeys = {QStringLiteral("score"),
                                             QStringLiteral("inquiryCount"),
                                             QStringLiteral("manualScore"),
                                             QStringLiteral("stars"),
                                             QStringLiteral("admissionCount"),
                                             QStringLiteral("recordCount"),
                                             QStringLiteral("age")};
        if (sortKeys.contains(sort)) {
            const std::string key = sort.toStdString();
            const auto value = [&key](const Json& p) {
                const auto it = p.find(key);
                return it != p.end() && it->is_number() ? it->get<double>() : 0.0;
            };
            std::stable_sort(found.begin(), found.end(), [&](const Json& a, const Json& b) {
                return ascending ? value(a) < value(b) : value(a) > value(b);
            });
        }
        return ok(pageOfList(found, current, size));
    });
    server.addEndpoint("/workbench/patientDetail/{path}", [&db, boards](const DevRequest& r) {
        if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        const auto patient = review::patientByEmpi(db, r.pathSegments[0]);
        if (!patient) throw EnvelopeError(406, QStringLiteral("患者不存在"));
        review::requirePatientOwner(r, r.pathSegments[0]);
        return ok(review::patientDetail(*patient, boards->all()));
    });
    // Recorded as a write although it is a GET: the stars stay.
    server.addEndpoint("/workbench/patientRating/{path}", [&db](const DevRequest& r) {
        bool number = false;
        const qint64 stars = r.pathSegments.value(1).toLongLong(&number);
        if (r.pathSegments.size() != 2 || !number) {
            throw EnvelopeError(400, QStringLiteral("参数错误: 路径"));
        }
        const auto patient = review::patientByEmpi(db, r.pathSegments[0]);
        if (!patient) throw EnvelopeError(406, QStringLiteral("患者不存在"));
        review::requirePatientOwner(r, r.pathSegments[0]);
        review::setPatientValue(db, (*patient)["id"].get<qint64>(), "stars", stars);
        return ok(*review::patientByEmpi(db, r.pathSegments[0]));
    });
    server.addEndpoint("/workbench/updatePatientCode", [&db](const DevRequest& r) {
        const auto patient = review::patientById(db, bodyInt(r, "id"));
        const QString code = bodyString(r, "code");
        if (!patient) throw EnvelopeError(406, QStringLiteral("患者不存在"));
        review::requirePatientOwner(r,
                                    QString::fromStdString((*patient)["empi"].get<std::string>()));
        review::setPatientValue(db, (*patient)["id"].get<qint64>(), "diagnosisCode",
                                code.toStdString());
        return ok(1);
    });

    server.addEndpoint("/workbench/queryAdmissionPage", [boards](const DevRequest& r) {
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        const bool scoring = bodyBool(r, "scoringTask");
        const bool dialogue = bodyBool(r, "dialogTask");
        const bool excludeReceived = bodyBool(r, "excludeReceived");
        const QString keyword = bodyString(r, "keyword");
        const QString keyId = bodyString(r, "keyId");
        QList<Json> found;
        for (const Json& a : review::admissions(boards->all())) {
            if (review::ownerOf(QString::fromStdString(a["empi"].get<std::string>())) != 0) {
                continue;
            }
            if (scoring && !hasTask(a, false, excludeReceived)) continue;
            if (dialogue && !hasTask(a, true, excludeReceived)) continue;
            if (!containsText(a, keyword, {"empi", "dept", "diagnosis", "chiefComplaint"}))
                continue;
            if (!keyId.isEmpty() && QString::number(a["id"].get<qint64>()) != keyId) continue;
            found.append(a);
        }
        return ok(pageOfList(found, current, size));
    });
    server.addEndpoint("/workbench/randomAdmissionList", [boards](const DevRequest& r) {
        const QString keyword = bodyString(r, "keyword");
        const qint64 count = bodyInt(r, "count");
        Json list = Json::array();
        for (const Json& a : review::admissions(boards->all())) {
            if (qint64(list.size()) >= count) break;
            if (review::ownerOf(QString::fromStdString(a["empi"].get<std::string>())) != 0) {
                continue;
            }
            if (containsText(a, keyword, {"empi", "dept", "diagnosis", "chiefComplaint"})) {
                list.push_back(a);
            }
        }
        return ok(list);
    });
    server.addEndpoint("/workbench/queryAdmissionRecord/{id}", [&db, boards](const DevRequest& r) {
        bool number = false;
        const qint64 id = r.pathId.toLongLong(&number);
        if (!number) throw EnvelopeError(400, QStringLiteral("参数错误: id"));
        const auto admission = review::admissionById(boards->all(), id);
        if (!admission) throw EnvelopeError(406, QStringLiteral("病例不存在"));
        const QString empi = QString::fromStdString((*admission)["empi"].get<std::string>());
        review::requirePatientOwner(r, empi);
        return ok(Json{{"info", *review::patientByEmpi(db, empi)}, {"admission", *admission}});
    });

    // The task board writes of the review screens; these paths are the stand-in's own.
    server.addEndpoint("/workbench/saveTaskBoard", [boards](const DevRequest& r) {
        const qint64 groupId = bodyInt(r, "groupId");
        const qint64 tableId = bodyInt(r, "tableId");
        const qint64 type = bodyInt(r, "type");
        bodyString(r, "empi");
        bodyInt(r, "tableType");
        const QString code = bodyString(r, "code");
        const QString name = bodyString(r, "name");
        if (type != 1 && type != 2) throw EnvelopeError(400, QStringLiteral("参数错误: type"));
        const auto admission = review::admissionById({}, tableId);
        if (!admission) throw EnvelopeError(406, QStringLiteral("病例不存在"));
        review::requirePatientOwner(
            r, QString::fromStdString((*admission)["empi"].get<std::string>()));
        Json board = taskBoard(groupId, *admission, type, name.toStdString());
        board["code"] = code.toStdString();
        return ok(boards->insert(std::move(board)));
    });
    server.addEndpoint("/workbench/updateTaskBoardStatus", [boards](const DevRequest& r) {
        auto board = boards->find(bodyInt(r, "id"));
        const qint64 status = bodyInt(r, "status");
        if (!board) throw EnvelopeError(406, QStringLiteral("任务不存在"));
        review::requirePatientOwner(r, QString::fromStdString((*board)["empi"].get<std::string>()));
        (*board)["status"] = status;
        (*board)["updateTime"] = nowMs();
        boards->update(*board);
        return ok(1);
    });
    // "/workbench/queryGroupTaskBoard" and "/workbench/deleteTaskBoard" serve these boards too;
    // they are registered with the project groups' entries (project_endpoints.cpp).

    // The slow patients' details answer after 2 s, for every admission and for none (-1).
    for (const QString& empi :
         {QString::fromLatin1(review::kSlowEmpi), QString::fromLatin1(review::kSlashEmpi)}) {
        QList<qint64> ids = {-1};
        for (const Json& a : review::admissions({})) {
            if (a["empi"] == empi.toStdString()) ids.append(a["id"].get<qint64>());
        }
        for (qint64 id : ids) {
            server.injectFault(QStringLiteral("/workbench/patientDetail/%1/%2").arg(empi).arg(id),
                               {.delayMs = 2000, .times = -1});
        }
    }

    // Both page forms: the dialogue history ({"current", "size"}) and a record's query.
    server.addEndpoint("/workbench/recordInquiryPage", [inquiries](const DevRequest& r) {
        const qint64 current = bodyInt(r, "current");
        const qint64 size = bodyInt(r, "size");
        const bool query = r.body.contains("tableId");
        const qint64 tableId = query ? bodyInt(r, "tableId") : -1;
        const QString empi = query ? bodyString(r, "empi") : QString();
        if (query) {
            for (const char* key : {"userId", "jsonId", "flowType", "tableType", "status"}) {
                bodyInt(r, key);
            }
        }
        QList<Json> found;
        for (const Json& i : inquiries->all()) {
            if (query && (i["tableId"] != tableId || i["empi"] != empi.toStdString())) continue;
            if (!query && i["userId"] != 0 && i["userId"] != r.accountId.value_or(-1)) continue;
            found.append(i);
        }
        return ok(pageOfList(found, current, size));
    });
    server.addEndpoint("/workbench/recordInquirySave", [inquiries](const DevRequest& r) {
        const Json& prompts = bodyValue(r, "prompts");
        if (!prompts.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: prompts"));
        // The stored dialogue reads as the seeded ones do: the doctor's (assistant) and the
        // patient's (user) turns under their speakers; the flow's own system turn is no line.
        QStringList turns;
        for (const Json& p : prompts) {
            const std::string role = p.value("role", "");
            if (role != "user" && role != "assistant") continue;
            turns.append((role == "user" ? QStringLiteral("患者：") : QStringLiteral("医生：")) +
                         QString::fromStdString(p.value("content", "")));
        }
        Json record{{"empi", bodyString(r, "empi").toStdString()},
                    {"userId", r.accountId.value_or(0)},
                    {"jsonId", bodyInt(r, "jsonId")},
                    {"flowType", bodyInt(r, "flowType")},
                    {"tableId", bodyInt(r, "tableId")},
                    {"tableType", bodyInt(r, "tableType")},
                    {"tableProp", bodyString(r, "tableProp").toStdString()},
                    {"code", bodyString(r, "code").toStdString()},
                    {"input", bodyString(r, "input").toStdString()},
                    {"output", turns.join(u'\n').toStdString()},
                    {"contents", Json()},
                    {"score", 0},
                    {"status", 1},
                    {"createTime", nowMs()},
                    {"updateTime", nowMs()}};
        return ok(inquiries->insert(std::move(record))["id"]);
    });
    server.addEndpoint("/workbench/recordInquiryUpdate", [inquiries](const DevRequest& r) {
        auto record = inquiries->find(bodyInt(r, "id"));
        const QString input = bodyString(r, "input");
        const QString output = bodyString(r, "output");
        if (!record) throw EnvelopeError(406, QStringLiteral("记录不存在"));
        review::requireOwner(r, *record);
        (*record)["input"] = input.toStdString();
        (*record)["output"] = output.toStdString();
        (*record)["updateTime"] = nowMs();
        inquiries->update(*record);
        return ok(1);
    });
    server.addEndpoint("/workbench/recordInquiryDelete", [inquiries](const DevRequest& r) {
        const auto record = inquiries->find(bodyInt(r, "id"));
        if (!record) throw EnvelopeError(406, QStringLiteral("记录不存在"));
        review::requireOwner(r, *record);
        inquiries->remove((*record)["id"].get<qint64>());
        return ok(1);
    });
}

// How many of the account's subjects lie in these projects.
qint64 countSubjectsIn(DevDatabase& database, qint64 accountId, const QList<Json>& projects) {
    QSet<qint64> projectIds;
    for (const Json& p : projects) projectIds.insert(p["id"].get<qint64>());
    SQLite::Statement q(database.db(), "SELECT doc FROM research_subjects WHERE owner_id = ?");
    q.bind(1, static_cast<int64_t>(accountId));
    qint64 count = 0;
    while (q.executeStep()) {
        if (projectIds.contains(subjectProjectId(
                framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString()))))) {
            ++count;
        }
    }
    return count;
}

}  // namespace

void registerResearchStatistic(DevServer& server, std::shared_ptr<ProjectDirectory> directory) {
    DevDatabase& db = server.database();
    for (const QString& languageType :
         {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}) {
        server.addEndpoint("/workbench/researchStatistic/" + languageType,
                           [&db, directory, type = languageType.toLongLong()](const DevRequest& r) {
                               const QList<Json> projects =
                                   directory->listedProjects(db, *r.accountId, type);
                               qint64 groupCount = 0;
                               for (const Json& g : directory->groups) {
                                   const bool listed = std::any_of(
                                       projects.begin(), projects.end(),
                                       [&g](const Json& p) { return p["id"] == g["projectId"]; });
                                   if (listed && g["status"] == 1) ++groupCount;
                               }
                               Json data;
                               data["projectCount"] = projects.size();
                               data["groupCount"] = groupCount;
                               data["subjectCount"] = countSubjectsIn(db, *r.accountId, projects);
                               data["deviceCount"] = 0;
                               data["quizCount"] = countOf(db, "research_quiz_answers");
                               data["summaryCount"] = countOf(db, "research_summaries");
                               data["groupIds"] = Json::array({kSeedGroupId});
                               data["quizLineItems"] = lineItems(db, "research_quiz_answers");
                               data["summaryLineItems"] = lineItems(db, "research_summaries");
                               return ok(data);
                           });
    }
}

void registerResearchEndpoints(DevServer& server) {
    seedSubjects(server);
    DevDatabase& db = server.database();
    seedResearch(db);

    server.addEndpoint("/workbench/querySubjectQuizPage", [&db, &server](const DevRequest& r) {
        return recentRows(db, "research_quiz_answers", r, [&server](SQLite::Statement& q) {
            Json row = resultKeys(q, 7);
            row["img"] = subjectPictureUrl(server, q.getColumn("subject_id").getInt64());
            row["text"] = q.getColumn("text").getString();
            const std::string simples = q.getColumn("simples").getString();
            row["simples"] = simples.empty() ? Json(nullptr) : Json(simples);
            row["twinName"] = q.getColumn("name").isNull() ? Json(nullptr)
                                                           : Json(q.getColumn("name").getString());
            row["userName"] = q.getColumn("user_name").getString();
            row["createTime"] = q.getColumn("create_time").getInt64();
            row["twinId"] = q.getColumn("subject_id").getInt64();
            return row;
        });
    });

    server.addEndpoint("/workbench/querySubjectSummaryPage", [&db, &server](const DevRequest& r) {
        return recentRows(db, "research_summaries", r, [&server](SQLite::Statement& q) {
            Json row = resultKeys(q, 8);
            row["img"] = subjectPictureUrl(server, q.getColumn("subject_id").getInt64());
            row["text"] = q.getColumn("text").getString();
            row["archiveId"] = q.getColumn("subject_id").getInt64();
            row["archiveName"] = q.getColumn("name").isNull()
                                     ? Json(nullptr)
                                     : Json(q.getColumn("name").getString());
            row["createTime"] = q.getColumn("create_time").getInt64();
            return row;
        });
    });

    server.addEndpoint("/workbench/querySubjectReportPage", [](const DevRequest& r) {
        for (const char* key : {"current", "size", "userId", "groupId", "productLine"}) {
            bodyInt(r, key);
        }
        const qint64 current = bodyInt(r, "current");
        return ok(researchPage(current == 1 ? reportPageFixture(nowMs()) : Json::array(),
                               bodyInt(r, "size"), 3, current));
    });
    for (const char* path :
         {"/workbench/querySubjectSummaryDetailList", "/workbench/querySubjectQuizDetailList"}) {
        server.addEndpoint(path, [path](const DevRequest& r) {
            for (const char* key : {"id", "productLine", "startTime", "endTime", "groupId"}) {
                bodyInt(r, key);
            }
            const qint64 id = bodyInt(r, "id");
            const qint64 start = bodyInt(r, "startTime");
            const qint64 end = bodyInt(r, "endTime");
            if (QLatin1String(path).endsWith(QLatin1String("SummaryDetailList"))) {
                return ok(summaryDetailFixture(id, start, end, nowMs()));
            }
            return ok(quizDetailFixture(id, start, end, nowMs()));
        });
        server.answerLate(path, [](const DevRequest& r) { return detailListDelayMs(r.body); });
    }
    server.addEndpoint("/workbench/queryResearchTaskPage", [](const DevRequest& r) {
        for (const char* key :
             {"userId", "productLine", "groupId", "current", "size", "startTime", "endTime"}) {
            bodyInt(r, key);
        }
        return ok(researchPage(Json::array(), bodyInt(r, "size"), 0, bodyInt(r, "current")));
    });
    server.addEndpoint("/workbench/refreshSubjectActivity", [](const DevRequest& r) {
        bodyInt(r, "id");
        return ok(1);
    });

    registerClinicalReview(server);
}

}  // namespace devserver
