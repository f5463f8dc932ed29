#include "devserver/endpoints/user_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <algorithm>
#include <optional>

#include "devserver/dev_server.h"
#include "devserver/endpoints/biosignal_report_fixtures.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_workspace_seed.h"

namespace devserver {

namespace {

constexpr qint64 kDemoReportId = 9101;
// Drawing-test reports: type 101 with an empty basic-information list, type 103 with only the
// age entry, so a load fills in the rest.
constexpr qint64 kDemoHtpReportId = 9102;
constexpr qint64 kDemoHtpAgeOnlyReportId = 9103;

Json demoQuiz(qint64 userId, qint64 now) {
    return Json{{"id", kDemoQuizId},
                {"text", "焦虑自评量表"},
                {"createTime", now - 3'600'000},
                {"jsonId", kDemoQuizJsonId},
                {"flowType", 7},
                {"userId", userId},
                {"groupId", 7},
                {"nodeId", 12},
                {"tableName", "user_quiz"},
                {"updateTime", now - 3'000'000}};
}

Json demoReport(qint64 userId, qint64 now) {
    return Json{{"id", kDemoReportId},
                {"text", "房树人绘画报告"},
                {"createTime", now - 7'200'000},
                {"type", 102},
                {"jsonId", 401},
                {"flowType", 8},
                {"userId", userId},
                {"status", 1}};
}

// A subject's merged task data with the cases the task workbook must handle: two questionnaire
// tasks on 1 March (09:00, 15:00) and a form on 3 March (08:00); scores of 0 and 2.5; a form
// summary; a resident questionnaire with two results; and a task of another flow type. For the
// subject of its own (account 9045) the resident's second score text is no JSON object: its
// export with resident tasks fails, without them it succeeds.
Json demoMergedTasks(qint64 userId, qint64 now) {
    const auto march = [](int day, int hour) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0)).toMSecsSinceEpoch();
    };
    const auto task = [&](qint64 id, const char* text, qint64 flowType, qint64 jsonId,
                          qint64 created, Json type) {
        return Json{{"id", id},
                    {"text", text},
                    {"flowType", flowType},
                    {"jsonId", jsonId},
                    {"createTime", created},
                    {"type", type},
                    {"status", 3},
                    {"timer", 1},
                    {"latelyFinishTime", created + 600'000},
                    {"deadlineTime", 0},
                    {"userId", userId}};
    };
    const auto quiz = [&](qint64 id, qint64 taskId, qint64 jsonId, qint64 created,
                          const char* scores) {
        return Json{{"id", id},           {"userId", userId},
                    {"taskId", taskId},   {"jsonId", jsonId},
                    {"flowType", 7},      {"createTime", created},
                    {"text", "情绪量表"}, {"tableName", "user_quiz"},
                    {"scores", scores}};
    };
    const auto question = [](qint64 nodeId, const char* text, qint64 posX) {
        return Json{{"text", text},     {"infoJson", "{}"}, {"nodeType", 1},
                    {"nodeId", nodeId}, {"posX", posX},     {"posY", 0}};
    };
    Json tasks = Json::array({task(9401, "晨间情绪量表", 7, 501, march(1, 9), Json()),
                              task(9402, "晚间情绪量表", 7, 501, march(1, 15), Json()),
                              task(9403, "睡眠日记", 8, 601, march(3, 8), Json()),
                              task(9404, "常驻压力量表", 7, 701, march(3, 10), 7),
                              task(9405, "宣教视频", 3, 801, march(3, 11), Json())});
    Json quizzes = Json::array(
        {quiz(
             9501, 9401, 501, march(1, 10),
             R"({"a":{"nodeId":5011,"dimId":"d1","score":0},"b":{"nodeId":5012,"dimId":"d1","score":2.5}})"),
         quiz(9502, 9402, 501, march(1, 16), R"({"a":{"nodeId":5011,"dimId":"d1","score":3}})"),
         quiz(9503, 9404, 701, march(3, 11), R"({"a":{"nodeId":7011,"dimId":"d2","score":4}})"),
         quiz(9504, 9404, 701, march(3, 12),
              userId == kMalformedScoreUserId
                  ? "not a score map"
                  : R"({"a":{"nodeId":7011,"dimId":"d2","score":5}})")});
    Json summaries = Json::array(
        {Json{{"id", 9601},
              {"userId", userId},
              {"taskId", 9403},
              {"jsonId", 601},
              {"flowType", 8},
              {"createTime", march(3, 9)},
              {"text", "睡眠日记"},
              {"summary",
               R"([{"nodeId":6012,"icon":"","key":"hours","text":"睡眠时长","value":"7"},)"
               R"({"nodeId":6011,"icon":"","key":"quality","text":"睡眠质量","value":"良好"}])"}}});
    quizzes.push_back(demoQuiz(userId, now));
    return Json{{"userTaskList", tasks},
                {"userQuizList", quizzes},
                {"userSummaryList", summaries},
                {"questionMaps", Json{{"501", Json::array({question(5012, "入睡困难", 200),
                                                           question(5011, "情绪低落", 100)})},
                                      {"701", Json::array({question(7011, "压力感受", 10)})}}},
                {"dimMaps", Json::object()}};
}

