#include "devserver/endpoints/tools_json_endpoints.h"

#include <QMutex>
#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/fixtures/fixture_resource.h"

namespace devserver {

namespace {

struct ToolsJsonState {
    explicit ToolsJsonState(DevDatabase& database)
        : drafts(database, QStringLiteral("tools_json")),
          receipts(database, QStringLiteral("tools_json_receipt")) {}
    QMutex mutex;
    JsonRecordStore drafts;
    JsonRecordStore receipts;  // {key, receipt} per repeated change
};

constexpr const char* kTextKeys[] = {"name", "json", "subName", "intro", "img"};
constexpr const char* kIntKeys[] = {"language", "minutes", "userId", "twinId"};

// Copies the keys the body carries, each of its own type.
void copyGiven(const DevRequest& r, Json& draft) {
    for (const char* key : kTextKeys) {
        if (r.body.contains(key)) draft[key] = bodyString(r, key);
    }
    for (const char* key : kIntKeys) {
        if (r.body.contains(key)) draft[key] = bodyInt(r, key);
    }
}

qint64 nextTime(const Json& draft) {
    return std::max(nowMs(), draft.value("updateTime", qint64(0)) + 1);
}

Json receiptOf(const Json& draft, qint64 acceptedAt) {
    return Json{{"toolsJsonId", draft["id"]},
                {"status", draft["status"]},
                {"updateTime", draft["updateTime"]},
                {"acceptedAt", acceptedAt}};
}

// A draft or receipt with its integer members as numeric texts, when the switch asks for it.
Json wired(Json record, bool integersAsText) {
    if (!integersAsText) return record;
    for (auto& [key, value] : record.items()) {
        if (value.is_number_integer()) value = std::to_string(value.get<qint64>());
    }
    return record;
}

Json summaryOf(Json draft) {
    draft.erase("json");
    draft.erase("ownerId");
    return draft;
}

// The caller's own draft, or another author's published one, which anyone may read and fork.
Json readableDraft(ToolsJsonState& state, const DevRequest& r) {
    const std::optional<Json> draft = state.drafts.find(bodyInt(r, "toolsJsonId"));
    if (!draft || ((*draft)["ownerId"] != *r.accountId && (*draft)["status"] != 1)) {
        throw EnvelopeError(406, QStringLiteral("配置不存在"));
    }
    return *draft;
}

Json ownDraft(ToolsJsonState& state, const DevRequest& r) {
    const std::optional<Json> draft = state.drafts.find(bodyInt(r, "toolsJsonId"));
    if (!draft || (*draft)["ownerId"] != *r.accountId) {
        throw EnvelopeError(406, QStringLiteral("配置不存在"));
    }
    return *draft;
}

// Runs `change` once per (path, account, clientRequestId); a repeat gets the first receipt, and
// a repeat with another body is refused, so a reused id never passes for stored content.
template <class Change>
Json once(ToolsJsonState& state, const DevRequest& r, const char* path, Change change) {
    if (!r.body.contains("clientRequestId")) return change();
    const std::string key = std::string(path) + '|' + std::to_string(*r.accountId) + '|' +
                            bodyString(r, "clientRequestId").toStdString();
    for (const Json& stored : state.receipts.all()) {
        if (stored["key"] != key) continue;
        if (stored["body"] != r.body) {
            throw EnvelopeError(406, QStringLiteral("请求编号已用于其他内容"));
        }
        return stored["receipt"];
    }
    Json receipt = change();
    state.receipts.insert(Json{{"key", key}, {"body", r.body}, {"receipt", receipt}});
    return receipt;
}

Json newDraft(qint64 owner, qint64 author, const char* name, qint64 status) {
    const qint64 now = nowMs();
    return Json{{"name", name},
                {"subName", "演示"},
                {"intro", "可分享的工具配置"},
                {"status", status},
                {"authorId", author},
                {"userId", nullptr},
                {"twinId", nullptr},
                {"minutes", 5},
                {"img", nullptr},
                {"language", 0},
                {"updateTime", now},
                {"createTime", now},
                {"json", R"({"nodes":[],"edges":[]})"},
                {"toolsConfigId", nullptr},
                {"ownerId", owner}};
}

// A draft of the card-workflow bench: a compiled form graph under the form's title.
Json formDraft(qint64 owner, const QString& name, qint64 status, Json graph) {
    Json draft = newDraft(owner, owner, "", status);
    draft["name"] = name;
    draft["subName"] = nullptr;
    draft["intro"] = nullptr;
    draft["minutes"] = 3;
    draft["json"] = graph.is_string() ? graph.get<std::string>() : graph.dump();
    return draft;
}

Json formGraph(const char* name) {
    return framework::json::parse(
        fixtureResource(QStringLiteral("creative_drafts/%1.json").arg(QLatin1String(name))));
}

// The demo account's card-workflow forms: three compiled graphs (every card kind but the
// picture) in statuses 2, 1 and 3, one in status 0, and drafts the bench cannot reopen: a
// renamed one, one with a moved node, one of another flow protocol, one that is no JSON and a
// graph without nodes.
void seedCreativeForms(JsonRecordStore& drafts, qint64 demo) {
    const Json sleep = formGraph("sleep_survey");
    drafts.insert(formDraft(demo, QStringLiteral("睡眠情况小调查"), 2, sleep));
    drafts.insert(formDraft(demo, QStringLiteral("每日状态记录"), 1, formGraph("daily_status")));
    drafts.insert(formDraft(demo, QStringLiteral("情绪与压力自评"), 3, formGraph("mood_stress")));
    drafts.insert(formDraft(demo, QStringLiteral("每日状态记录"), 0, formGraph("daily_status")));
    drafts.insert(formDraft(demo, QStringLiteral("睡眠调查（已改名）"), 2, sleep));
    Json moved = sleep;
    moved["nodes"]["1001"]["position"] = Json::array({480, 320});
    drafts.insert(formDraft(demo, QStringLiteral("睡眠情况小调查"), 2, moved));
    Json otherProtocol = sleep;
    otherProtocol["id"] = "questionnaire@flow-v2";
    drafts.insert(formDraft(demo, QStringLiteral("睡眠情况小调查"), 2, otherProtocol));
    drafts.insert(formDraft(demo, QStringLiteral("损坏的表单"), 2, Json("{\"nodes\": [")));
    Json noNodes = sleep;
    noNodes.erase("nodes");
    drafts.insert(formDraft(demo, QStringLiteral("没有节点的表单"), 2, noNodes));
}

}  // namespace

void registerToolsJsonEndpoints(DevServer& server) {
    auto state = std::make_shared<ToolsJsonState>(server.database());
    const bool asText = server.settings().toolsJsonIntegersAsText;
    if (state->drafts.all().isEmpty()) {
        const qint64 demo = server.database().demoAccountId();
        state->drafts.insert(newDraft(demo, demo, "演示工具", 2));
        state->drafts.insert(newDraft(-1, -1, "公开工具", 1));
        seedCreativeForms(state->drafts, demo);
    }

    server.addEndpoint("/item/getToolsJson", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        Json detail = readableDraft(*state, r);
        detail.erase("ownerId");
        return ok(wired(std::move(detail), asText));
    });
    server.addEndpoint("/item/forkToolsJson", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        return ok(wired(once(*state, r, "fork",
                             [&] {
                                 Json copy = readableDraft(*state, r);
                                 copy.erase("id");
                                 copy["ownerId"] = *r.accountId;
                                 copy["authorId"] = *r.accountId;
                                 copy["status"] = 2;
                                 copy["updateTime"] = nowMs();
                                 copy["createTime"] = nowMs();
                                 copyGiven(r, copy);
                                 const Json stored = state->drafts.insert(std::move(copy));
                                 return receiptOf(stored, nowMs());
                             }),
                        asText));
    });
    server.addEndpoint("/item/createToolsJson", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        return ok(wired(once(*state, r, "create",
                             [&] {
                                 bodyString(r, "name");
                                 bodyString(r, "json");
                                 Json draft = newDraft(*r.accountId, *r.accountId, "", 2);
                                 for (const char* key : {"subName", "intro", "minutes"})
                                     draft[key] = nullptr;
                                 copyGiven(r, draft);
                                 const Json stored = state->drafts.insert(std::move(draft));
                                 return receiptOf(stored, nowMs());
                             }),
                        asText));
    });
    server.addEndpoint("/item/updateToolsJson", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        return ok(wired(once(*state, r, "update",
                             [&] {
                                 Json draft = ownDraft(*state, r);
                                 if (draft["updateTime"] != bodyInt(r, "expectedUpdateTime")) {
                                     throw EnvelopeError(406, QStringLiteral("版本冲突"));
                                 }
                                 copyGiven(r, draft);
                                 draft["updateTime"] = nextTime(draft);
                                 state->drafts.update(draft);
                                 return receiptOf(draft, nowMs());
                             }),
                        asText));
    });
    server.addEndpoint("/item/queryMyToolsJsonPage", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        const qint64 pageNo = bodyInt(r, "pageNo");
        const qint64 pageSize = bodyInt(r, "pageSize");
        Json mine = Json::array();
        for (const Json& d : state->drafts.all()) {
            if (d["ownerId"] == *r.accountId) mine.push_back(wired(summaryOf(d), asText));
        }
        Json result = Json::array();
        for (qint64 i = (pageNo - 1) * pageSize;
             i >= 0 && i < qint64(mine.size()) && i < pageNo * pageSize; ++i) {
            result.push_back(mine[size_t(i)]);
        }
        return ok(
            Json{{"result", result},
                 {"page", Json{{"current", pageNo}, {"size", pageSize}, {"total", mine.size()}}}});
    });
    server.addEndpoint("/item/submitToolsJsonReview", [state, asText](const DevRequest& r) {
        QMutexLocker lock(&state->mutex);
        return ok(wired(once(*state, r, "review",
                             [&] {
                                 Json draft = ownDraft(*state, r);
                                 if (draft["status"] != 2)
                                     throw EnvelopeError(406, QStringLiteral("版本冲突"));
                                 draft["status"] = 3;
                                 draft["updateTime"] = nextTime(draft);
                                 state->drafts.update(draft);
                                 return Json{{"toolsJsonId", draft["id"]},
                                             {"status", 3},
                                             {"acceptedAt", nowMs()}};
                             }),
                        asText));
    });
}

void publishToolsJson(DevServer& server, qint64 toolsJsonId) {
    JsonRecordStore drafts(server.database(), QStringLiteral("tools_json"));
    std::optional<Json> draft = drafts.find(toolsJsonId);
    if (!draft) return;
    (*draft)["status"] = 1;
    (*draft)["updateTime"] = nextTime(*draft);
    drafts.update(*draft);
}

void seedToolsJsonDrafts(DevServer& server, qint64 ownerId, int count) {
    JsonRecordStore drafts(server.database(), QStringLiteral("tools_json"));
    for (int i = 1; i <= count; ++i) {
        Json draft = newDraft(ownerId, ownerId, "", 2);
        draft["name"] = QStringLiteral("草稿 %1").arg(i);
        drafts.insert(std::move(draft));
    }
}

}  // namespace devserver
