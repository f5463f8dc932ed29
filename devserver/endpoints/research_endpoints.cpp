#include "devserver/endpoints/research_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/site_endpoints.h"
#include "devserver/endpoints/subject_endpoints.h"

namespace devserver {

namespace {

constexpr qint64 kSeedGroupId = 7;
constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;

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
    bodyInt(r, "groupId");
    bodyInt(r, "productLine");
    const Json& ids = bodyValue(r, "groupIds");
    if (!ids.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: groupIds"));
    QList<qint64> out;
    for (const Json& id : ids) {
        if (!id.is_number_integer()) throw EnvelopeError(400, QStringLiteral("参数错误: groupIds"));
        out.append(id.get<qint64>());
    }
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
        q.bind(2, static_cast<int64_t>(start + kDayMs));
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
        insert.bind(5, static_cast<int64_t>(now - a.daysAgo * kDayMs));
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
        insert.bind(3, static_cast<int64_t>(now - e.daysAgo * kDayMs));
        insert.exec();
    }
}

}  // namespace

void registerResearchEndpoints(DevServer& server) {
    seedSubjects(server);
    DevDatabase& db = server.database();
    seedResearch(db);

    for (const QString& languageType :
         {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")}) {
        server.addEndpoint("/workbench/researchStatistic/" + languageType,
                           [&db](const DevRequest&) {
                               Json data;
                               data["projectCount"] = 1;
                               data["groupCount"] = 1;
                               data["subjectCount"] = countOf(db, "research_subjects");
                               data["deviceCount"] = 0;
                               data["quizCount"] = countOf(db, "research_quiz_answers");
                               data["summaryCount"] = countOf(db, "research_summaries");
                               data["groupIds"] = Json::array({kSeedGroupId});
                               data["quizLineItems"] = lineItems(db, "research_quiz_answers");
                               data["summaryLineItems"] = lineItems(db, "research_summaries");
                               return ok(data);
                           });
    }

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
        return ok(researchPage(Json::array(), bodyInt(r, "size"), 0, bodyInt(r, "current")));
    });
    for (const char* path :
         {"/workbench/querySubjectSummaryDetailList", "/workbench/querySubjectQuizDetailList"}) {
        server.addEndpoint(path, [path](const DevRequest& r) {
            for (const char* key : {"id", "productLine", "startTime", "endTime", "groupId"}) {
                bodyInt(r, key);
            }
            if (QLatin1String(path).endsWith(QLatin1String("SummaryDetailList"))) {
                return ok(Json::array());
            }
            return ok(Json{{"userQuizList", Json::array()},
                           {"questionList", Json::array()},
                           {"dimList", Json::array()}});
        });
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

    // The clinical review's half: no admissions, patients, inquiries or scorings yet.
    const auto emptyPage = [](const DevRequest& r) {
        const qint64 size = r.body.is_object() && r.body.contains("size") ? bodyInt(r, "size") : 20;
        const qint64 current = bodyInt(r, "current");
        return ok(researchPage(Json::array(), size, 0, current));
    };
    for (const char* path : {"/workbench/queryAdmissionPage", "/workbench/patientPage",
                             "/workbench/recordInquiryPage"}) {
        server.addEndpoint(path, emptyPage);
    }
    for (const char* path : {"/workbench/randomAdmissionList", "/workbench/recordScoringList",
                             "/workbench/recordScoringListSimple", "/workbench/autoScoringList"}) {
        server.addEndpoint(path, [](const DevRequest& r) {
            if (!r.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误: body"));
            return ok(Json::array());
        });
    }
}

}  // namespace devserver
