#include "devserver/endpoints/scenario_demo_session.h"

#include "framework/core/json/json.h"

namespace devserver {

namespace {

using framework::Json;

QString sitePicture(const char* name) {
    return kSeedSiteMarker + QStringLiteral("/img/") + QString::fromUtf8(name);
}

Json metricTile(const char* key, const char* label) {
    return Json{{"type", "number"}, {"key", key}, {"label", label}};
}

Json picture(const char* id, const char* title, const char* name) {
    return Json{
        {"id", id}, {"type", "image-preview"}, {"title", title}, {"source", sitePicture(name)}};
}

// Two screens over one layout and a shared alert component.
Json dashboardDocument() {
    const Json overview = {
        {"id", "overview"},
        {"type", "screen"},
        {"title", "总览"},
        {"components",
         {{{"type", "grid"},
           {"minTileWidth", 160},
           {"children",
            {metricTile("enrolled", "入组人数"), metricTile("visits", "本周随访"),
             metricTile("overdue", "逾期随访"), metricTile("retention", "保留率 (%)")}}},
          {{"type", "tagList"},
           {"title", "研究标签"},
           {"items", {"抑郁症", "PHQ-9", "12 周随访", "多中心"}}},
          {{"type", "progress"},
           {"title", "随访完成度"},
           {"current", 46},
           {"total", 60},
           {"progress", 76.7}},
          {{"type", "checklist"},
           {"title", "本周待办"},
           {"items",
            {{{"text", "核对 3 条缺失的 PHQ-9 记录"}, {"done", true}},
             {{"text", "电话提醒 5 位逾期受试者"}, {"done", false}},
             {{"text", "上传第 8 周量表扫描件"}, {"done", false}}}}},
          {{"type", "componentRef"}, {"ref", "followup.alert"}},
          {{"type", "grid"},
           {"minTileWidth", 220},
           {"children",
            {picture("photo.png", "受试者作品（PNG）", "demo.png"),
             picture("photo.jpg", "随访现场（JPEG）", "demo.jpg"),
             picture("photo.webp", "量表扫描（WebP）", "demo.webp")}}}}}};
    const Json tasks = {{"id", "tasks"},
                        {"type", "screen"},
                        {"title", "随访任务"},
                        {"components",
                         {{{"type", "list"},
                           {"title", "即将到期"},
                           {"items",
                            {{{"title", "S-014 第 8 周随访"}, {"description", "明天 09:30"}},
                             {{"title", "S-027 第 4 周随访"}, {"description", "周四 14:00"}}}}},
                          {{"type", "componentRef"}, {"ref", "followup.alert"}}}}};
    return Json{{"kind", "scenarioApp"},
                {"title", "随访仪表盘"},
                {"description", "抑郁症随访研究的本周概况。"},
                {"entry", "overview"},
                {"layoutPreset", "dashboard"},
                {"metadata", {{"showComponentLibrary", true}}},
                {"layout",
                 {{"type", "pageShell"},
                  {"title", "随访仪表盘"},
                  {"children", {{{"type", "text"}, {"text", "本周随访概况"}}}}}},
                {"components",
                 {{{"id", "followup.alert"},
                   {"type", "alert"},
                   {"severity", "warning"},
                   {"title", "逾期提醒"},
                   {"text", "有 5 位受试者的随访已逾期超过 3 天。"}}}},
                {"screens", {overview, tasks}}};
}

// A document another module draws.
Json moduleBoundDocument() {
    Json screen{{"id", "main"}, {"type", "screen"}, {"title", "对话"}};
    screen["components"] = Json::array({Json{{"type", "text"}, {"text", "模块内容"}}});
    Json document{{"kind", "scenarioApp"}, {"title", "自由对话"}};
    document["moduleBinding"] = Json{{"id", "free-chat"}};
    document["screens"] = Json::array({screen});
    return document;
}

Json dashboardData() {
    return Json{{"enrolled", 128}, {"visits", 23}, {"overdue", 5}, {"retention", 91.4}};
}

// The message state of an answer: its scenario UI and the structured output around it.
Json answerState(const Json& ui, Json output) {
    Json metadata = Json::object();
    if (!ui.is_null()) metadata["scenarioUi"] = ui;
    metadata["structuredOutput"] = std::move(output);
    return Json{{"metadata", std::move(metadata)}};
}

Json completed(const char* eventName, const char* previewMode = nullptr) {
    Json output{{"status", "completed"}, {"eventName", eventName}};
    if (previewMode) output["previewMode"] = previewMode;
    return output;
}

}  // namespace

SeededUserSession scenarioDemoSession() {
    Json preview = completed("随访仪表盘", "productPreview");
    preview["parsedData"] = dashboardData();
    Json workbench = completed("随访仪表盘", "debugPreview");
    workbench["parsedData"] = dashboardData();
    Json failed{{"status", "validation_failed"},
                {"eventName", "随访结论"},
                {"rawText", "{\"visits\": \"二十三\"}"},
                {"errors", Json::array({"visits 应为整数"})}};
    const SeededTurn turns[] = {
        {"展示本周的随访仪表盘。", "这是本周的随访仪表盘。",
         answerState(dashboardDocument(), std::move(preview))},
        {"用工作台视图打开同一份文档。", "下面是同一份文档的工作台视图。",
         answerState(dashboardDocument(), std::move(workbench))},
        {"换成顶部标签的布局。", "这是顶部标签布局的文档。",
         answerState(Json{{"kind", "scenarioApp"},
                          {"layoutPreset", "top-tabs"},
                          {"title", "随访概览与详情"},
                          {"description", "在概览与详情之间切换。"}},
                     completed("随访概览与详情", "productPreview"))},
        {"生成一个还没有内容的页面。", "这份文档没有任何页面，无法绘制。",
         answerState(Json{{"kind", "scenarioApp"}, {"title", "空白页面"}}, completed("空白页面"))},
        {"打开自由对话模块。", "这份文档由自由对话模块绘制。",
         answerState(moduleBoundDocument(), completed("自由对话"))},
        {"用旧版卡片展示结论。", "这是旧版的卡片结果。",
         answerState(
             Json{{"kind", "card"}, {"title", "随访结论"}, {"description", "本周随访完成 23 次。"}},
             completed("随访结论"))},
        {"整理本周随访结论。", "模型返回的结论没有通过校验。",
         answerState(Json(), std::move(failed))},
    };
    return seededChatSession(QStringLiteral("e7d4a1"), QStringLiteral("随访仪表盘演示"),
                             QList<SeededTurn>(std::begin(turns), std::end(turns)), 10 * 60 * 1000);
}

SeededUserSession seededChatSession(QString uuid, QString title, const QList<SeededTurn>& turns,
                                    qint64 ageMs) {
    Json prompts = Json::array();
    Json states = Json::array();
    for (const SeededTurn& turn : turns) {
        prompts.push_back(Json{{"role", "user"}, {"content", turn.question}});
        prompts.push_back(Json{{"role", "assistant"}, {"content", turn.answer}});
        states.push_back(Json::object());
        states.push_back(turn.state);
    }
    SeededUserSession session;
    session.uuid = std::move(uuid);
    session.title = std::move(title);
    session.message = turns.isEmpty() ? QString() : QString::fromUtf8(turns.back().answer);
    session.prompts = framework::json::dump(prompts);
    session.detail =
        framework::json::dump(Json{{"uuid", session.uuid}, {"messageState", std::move(states)}});
    session.ageMs = ageMs;
    return session;
}

}  // namespace devserver
