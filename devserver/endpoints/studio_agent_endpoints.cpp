#include "devserver/endpoints/studio_agent_endpoints.h"

#include <memory>

#include "devserver/dev_server.h"
#include "devserver/endpoints/account_json.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

constexpr qint64 kSeedTime = 1767225600000;  // 2026-01-01 00:00 UTC
constexpr qint64 kProductLine = 1;

qint64 agentPathNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误"));
    return n;
}

void expectAgentMethod(const DevRequest& r, const char* method) {
    if (r.method != method) throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
}

Json agentRecord(qint64 userId, qint64 type, const QString& name, const QString& description,
                 bool official, qint64 timerId, const Json& triggers, qint64 intervalTime) {
    return {{"id", 0},
            {"userId", userId},
            {"projectId", -1},
            {"templateId", -1},
            {"name", name},
            {"description", description},
            {"icon", nullptr},
            {"iconData", 0},
            {"type", type},
            {"official", official},
            {"status", 0},
            {"subscribe", false},
            {"review", false},
            {"timerId", timerId},
            {"triggers", triggers},
            {"intervalTime", intervalTime},
            {"createTime", kSeedTime},
            {"updateTime", kSeedTime},
            {"productLine", kProductLine}};
}

Json resourceRecord(qint64 agentId, qint64 jsonId, qint64 flowType, const QString& text) {
    return {{"id", 0},
            {"agentId", agentId},
            {"jsonId", jsonId},
            {"flowType", flowType},
            {"contentType", 1},
            {"modeType", 2},
            {"text", text},
            {"intro", QStringLiteral("附带资源")},
            {"img", ""},
            {"status", 1},
            {"stars", 5},
            {"minutes", 10},
            {"createTime", kSeedTime},
            {"updateTime", kSeedTime}};
}

Json timerRecord(qint64 id, const QString& name, const QString& cron) {
    return {{"id", id},
            {"name", name},
            {"cron", cron},
            {"description", name + QStringLiteral("执行一次")},
            {"status", 1},
            {"productLine", kProductLine},
            {"type", 1},
            {"lastExecuteTime", kSeedTime},
            {"nextExecuteTime", kSeedTime + 86400000},
            {"createTime", kSeedTime},
            {"updateTime", kSeedTime}};
}

Json triggerRecord(qint64 id, const QString& key, const QString& name) {
    return {{"id", id},
            {"name", name},
            {"description", name + QStringLiteral("时触发")},
            {"key", key},
            {"status", 1},
            {"productLine", kProductLine},
            {"intervalTime", 0},
            {"createTime", kSeedTime},
            {"updateTime", kSeedTime}};
}

struct StudioAgentStores {
    JsonRecordStore agents;
    JsonRecordStore resources;
};

void seedAgents(DevServer& server, StudioAgentStores& stores) {
    if (!stores.agents.all().isEmpty()) return;
    DevDatabase& db = server.database();
    const qint64 demo = db.demoAccountId();
    const auto admin = db.accountByPhone(server.settings().adminPhone);
    const qint64 adminId = admin ? admin->id : demo;
    stores.agents.insert(agentRecord(adminId, 1, QStringLiteral("量表解读助手"),
                                     QStringLiteral("解读问卷结果并给出建议"), true, 0, nullptr,
                                     0));
    const Json scheduled = stores.agents.insert(agentRecord(
        demo, 4, QStringLiteral("随访提醒助手"), QStringLiteral("按时提醒受试者完成随访"), false, 1,
        QStringLiteral("a,b"), 3600000));
    stores.agents.insert(agentRecord(adminId, 5, QStringLiteral("睡眠日记助手"),
                                     QStringLiteral("整理睡眠日记"), false, 0,
                                     QStringLiteral("a, b"), 0));
    const qint64 agentId = scheduled["id"].get<qint64>();
    stores.resources.insert(resourceRecord(agentId, 12, 5, QStringLiteral("睡眠卫生量表")));
    stores.resources.insert(resourceRecord(agentId, 12, 39, QStringLiteral("放松训练")));
}

Json requireAgent(const StudioAgentStores& stores, qint64 id) {
    const std::optional<Json> agent = stores.agents.find(id);
    if (!agent) throw EnvelopeError(404, QStringLiteral("智能体不存在"));
    return *agent;
}

// The agent when the caller owns it or is an administrator, else 406.
Json ownedAgent(DevServer& server, const StudioAgentStores& stores, const DevRequest& r,
                qint64 id) {
    Json agent = requireAgent(stores, id);
    const auto caller = r.accountId ? server.database().accountById(*r.accountId) : std::nullopt;
    const bool owner = caller && agent["userId"].get<qint64>() == caller->id;
    if (!owner && !(caller && isAdministrator(caller->type))) {
        throw EnvelopeError(406, QStringLiteral("无权限修改该智能体"));
    }
    return agent;
}