Json demoHtpReport(qint64 id, qint64 userId, qint64 now) {
    static const char* const contents =
        R"({"data":{"type":1,"text":"","url":"","base64":"","mediaType":"image/png"},)"
        R"("feature":"房屋较小，树干粗壮","insight":"初步：情绪稳定","report":"最终：建议随访",)"
        R"("original":"","featureHistory":[],"insightHistory":[],"reportHistory":[]})";
    static const char* const ageOnly =
        R"([{"nodeId":1,"icon":"","text":"年龄","key":"htpUserAge","value":"1"}])";
    Json report = demoReport(userId, now);
    report["id"] = id;
    report["type"] = id == kDemoHtpReportId ? 101 : 103;
    report["contents"] = contents;
    report["extend"] = R"({"name":"旧名","gender":"男","age":"30","nation":"汉"})";
    report["kvs"] = id == kDemoHtpReportId ? "[]" : ageOnly;
    return report;
}

// A drawing-test report of a subject's data list (type 101 or 103), opened by its id: the demo
// drawing-test report of that type under the list's id, title and time. None for other ids.
std::optional<Json> subjectDrawingReport(qint64 id, qint64 userId, qint64 now) {
    for (const Json& listed : subjectDayReports(userId, now)) {
        if (listed["id"] != id) continue;
        const qint64 type = listed["type"].get<qint64>();
        if (type != 101 && type != 103) return std::nullopt;
        Json report =
            demoHtpReport(type == 101 ? kDemoHtpReportId : kDemoHtpAgeOnlyReportId, userId, now);
        for (const char* key : {"id", "text", "createTime"}) report[key] = listed[key];
        return report;
    }
    return std::nullopt;
}

// The demo questionnaire's questions: multiple choice, single choice, free text (with options
// that are not shown) and a question without options.
Json demoQuestions() {
    auto options = [](std::initializer_list<const char*> texts) {
        Json list = Json::array();
        qint64 i = 0;
        for (const char* t : texts) {
            list.push_back(Json{{"nodeId", 100 + i}, {"text", t}, {"score", i}, {"index", i}});
            ++i;
        }
        return Json{{"options", list}}.dump();
    };
    auto question = [](qint64 id, qint64 type, const char* text, std::string info) {
        return Json{{"text", text}, {"infoJson", info}, {"nodeType", type},
                    {"nodeId", id}, {"posX", 0},        {"posY", 0}};
    };
    return Json::array(
        {question(21, 208, "最近困扰您的有哪些？", options({"失眠", "心慌", "食欲差"})),
         question(22, 209, "您的睡眠质量如何？", options({"好", "一般", "差"})),
         question(23, 213, "请描述最近的心情", options({"不应显示"})),
         question(24, 209, "说明页", "null")});
}

// The demo result with its answers to demoQuestions.
Json answeredDemoQuiz(qint64 userId, qint64 now) {
    Json quiz = demoQuiz(userId, now);
    auto answer = [](qint64 node) { return Json{{"nodeId", node}, {"dimId", "d1"}, {"score", 1}}; };
    Json multiple = answer(21);
    multiple["items"] = Json::array({answer(100), answer(102)});
    multiple["items"][0]["index"] = 0;
    multiple["items"][1]["index"] = 2;
    Json single = answer(22);
    single["index"] = 1;
    Json typed = answer(23);
    typed["text"] = "有些焦虑";
    quiz["scores"] = Json{{"21", multiple}, {"22", single}, {"23", typed}}.dump();
    return quiz;
}

