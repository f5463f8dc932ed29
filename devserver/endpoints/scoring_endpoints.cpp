#include "devserver/endpoints/scoring_endpoints.h"

#include <QProcessEnvironment>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/review_fixtures.h"

namespace devserver {

namespace {

Json configItem(const char* prop, qint64 dim, qint64 item, const char* text, Json score,
                bool required) {
    Json j{{"prop", prop},
           {"text", text},
           {"itemIndex", item},
           {"dimIndex", dim},
           {"score", std::move(score)}};
    if (!qEnvironmentVariableIsSet("DEVSERVER_SCORING_CONFIG_NO_REQUIRED") ||
        qEnvironmentVariable("DEVSERVER_SCORING_CONFIG_NO_REQUIRED") != QLatin1String("1")) {
        j["required"] = required;
    }
    return j;
}

Json scoringConfig() {
    Json config = Json::object();
    config["chiefComplaint"] = Json::array(
        {Json{{"prop", "chiefComplaint"},
              {"dimIndex", 0},
              {"title", "主诉要素"},
              {"items",
               Json::array({configItem("chiefComplaint", 0, 0, "是否包含主要症状", 1, true),
                            configItem("chiefComplaint", 0, 1, "是否包含病程时间", 2, false)})}}});
    config["hisPresent"] = Json::array(
        {Json{
             {"prop", "hisPresent"},
             {"dimIndex", 0},
             {"title", "起病情况"},
             {"items", Json::array({configItem("hisPresent", 0, 0, "是否描述起病诱因", 1, false),
                                    configItem("hisPresent", 0, 1, "是否描述首发症状", 1, true)})}},
         Json{{"prop", "hisPresent"},
              {"dimIndex", 1},
              {"title", "病情演变"},
              {"items",
               Json::array({configItem("hisPresent", 1, 0, "是否描述症状演变", 1, false)})}}});
    config["hisPast"] = Json::array({Json{
        {"prop", "hisPast"},
        {"dimIndex", 0},
        {"title", "既往史完整性"},
        {"items", Json::array({configItem("hisPast", 0, 0, "是否记录既往疾病", 1, false)})}}});
    return config;
}

Json manual(qint64 owner, const Json& request, double score) {
    const qint64 now = nowMs();
    return Json{{"empi", request["empi"]},
                {"userId", owner},
                {"jsonId", request["jsonId"]},
                {"flowType", request["flowType"]},
                {"tableId", request["tableId"]},
                {"tableType", request["tableType"]},
                {"tableProp", request["tableProp"]},
                {"dimIndex", request["dimIndex"]},
                {"itemIndex", request["itemIndex"]},
                {"input", request["input"]},
                {"output", request["output"]},
                {"score", score},
                {"status", 1},
                {"createTime", now},
                {"updateTime", now},
                {"inputs", Json::array()}};
}

void seedScorings(JsonRecordStore& manuals, JsonRecordStore& automatics) {
    if (manuals.all().isEmpty()) {
        // 201 expert scorings for the history, spread over the first patients' admissions.
        for (int i = 0; i < 201; ++i) {
            const qint64 tableId = 1002 + i % 19;
            Json request{{"empi", "E1001"},        {"jsonId", -1},
                         {"flowType", 39},         {"tableId", tableId},
                         {"tableType", 12},        {"tableProp", "hisPresent"},
                         {"dimIndex", i / 19 % 2}, {"itemIndex", i / 38},
                         {"input", "入睡困难"},    {"output", "是否描述首发症状"}};
            Json record = manual(0, request, i % 3 == 0 ? 0.0 : 1.0);
            record["inputs"] = Json::array({"入睡困难"});
            manuals.insert(std::move(record));
        }
        Json foreign{{"empi", "E1001"},     {"jsonId", -1},
                     {"flowType", 39},      {"tableId", review::kDemoAdmissionId},
                     {"tableType", 12},     {"tableProp", "chiefComplaint"},
                     {"dimIndex", 0},       {"itemIndex", 0},
                     {"input", "情绪低落"}, {"output", "是否包含主要症状"}};
        Json record = manual(review::kOtherAccountId, foreign, 1.0);
        record["inputs"] = Json::array({"情绪低落"});
        manuals.insert(std::move(record));
    }
    if (automatics.all().isEmpty()) {
        const qint64 now = nowMs();
        for (const char* prop : {"chiefComplaint", "hisPresent"}) {
            automatics.insert(Json{{"empi", "E1001"},
                                   {"userId", 0},
                                   {"jsonId", -1},
                                   {"flowType", 39},
                                   {"tableId", review::kDemoAdmissionId},
                                   {"tableType", 12},
                                   {"tableProp", prop},
                                   {"input", "情绪低落伴失眠1月"},
                                   {"output", "主要症状：是\n病程时间：是\n起病诱因：否"},
                                   {"score", 2.7},
                                   {"status", 1},
                                   {"createTime", now},
                                   {"updateTime", now}});
        }
    }
}

// The record filter of the list requests: the record, its type and one property (empty: all).
struct ListFilter {
    qint64 tableId;
    qint64 tableType;
    QString tableProp;
};

ListFilter listFilter(const DevRequest& r) {
    bodyString(r, "empi");
    bodyInt(r, "jsonId");
    bodyInt(r, "flowType");
    return {bodyInt(r, "tableId"), bodyInt(r, "tableType"), bodyString(r, "tableProp")};
}

bool visibleTo(const DevRequest& r, const Json& record) {
    const qint64 owner = record.value("userId", qint64(0));
    return owner == 0 || owner == r.accountId.value_or(-1);
}

QList<Json> listed(const DevRequest& r, const JsonRecordStore& store, const ListFilter& f) {
    QList<Json> out;
    for (const Json& s : store.all()) {
        if (!visibleTo(r, s) || s["tableId"] != f.tableId || s["tableType"] != f.tableType)
            continue;
        if (!f.tableProp.isEmpty() && s["tableProp"] != f.tableProp.toStdString()) continue;
        out.append(s);
    }
    return out;
}

}  // namespace

void registerScoringEndpoints(DevServer& server) {
    auto manuals = std::make_shared<JsonRecordStore>(server.database(),
                                                     QStringLiteral("review_scoring_manual"));
    auto automatics =
        std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("review_scoring_auto"));
    seedScorings(*manuals, *automatics);