// "/workbench/<path>/<id>/<value>" that sets one key of an owned agent.
void registerAgentChange(DevServer& server, const std::shared_ptr<StudioAgentStores>& stores,
                         const QString& path, const char* key, bool boolean) {
    server.addEndpoint(path + QStringLiteral("/{path}"), [&server, stores, path, key,
                                                          boolean](const DevRequest& r) {
        expectAgentMethod(r, "PUT");
        if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误"));
        Json agent = ownedAgent(server, *stores, r, agentPathNumber(r.pathSegments[0]));
        const qint64 value = agentPathNumber(r.pathSegments[1]);
        agent[key] = boolean ? Json(value != 0) : Json(value);
        agent["updateTime"] = nowMs();
        stores->agents.update(agent);
        return ok(agent);
    });
}

QList<Json> resourcesOf(const StudioAgentStores& stores, qint64 agentId) {
    QList<Json> out;
    for (const Json& resource : stores.resources.all()) {
        if (resource["agentId"].get<qint64>() == agentId && resource["status"].get<qint64>() == 1)
            out.append(resource);
    }
    return out;
}

// Three records of a content-library kind, their files on the stand-in's site: pictures (type 7)
// are demo pictures, videos and audio a demo clip with a cover on the first; each kind's third
// record names a file the site does not have.
Json library(const QString& siteUrl, qint64 type, qint64 subtype) {
    const QString missing = siteUrl + QStringLiteral("/img/missing.png");
    const QString clip = siteUrl + (type == 3 ? QStringLiteral("/files/demo/tone.wav")
                                              : QStringLiteral("/files/demo/relax.webm"));
    Json items = Json::array();
    for (int i = 1; i <= 3; ++i) {
        QString url = clip;
        QString cover;
        if (type == 7) {
            url = i == 3 ? missing
                         : siteUrl + (i == 1 ? QStringLiteral("/img/demo.png")
                                             : QStringLiteral("/img/demo.jpg"));
        } else if ((type == 3 || type == 4) && i != 2) {
            cover = i == 1 ? siteUrl + QStringLiteral("/img/demo.jpg") : missing;
        }
        items.push_back({{"id", type * 100 + subtype * 10 + i},
                         {"name", QStringLiteral("资源 %1-%2-%3").arg(type).arg(subtype).arg(i)},
                         {"tenant", "demo"},
                         {"merchant", "demo"},
                         {"url", url},
                         {"type", type},
                         {"subtype", std::to_string(subtype)},
                         {"uploaderId", 1},
                         {"createTime", kSeedTime},
                         {"updateTime", kSeedTime},
                         {"img", cover},
                         {"uuid", QStringLiteral("res-%1-%2-%3").arg(type).arg(subtype).arg(i)}});
    }
    return items;
}

// The library's questionnaires or tools in a language: minutes as text, an empty intro, one
// without a name, and an element that is no object, as the server sends them.
Json libraryConfigs(const char* kind, qint64 language) {
    Json items = Json::array();
    items.push_back({{"id", 5},
                     {"minutes", "12"},
                     {"intro", ""},
                     {"img", "/img/demo.png"},
                     {"language", language}});
    items.push_back({{"id", "6"},
                     {"name", std::string(kind) + "·睡眠"},
                     {"subName", "PSQI"},
                     {"minutes", 8},
                     {"intro", "匹兹堡睡眠质量指数"},
                     {"language", std::to_string(language)}});
    items.push_back("broken");
    return items;
}

}  // namespace