// One row of every table kind the schedule shows.
Json simpleRows(qint64 userId, qint64 now) {
    Json rows = Json::array();
    rows.push_back(demoQuiz(userId, now));
    rows.push_back(Json{{"id", 9201},
                        {"userId", userId},
                        {"tableName", "studio_insight"},
                        {"title", "睡眠洞察"},
                        {"output", "近一周入睡偏晚"},
                        {"updateTime", now}});
    rows.push_back(Json{{"id", 9301},
                        {"tableName", "stat_heart"},
                        {"dateTime", now},
                        {"minHeartRate", 58},
                        {"maxHeartRate", 112}});
    rows.push_back(Json{{"tableName", "quiz_card"},
                        {"targetId", userId},
                        {"nodeId", 3},
                        {"nodeType", 209},
                        {"modeType", 2},
                        {"text", "今日量表"},
                        {"jsonId", 301}});
    rows.push_back(Json{{"id", 9401},
                        {"tableName", "user_note"},
                        {"userId", userId},
                        {"text", "随访记录"},
                        {"createTime", now}});
    return rows;
}

// The likes, dislikes and written comments of one result, with every comment.
Json commentSummary(const JsonRecordStore& comments, qint64 tableId) {
    qint64 good = 0;
    qint64 bad = 0;
    qint64 written = 0;
    Json list = Json::array();
    for (const Json& c : comments.all()) {
        if (c["tableId"] != tableId) continue;
        const qint64 kind = c["type"].get<qint64>();
        good += kind == 1;
        bad += kind == 2;
        written += kind == 3;
        list.push_back(Json{{"id", c["id"]},
                            {"userId", c["userId"]},
                            {"content", c["content"]},
                            {"createTime", c["createTime"]}});
    }
    return Json{{"good", good}, {"bad", bad}, {"comment", written}, {"comments", std::move(list)}};
}

}  // namespace

void requireKnownUser(DevServer& server, const DevRequest& request, qint64 userId) {
    if (userId == *request.accountId) return;
    SQLite::Statement q(server.database().db(),
                        "SELECT doc FROM research_subjects WHERE owner_id = ?");
    q.bind(1, static_cast<int64_t>(*request.accountId));
    while (q.executeStep()) {
        const Json doc =
            framework::json::parse(QByteArray::fromStdString(q.getColumn(0).getString()));
        if (doc.value("userId", Json()) == userId) return;
    }
    throw EnvelopeError(406, QStringLiteral("用户不存在"));
}

