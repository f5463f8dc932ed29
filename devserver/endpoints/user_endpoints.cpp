#include "devserver/endpoints/user_endpoints.h"

#include <SQLiteCpp/Statement.h>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kDemoQuizId = 9001;
constexpr qint64 kDemoReportId = 9101;
// Drawing-test reports: type 101 with an empty basic-information list, type 103 with only the
// age entry, so a load fills in the rest.
constexpr qint64 kDemoHtpReportId = 9102;
constexpr qint64 kDemoHtpAgeOnlyReportId = 9103;

Json demoQuiz(qint64 userId, qint64 now) {
    return Json{{"id", kDemoQuizId},
                {"text", "焦虑自评量表"},
                {"createTime", now - 3'600'000},
                {"jsonId", 301},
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
        const Json doc = Json::parse(q.getColumn(0).getString());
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

    server.addEndpoint("/user/queryUserList", [&server](const DevRequest& r) {
        bodyInt(r, "type");
        bodyValue(r, "types");
        // A token field that a careless server fills; the client must drop it.
        return ok(Json::array({Json{{"userId", *r.accountId},
                                    {"nickName", "演示账号"},
                                    {"type", 100},
                                    {"status", 1},
                                    {"token", "leaked-token"}},
                               Json{{"userId", server.database().demoAccountId() + 1000},
                                    {"nickName", "研究助理"},
                                    {"type", 0},
                                    {"status", 1},
                                    {"token", "other-token"}}}));
    });

    server.addEndpoint("/user/getServerTime", [](const DevRequest&) { return ok(nowMs()); });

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
        return ok(Json{{"userTaskList", Json::array()},
                       {"userQuizList", Json::array({demoQuiz(userId, nowMs())})},
                       {"userSummaryList", Json::array()},
                       {"questionMaps", Json::object()},
                       {"dimMaps", Json::object()}});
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
        if (id != kDemoReportId) throw EnvelopeError(406, QStringLiteral("报告不存在"));
        return ok(demoReport(*r.accountId, nowMs()));
    });

    // The body is the edited report as JSON, kept per account; answers the saved message.
    server.addEndpoint("/user/updateHtpReport", [htpEdits](const DevRequest& r) {
        DevRequest parsed = r;
        if (!parsed.body.is_object()) {
            parsed.body = Json::parse(r.rawBody.toStdString(), nullptr, false);
            if (!parsed.body.is_object()) throw EnvelopeError(400, QStringLiteral("参数错误"));
        }
        const qint64 id = bodyInt(parsed, "id");
        if (id != kDemoReportId && id != kDemoHtpReportId && id != kDemoHtpAgeOnlyReportId) {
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