    server.addEndpoint("/workbench/queryScoringConfig",
                       [](const DevRequest&) { return ok(scoringConfig()); });

    // One scoring per record, property, dimension, item and account: a save updates it, adds a
    // non-empty passage to its inputs and keeps the verdict when the request carries none (-1).
    server.addEndpoint("/workbench/recordScoring", [manuals](const DevRequest& r) {
        const ListFilter f = listFilter(r);
        const qint64 dim = bodyInt(r, "dimIndex");
        const qint64 item = bodyInt(r, "itemIndex");
        const QString input = bodyString(r, "input");
        bodyString(r, "output");
        const Json& scoreValue = bodyValue(r, "score");
        if (!scoreValue.is_number()) throw EnvelopeError(400, QStringLiteral("参数错误: score"));
        const double score = scoreValue.get<double>();
        std::optional<Json> record;
        for (const Json& s : listed(r, *manuals, f)) {
            if (s["userId"] == r.accountId.value_or(-1) &&
                s["tableProp"] == f.tableProp.toStdString() && s["dimIndex"] == dim &&
                s["itemIndex"] == item) {
                record = s;
            }
        }
        if (!record) record = manuals->insert(manual(r.accountId.value_or(0), r.body, score));
        if (score >= 0 || (*record)["score"].get<double>() < 0) (*record)["score"] = score;
        (*record)["input"] = r.body["input"];
        (*record)["output"] = r.body["output"];
        (*record)["updateTime"] = nowMs();
        if (!input.isEmpty()) {
            Json& inputs = (*record)["inputs"];
            if (std::find(inputs.begin(), inputs.end(), Json(input.toStdString())) ==
                inputs.end()) {
                inputs.push_back(input.toStdString());
            }
        }
        manuals->update(*record);
        return ok(*record);
    });
    server.addEndpoint("/workbench/recordScoringList", [manuals](const DevRequest& r) {
        Json list = Json::array();
        for (const Json& s : listed(r, *manuals, listFilter(r))) list.push_back(s);
        return ok(list);
    });
    server.addEndpoint("/workbench/recordScoringListSimple", [manuals](const DevRequest& r) {
        Json list = Json::array();
        for (const Json& s : listed(r, *manuals, listFilter(r))) {
            list.push_back(Json{{"id", s["id"]},
                                {"tableProp", s["tableProp"]},
                                {"dimIndex", s["dimIndex"]},
                                {"itemIndex", s["itemIndex"]}});
        }
        return ok(list);
    });
    server.addEndpoint("/workbench/autoScoringList", [automatics](const DevRequest& r) {
        Json list = Json::array();
        for (const Json& s : listed(r, *automatics, listFilter(r))) list.push_back(s);
        return ok(list);
    });
    server.addEndpoint("/workbench/scoringInputDelete", [manuals](const DevRequest& r) {
        auto record = manuals->find(bodyInt(r, "id"));
        const std::string input = bodyString(r, "input").toStdString();
        if (!record) throw EnvelopeError(406, QStringLiteral("记录不存在"));
        review::requireOwner(r, *record);
        Json kept = Json::array();
        for (const Json& i : (*record)["inputs"]) {
            if (i != input) kept.push_back(i);
        }
        (*record)["inputs"] = std::move(kept);
        manuals->update(*record);
        return ok(*record);
    });
    server.addEndpoint("/workbench/scoringManualDelete", [manuals](const DevRequest& r) {
        const auto record = manuals->find(bodyInt(r, "id"));
        if (!record) throw EnvelopeError(406, QStringLiteral("记录不存在"));
        review::requireOwner(r, *record);
        manuals->remove((*record)["id"].get<qint64>());
        return ok(1);
    });
    server.addEndpoint("/workbench/recordScoringPage", [manuals](const DevRequest& r) {
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        bodyInt(r, "jsonId");
        QList<Json> mine;
        for (const Json& s : manuals->all()) {
            if (visibleTo(r, s)) mine.append(s);
        }
        Json items = Json::array();
        for (qint64 i = (current - 1) * size; i < qint64(mine.size()) && i < current * size; ++i) {
            items.push_back(mine[i]);
        }
        return ok(Json{{"page", Json{{"size", size}, {"total", mine.size()}, {"current", current}}},
                       {"result", std::move(items)}});
    });
}

}  // namespace devserver