void registerUserEndpoints(DevServer& server) {
    auto comments = std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("comment"));
    auto saved =
        std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("quiz_report"));
    auto htpEdits =
        std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("htp_report_edit"));

    // The active accounts of the asked types within the caller's tenant; every fifth is listed
    // without a phone, as accounts made before phones were required. A token field that a
    // careless server fills; the client must drop it.
    server.addEndpoint("/user/queryUserList", [&server](const DevRequest& r) {
        bodyInt(r, "type");
        const Json& types = bodyValue(r, "types");
        const auto caller = server.database().accountById(*r.accountId);
        Json out = Json::array();
        if (!caller) return ok(out);
        for (const DevAccount& a : server.database().accountsOfTenant(caller->tenantId)) {
            if (a.status != 1) continue;
            if (types.is_array() &&
                std::find(types.begin(), types.end(), Json(a.type)) == types.end())
                continue;
            Json phone = a.id % 5 == 0 ? Json(nullptr) : Json(a.phone.toStdString());
            out.push_back(Json{{"userId", a.id},
                               {"nickName", a.nickname.toStdString()},
                               {"phoneNumber", std::move(phone)},
                               {"type", a.type},
                               {"status", a.status},
                               {"token", "leaked-token-" + std::to_string(a.id)}});
        }
        return ok(out);
    });

    server.addEndpoint("/user/getServerTime", [&server](const DevRequest&) {
        return ok(nowMs() + server.serverTimeSkewMs());
    });

    server.addEndpoint("/user/addComment", [comments](const DevRequest& r) {
        const qint64 tableId = bodyInt(r, "tableId");
        if (bodyInt(r, "tableType") != 15) throw EnvelopeError(400, QStringLiteral("参数错误"));
        const qint64 type = bodyInt(r, "type");
        Json comment{{"tableId", tableId},
                     {"type", type},
                     {"userId", *r.accountId},
                     {"content", bodyString(r, "content")},
                     {"createTime", nowMs()}};
        comments->insert(std::move(comment));
        return ok(commentSummary(*comments, tableId));
    });

    server.addEndpoint("/user/queryComments", [comments](const DevRequest& r) {
        const qint64 tableId = bodyInt(r, "tableId");
        bodyInt(r, "tableType");
        return ok(commentSummary(*comments, tableId)["comments"]);
    });

    server.addEndpoint("/user/queryUserMergeDaily", [&server](const DevRequest& r) {
        const qint64 userId = bodyInt(r, "userId");
        requireKnownUser(server, r, userId);
        bodyInt(r, "datetime");
        return ok(Json{{"userQuizList", Json::array({demoQuiz(userId, nowMs())})},
                       {"userSummaryList", Json::array()},
                       {"statRecognizeList", Json::array()}});
    });

    server.addEndpoint("/user/queryUserMergeTask", [&server](const DevRequest& r) {
        const qint64 userId = bodyInt(r, "userId");
        requireKnownUser(server, r, userId);
        bodyInt(r, "startTime");
        bodyInt(r, "endTime");
        return ok(demoMergedTasks(userId, nowMs()));
    });

    server.addEndpoint("/user/saveQuizReport", [saved](const DevRequest& r) {
        bodyValue(r, "results");
        Json record = r.body;
        record["ownerId"] = *r.accountId;
        return ok(Json{{"id", saved->insert(std::move(record))["id"]}});
    });

    server.addEndpoint("/user/report_detail", [](const DevRequest& r) {
        const qint64 id = bodyInt(r, "id");
        if (id == kDemoHtpReportId || id == kDemoHtpAgeOnlyReportId) {
            return ok(demoHtpReport(id, *r.accountId, nowMs()));
        }
        if (auto psy = biosignalReportFixture(id, *r.accountId, nowMs())) return ok(*psy);
        if (auto drawing = subjectDrawingReport(id, *r.accountId, nowMs())) return ok(*drawing);
        if (id != kDemoReportId) throw EnvelopeError(406, QStringLiteral("报告不存在"));
        return ok(demoReport(*r.accountId, nowMs()));
    });

    // The body is the edited report as JSON, kept per account; answers the saved message.
    server.addEndpoint("/user/updateHtpReport", [htpEdits](const DevRequest& r) {
        DevRequest parsed = r;
        if (!parsed.body.is_object()) {
            parsed.body = framework::json::tryParse(r.rawBody).value_or(Json());
            if (!parsed.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误"));
        }
        const qint64 id = bodyInt(parsed, "id");
        if (id != kDemoReportId && id != kDemoHtpReportId && id != kDemoHtpAgeOnlyReportId &&
            !subjectDrawingReport(id, *r.accountId, nowMs())) {
            throw EnvelopeError(406, QStringLiteral("报告不存在"));
        }
        bodyValue(parsed, "extend");
        htpEdits->insert(Json{{"ownerId", *r.accountId}, {"report", parsed.body}});
        return ok(parsed.body.value("message", Json("")));
    });

    server.addEndpoint("/user/queryUserQuizDataDetails", [](const DevRequest& r) {
        if (bodyInt(r, "quizId") != kDemoQuizId) {
            throw EnvelopeError(406, QStringLiteral("结果不存在"));
        }
        bodyInt(r, "jsonId");
        return ok(Json{{"quiz", answeredDemoQuiz(*r.accountId, nowMs())},
                       {"questionList", demoQuestions()},
                       {"dimList", Json::array()}});
    });

    server.addEndpoint("/user/querySimpleUserDataByJsonIds", [&server](const DevRequest& r) {
        bodyValue(r, "refs");
        const qint64 userId = bodyInt(r, "userId");
        requireKnownUser(server, r, userId);
        return ok(simpleRows(userId, nowMs()));
    });
}

}  // namespace devserver
