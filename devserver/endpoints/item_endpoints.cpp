#include "devserver/endpoints/item_endpoints.h"

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"
#include "devserver/endpoints/subject_workspace_seed.h"
#include "devserver/fixtures/flow_fixtures.h"

namespace devserver {

namespace {

Json contentEntry(qint64 id, qint64 nodeType, qint64 language, const QString& text) {
    return {{"nodeId", id},     {"fixedNodeId", id},    {"nodeType", nodeType}, {"text", text},
            {"img", ""},        {"tableType", nullptr}, {"navType", 1},         {"modeType", 1},
            {"contentType", 5}, {"jsonId", id},         {"language", language}, {"stars", 4},
            {"minutes", "10"}};
}

Json categories(std::optional<qint64> language) {
    Json out = Json::array();
    const struct {
        qint64 nodeType;
        const char* title;
    } kinds[] = {{5, "问卷"}, {6, "冥想"}};
    qint64 id = 500;
    for (const auto& kind : kinds) {
        Json list = Json::array();
        for (qint64 lang : {1, 2}) {
            if (language && *language != lang) continue;
            for (int i = 0; i < 2; ++i) {
                list.push_back(contentEntry(++id, kind.nodeType, lang,
                                            QString::fromUtf8(kind.title) + u' ' +
                                                QString::number(lang) + u'-' + QString::number(i)));
            }
        }
        out.push_back({{"nodeId", kind.nodeType * 100},
                       {"text", kind.title},
                       {"index", kind.nodeType},
                       {"nodeType", kind.nodeType},
                       {"showList", Json::array()},
                       {"list", list},
                       {"options", Json::array()}});
    }
    return out;
}

// The studio's agent resources: one flow (json id 12, as the seeded agent's resources) under
// table types 25, 26 and 41, which all give flow type 39, and 29, which gives 1.
Json agentResources() {
    Json list = Json::array();
    qint64 nodeId = 700;
    for (const qint64 tableType : {25, 26, 29, 41}) {
        Json entry = contentEntry(++nodeId, 39, 1, QStringLiteral("放松训练 %1").arg(tableType));
        entry.update({{"jsonId", 12}, {"tableType", tableType}});
        list.push_back(entry);
    }
    return {{"nodeId", 3900},          {"text", "智能体资源"},      {"index", 39},
            {"nodeType", 39},          {"showList", Json::array()}, {"list", list},
            {"options", Json::array()}};
}

// The evaluator's questionnaires: one the scripted card flow runs on the server, one the client
// runs on its local engine. Chinese only, so absent from other languages' answers.
Json evaluatorQuizzes(const DevSettings& settings) {
    Json list = Json::array();
    const std::string picture = settings.siteUrl.toStdString() + "/icons/emoji/emoji-84.svg";
    for (const auto& [jsonId, text] :
         {std::pair{9001, "演示问卷"}, std::pair{9002, "本地演示问卷"},
          std::pair{9003, "媒体演示问卷"}, std::pair{9004, "交互卡片演示问卷"}}) {
        Json entry = contentEntry(jsonId, 330, 1, QString::fromUtf8(text));
        entry.update({{"tableType", 15}, {"minutes", "5"}, {"img", picture}});
        list.push_back(entry);
    }
    return {{"nodeId", 33000},
            {"text", "问卷"},
            {"index", 330},
            {"nodeType", 330},
            {"showList", Json::array()},
            {"list", list},
            {"options", Json::array()}};
}

Json chatConfigs(qint64 kind) {
    Json out = Json::array();
    for (int i = 1; i <= 3; ++i) {
        out.push_back({{"id", kind * 100 + i},
                       {"name", (kind == 7 ? "问卷类型 " : "表单类型 ") + std::to_string(i)},
                       {"subName", nullptr},
                       {"img", ""},
                       {"type", kind}});
    }
    return out;
}

Json merchantConfig(const DevSettings& settings) {
    const auto node = [](qint64 id, qint64 type, const char* text) {
        return Json{{"text", text}, {"nodeId", id}, {"nodeType", type}};
    };
    Json packages = Json::array();
    for (const auto& [id, language, name] :
         {std::tuple{1, 1, "中文助手包"}, std::tuple{2, 2, "English assistant pack"}}) {
        Json p = node(id, 901, name);
        p.update({{"language", language},
                  {"img", settings.siteUrl.toStdString() + "/icons/emoji/emoji-84.svg"},
                  {"description", std::string(name) + " 的默认配置"}});
        packages.push_back(p);
    }
    Json map = node(11, 902, "园区地图");
    map.update({{"key", "campus"},
                {"packageUrl", settings.siteUrl.toStdString() + "/pkg/campus-map"},
                {"version", 3}});
    Json inpatient = node(21, 903, "心身医学科");
    inpatient["deptId"] = 2101;
    Json outpatient = node(22, 903, "精神科门诊");
    outpatient["deptId"] = 2201;
    Json providers = node(31, 904, "providers");
    providers.update(
        {{"config", ""},
         {"options", Json::array({{{"text", "deepseek"}, {"value", settings.llmApiKey}}})}});
    return {{"packages", packages},
            {"maps", Json::array({map})},
            {"providers", providers},
            {"inpatientDept", Json::array({inpatient})},
            {"outpatientDept", Json::array({outpatient})}};
}

qint64 pathNumber(const DevRequest& r) {
    bool ok = false;
    const qint64 n = r.pathId.toLongLong(&ok);
    if (!ok) throw EnvelopeError(400, QStringLiteral("参数错误"));
    return n;
}

}  // namespace

void registerItemEndpoints(DevServer& server) {
    server.addEndpoint("/item/queryNavJsonInfo/{id}", [](const DevRequest& r) {
        // 2: the flow the editor shows, with a questionnaire, a text node, a tool and an empty
        // group.
        const qint64 id = pathNumber(r);
        if (id != 1 && id != 2) throw EnvelopeError(404, QStringLiteral("导航不存在"));
        return ok(QString::fromUtf8(
            flowFixture(id == 1 ? QStringLiteral("nav_flow") : QStringLiteral("nav_flow_editor"))));
    });
    server.addEndpoint("/item/queryConfigResources/{id}", [](const DevRequest& r) {
        Json out = categories(std::nullopt);
        if (pathNumber(r) == 1) out.push_back(agentResources());
        return ok(out);
    });
    server.addEndpoint("/item/queryConfigResources/1/{id}", [&server](const DevRequest& r) {
        const qint64 language = pathNumber(r);
        Json out = categories(language);
        if (language <= 1) out.push_back(evaluatorQuizzes(server.settings()));
        for (Json& category : libraryResourceCategories(language)) out.push_back(category);
        return ok(out);
    });
    server.addEndpoint("/item/queryConfigResSimples/{id}", [](const DevRequest& r) {
        const qint64 kind = pathNumber(r);
        return ok(kind == 7 || kind == 8 ? chatConfigs(kind) : Json::array());
    });
    server.addEndpoint("/item/queryNavSimpleList/{id}", [](const DevRequest& r) {
        const qint64 kind = pathNumber(r);
        Json out = Json::array();
        if (kind == 11) {
            out.push_back(Json{{"id", 101}, {"name", "被试自评导航"}, {"img", ""}});
            out.push_back(Json{{"id", 3}, {"name", "基础量表导航"}, {"img", ""}});
        } else if (kind == 12) {
            // 102 is the examiner navigation of the seeded group 7.
            out.push_back(Json{{"id", 102}, {"name", "主试评估导航"}, {"img", ""}});
            out.push_back(Json{{"id", 4}, {"name", "研究者评定导航"}, {"img", ""}});
        }
        return ok(out);
    });
    const DevSettings& settings = server.settings();
    server.addEndpoint("/item/queryMerchantConfig",
                       [&settings](const DevRequest&) { return ok(merchantConfig(settings)); });
    server.addEndpoint(
        "/item/queryAllMerchantConfig",
        [&settings](const DevRequest& r) {
            if (r.method != "POST") throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
            bodyInt(r, "appId");
            return ok(merchantConfig(settings));
        },
        Access::Public);
}

}  // namespace devserver