void registerStudioAgentEndpoints(DevServer& server) {
    auto stores = std::make_shared<StudioAgentStores>(
        StudioAgentStores{JsonRecordStore(server.database(), "studio_agent"),
                          JsonRecordStore(server.database(), "studio_resource")});
    seedAgents(server, *stores);

    server.addEndpoint("/workbench/queryMerchantStudioAgents/{path}",
                       [stores](const DevRequest& r) {
                           if (r.pathSegments.size() != 2)
                               throw EnvelopeError(400, QStringLiteral("参数错误"));
                           const qint64 project = agentPathNumber(r.pathSegments[0]);
                           const qint64 line = agentPathNumber(r.pathSegments[1]);
                           Json items = Json::array();
                           for (const Json& agent : stores->agents.all()) {
                               if (agent["projectId"] == project && agent["productLine"] == line)
                                   items.push_back(agent);
                           }
                           return ok(items);
                       });
    server.addEndpoint("/workbench/queryStudioAgent/{id}", [stores](const DevRequest& r) {
        return ok(requireAgent(*stores, agentPathNumber(r.pathId)));
    });
    server.addEndpoint("/workbench/addStudioAgent", [stores](const DevRequest& r) {
        const QString name = bodyString(r, "name");
        if (name.trimmed().isEmpty()) throw EnvelopeError(400, QStringLiteral("参数错误: name"));
        Json agent = agentRecord(r.accountId.value_or(-1), bodyInt(r, "type"), name,
                                 bodyString(r, "description"), false, 0, nullptr, 0);
        agent["projectId"] = bodyInt(r, "projectId");
        agent["productLine"] = bodyInt(r, "productLine");
        agent["templateId"] = bodyInt(r, "templateId");
        if (r.body.contains("iconData") && r.body["iconData"].is_number_integer())
            agent["iconData"] = r.body["iconData"];
        agent["createTime"] = agent["updateTime"] = nowMs();
        return ok(stores->agents.insert(agent));
    });
    registerAgentChange(server, stores, QStringLiteral("/workbench/reviewStudioAgent"), "review",
                        true);
    registerAgentChange(server, stores, QStringLiteral("/workbench/updateStudioAgentStatus"),
                        "status", false);
    registerAgentChange(server, stores, QStringLiteral("/workbench/updateStudioAgentSubscribe"),
                        "subscribe", true);
    registerAgentChange(server, stores, QStringLiteral("/workbench/updateStudioAgentTemplate"),
                        "templateId", false);
    registerAgentChange(server, stores, QStringLiteral("/workbench/updateStudioAgentInterval"),
                        "intervalTime", false);
    registerAgentChange(server, stores, QStringLiteral("/workbench/updateStudioAgentTask"),
                        "timerId", false);
    server.addEndpoint("/workbench/updateStudioAgentTriggers/{id}",
                       [&server, stores](const DevRequest& r) {
                           expectAgentMethod(r, "PUT");
                           Json agent = ownedAgent(server, *stores, r, agentPathNumber(r.pathId));
                           agent["triggers"] = bodyString(r, "triggers");
                           agent["updateTime"] = nowMs();
                           stores->agents.update(agent);
                           return ok(agent);
                       });

    server.addEndpoint("/workbench/queryStudioResources/{id}", [stores](const DevRequest& r) {
        const qint64 agentId = agentPathNumber(r.pathId);
        requireAgent(*stores, agentId);
        Json items = Json::array();
        for (const Json& resource : resourcesOf(*stores, agentId)) items.push_back(resource);
        return ok(items);
    });
    server.addEndpoint("/workbench/updateStudioResource", [&server, stores](const DevRequest& r) {
        expectAgentMethod(r, "POST");
        const qint64 agentId = bodyInt(r, "agentId");
        ownedAgent(server, *stores, r, agentId);
        Json resource = resourceRecord(agentId, bodyInt(r, "jsonId"), bodyInt(r, "flowType"),
                                       bodyString(r, "text"));
        resource["status"] = bodyInt(r, "status");
        if (r.body.contains("contentType") && r.body["contentType"].is_number_integer())
            resource["contentType"] = r.body["contentType"];
        if (r.body["intro"].is_string()) resource["intro"] = r.body["intro"];
        resource["img"] = bodyString(r, "img");
        resource["stars"] = bodyInt(r, "stars");
        if (r.body["minutes"].is_string())
            resource["minutes"] = QString::fromStdString(r.body["minutes"]).toLongLong();
        resource["createTime"] = resource["updateTime"] = nowMs();
        return ok(stores->resources.insert(resource));
    });
    // The detach is a GET: "/<resourceId>/0".
    server.addEndpoint("/workbench/updateStudioResource/{path}", [&server,
                                                                  stores](const DevRequest& r) {
        if (r.pathSegments.size() != 2 || r.pathSegments[1] != u"0")
            throw EnvelopeError(400, QStringLiteral("参数错误"));
        std::optional<Json> resource = stores->resources.find(agentPathNumber(r.pathSegments[0]));
        if (!resource) throw EnvelopeError(404, QStringLiteral("资源不存在"));
        ownedAgent(server, *stores, r, (*resource)["agentId"].get<qint64>());
        (*resource)["status"] = 0;
        (*resource)["updateTime"] = nowMs();
        stores->resources.update(*resource);
        return ok(*resource);
    });

    server.addEndpoint("/workbench/queryTaskTimerList/{id}", [](const DevRequest& r) {
        Json items = Json::array();
        if (agentPathNumber(r.pathId) == kProductLine) {
            items.push_back(timerRecord(1, QStringLiteral("每日早八点"), "0 0 8 * * ?"));
            items.push_back(timerRecord(2, QStringLiteral("每周一"), "0 0 9 ? * MON"));
        }
        return ok(items);
    });
    server.addEndpoint("/workbench/queryTaskTriggerList/{id}", [](const DevRequest& r) {
        Json items = Json::array();
        if (agentPathNumber(r.pathId) == kProductLine) {
            items.push_back(triggerRecord(1, "a", QStringLiteral("问卷完成")));
            items.push_back(triggerRecord(2, "b", QStringLiteral("报告生成")));
            items.push_back(triggerRecord(3, "c", QStringLiteral("随访逾期")));
        }
        return ok(items);
    });
    server.addEndpoint("/item/queryResources/{path}", [&server](const DevRequest& r) {
        if (r.pathSegments.size() != 2) throw EnvelopeError(400, QStringLiteral("参数错误"));
        return ok(library(server.siteUrl(), agentPathNumber(r.pathSegments[0]),
                          agentPathNumber(r.pathSegments[1])));
    });
    server.addEndpoint("/item/queryQuizConfigResource/{id}", [](const DevRequest& r) {
        return ok(libraryConfigs("量表", agentPathNumber(r.pathId)));
    });
    server.addEndpoint("/item/queryToolsResource/{id}", [](const DevRequest& r) {
        return ok(libraryConfigs("工具", agentPathNumber(r.pathId)));
    });
}

}  // namespace devserver
