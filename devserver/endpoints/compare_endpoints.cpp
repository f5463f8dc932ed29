#include "devserver/endpoints/compare_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/review_fixtures.h"

namespace devserver {

namespace {

struct Dataset {
    qint64 nodeId;
    const char* text;
    const char* code;
};

const Dataset kDatasets[] = {
    {501, "病历摘要", "ds-summary"},
    {502, "诊断推理", "ds-diagnosis"},
    {503, "治疗建议", "ds-plan"},
};

const char* const kModels[] = {"m-a", "m-b", "m-c"};

Json datasetJson(const Dataset& d) {
    return Json{{"text", d.text},
                {"nodeId", d.nodeId},
                {"nodeType", 28},
                {"code", d.code},
                {"tableName", "dwd_gpt_completions"},
                {"description", std::string(d.text) + "数据集"}};
}

void seedCompletions(JsonRecordStore& store) {
    if (!store.all().isEmpty()) return;
    const qint64 now = nowMs();
    for (int i = 0; i < 20; ++i) {
        std::string output = "第" + std::to_string(i + 1) + "条回答：诊断/\n抑郁发作/\n建议复诊";
        store.insert(Json{{"userId", 0},
                          {"jsonId", compare::kRecordsFlowId},
                          {"flowType", 28},
                          {"tableId", review::kDemoAdmissionId},
                          {"tableType", 12},
                          {"type", 1},
                          {"code", "ds-summary"},
                          {"tags", i == 0 ? Json("摘要") : Json()},
                          {"source", "compare"},
                          {"instruct", "请总结病历"},
                          {"input", "主诉：情绪低落伴失眠1月"},
                          {"output", i == 3 ? Json("") : Json(output)},
                          {"comments", Json()},
                          {"good", 0},
                          {"bad", 0},
                          {"comment", 0},
                          {"model", kModels[i % 3]},
                          {"temperature", 1.0},
                          {"score", i % 2},
                          {"status", 1},
                          {"createTime", now - i * 60000},
                          {"updateTime", now}});
    }
}

}  // namespace

void registerCompareEndpoints(DevServer& server) {
    auto completions =
        std::make_shared<JsonRecordStore>(server.database(), QStringLiteral("review_completion"));
    seedCompletions(*completions);

    server.addEndpoint("/workbench/queryCompareDatasets/{id}", [](const DevRequest& r) {
        Json list = Json::array();
        if (r.pathId == QString::number(compare::kRecordsFlowId)) {
            for (const Dataset& d : kDatasets) list.push_back(datasetJson(d));
        }
        return ok(list);
    });
    server.addEndpoint("/workbench/queryCompareData/{path}", [](const DevRequest& r) {
        if (r.pathSegments.size() != 2 ||
            r.pathSegments[0] != QString::number(compare::kRecordsFlowId)) {
            throw EnvelopeError(406, QStringLiteral("数据集不存在"));
        }
        for (const Dataset& d : kDatasets) {
            if (r.pathSegments[1] != QString::number(d.nodeId)) continue;
            return ok(Json{{"contentType", Json()},
                           {"tableId", -1},
                           {"targetNodeId", d.nodeId},
                           {"systemPrompt", "你是一名精神科医生，请根据病历回答。"},
                           {"temperature", 1},
                           {"models", Json::array({kModels[0], kModels[1], kModels[2]})}});
        }
        throw EnvelopeError(406, QStringLiteral("数据集不存在"));
    });
    server.addEndpoint("/workbench/gptCompletionsPage", [completions](const DevRequest& r) {
        const qint64 size = std::max<qint64>(1, bodyInt(r, "size"));
        const qint64 current = std::max<qint64>(1, bodyInt(r, "current"));
        const std::string code = bodyString(r, "code").toStdString();
        const qint64 tableId = bodyInt(r, "tableId");
        const qint64 tableType = bodyInt(r, "tableType");
        for (const char* key : {"userId", "status"}) bodyInt(r, key);
        bodyString(r, "order");
        bodyBool(r, "simple");
        QList<Json> found;
        const QList<Json> all = completions->all();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if ((*it)["code"] == code && (*it)["tableId"] == tableId &&
                (*it)["tableType"] == tableType) {
                found.append(*it);
            }
        }
        Json items = Json::array();
        for (qint64 i = (current - 1) * size; i < qint64(found.size()) && i < current * size; ++i) {
            items.push_back(found[i]);
        }
        return ok(
            Json{{"page", Json{{"size", size}, {"total", found.size()}, {"current", current}}},
                 {"result", std::move(items)}});
    });
}

}  // namespace devserver
