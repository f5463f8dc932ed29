#include "devserver/endpoints/scenario_ui_showcase_session.h"

#include "devserver/endpoints/scenario_demo_session.h"
#include "framework/core/json/json.h"

namespace devserver {

namespace {

using framework::Json;

Json field(const char* type, const char* key, const char* label) {
    return Json{{"type", type}, {"key", key}, {"label", label}};
}

Json navigate(const char* label, const char* to) {
    return Json{{"type", "button"}, {"label", label}, {"event", "scenario.navigate"}, {"to", to}};
}

// Two screens: an intake form with tabs and buttons, and a page of pictures.
Json appDocument() {
    const Json intake = {
        {"id", "intake"},
        {"type", "screen"},
        {"title", "入组登记"},
        {"components",
         {{{"type", "hero"}, {"title", "受试者入组"}, {"description", "填写基本信息后进入评估。"}},
          {{"type", "form"},
           {"title", "基本信息"},
           {"fields",
            {field("text", "name", "姓名"), field("number", "age", "年龄"),
             field("boolean", "consent", "已签署知情同意")}}},
          {{"type", "tabs"},
           {"key", "intakeTab"},
           {"items",
            {{{"id", "history"}, {"title", "病史"}, {"content", "既往无重大疾病。"}},
             {{"id", "medication"}, {"title", "用药"}, {"content", "舍曲林 50 mg/日。"}}}}},
          {{"type", "componentRef"}, {"ref", "intake.notice"}},
          {{"type", "buttonGroup"},
           {"children",
            {navigate("查看图片", "pictures"),
             // A button's own keys never reach its action's payload: the patch rides in it.
             {{"type", "button"},
              {"label", "保存草稿"},
              {"event", "scenario.state.patch"},
              {"payload", {{"stateKey", "draft"}, {"value", true}}}}}}},
          {{"type", "badge"}, {"text", "新入组"}},
          {{"type", "sparkline"}, {"values", {1, 3, 2}}}}}};
    const Json pictures = {
        {"id", "pictures"},
        {"type", "screen"},
        {"title", "图片"},
        {"components",
         {{{"type", "image-preview"},
           {"title", "量表扫描"},
           {"source", kSeedSiteMarker + QStringLiteral("/img/demo.png")}},
          {{"type", "image-preview"}, {"title", "账户外的本地文件"}, {"source", "/etc/hostname"}},
          {{"type", "buttonGroup"}, {"children", {navigate("返回登记", "intake")}}}}}};
    return Json{{"kind", "scenarioApp"},
                {"title", "入组登记"},
                {"entry", "intake"},
                {"layoutPreset", "dashboard"},
                {"layout",
                 {{"type", "pageShell"},
                  {"title", "入组登记"},
                  {"children", {{{"type", "text"}, {"text", "两屏演示"}}}}}},
                {"components",
                 {{{"id", "intake.notice"},
                   {"type", "alert"},
                   {"severity", "info"},
                   {"title", "提示"},
                   {"text", "年龄需在 18 至 65 岁之间。"}}}},
                {"screens", {intake, pictures}}};
}

Json recorderDocument() {
    const Json screen = {{"id", "record"},
                         {"type", "screen"},
                         {"title", "口述病史"},
                         {"components",
                          {{{"type", "asrRecorder"},
                            {"title", "口述病史录音"},
                            {"charThreshold", 20},
                            {"bindings", {{"transcript", "form.transcript"}}}}}}};
    return Json{{"kind", "scenarioApp"},
                {"title", "录音采集"},
                {"layoutPreset", "dashboard"},
                {"layout", {{"type", "pageShell"}, {"title", "录音采集"}}},
                {"screens", {screen}}};
}

Json answerState(const Json& ui, const char* eventName, Json data = {}) {
    Json output{{"status", "completed"}, {"eventName", eventName}};
    if (!data.is_null()) output["parsedData"] = std::move(data);
    return Json{{"metadata", {{"scenarioUi", ui}, {"structuredOutput", std::move(output)}}}};
}

}  // namespace

SeededUserSession scenarioUiShowcaseSession() {
    const SeededTurn turns[] = {
        {"打开入组登记应用。", "这是两屏的入组登记应用。", answerState(appDocument(), "入组登记")},
        {"用 JSON 展示原始结果。", "这是原始结果。",
         answerState(Json{{"kind", "json"}, {"renderer", "json"}, {"title", "原始结果"}},
                     "原始结果", Json{{"score", 21}, {"level", "中度"}})},
        {"展示问诊时间线。", "这是本次问诊的时间线。",
         answerState(Json{{"renderer", "domain.inquiry.timeline"},
                          {"title", "问诊时间线"},
                          {"metadata", {{"steps", {"主诉采集", "量表评估", "生成摘要"}}}}},
                     "问诊时间线")},
        {"打开图片库。", "这是本次随访的图片库。",
         answerState(
             Json{{"renderer", "asset.gallery"},
                  {"title", "随访图片"},
                  {"metadata",
                   {{"images",
                     {kSeedSiteMarker + QStringLiteral("/img/demo.jpg"), "/etc/hostname"}}}}},
             "随访图片")},
        {"生成向导布局。", "这份文档的布局没有通过校验。",
         answerState(
             Json{{"kind", "scenarioApp"}, {"layoutPreset", " Wizard "}, {"title", "评估向导"}},
             "评估向导")},
        {"打开辅助问诊。", "这份文档由辅助问诊模块绘制。",
         answerState(Json{{"kind", "scenarioApp"},
                          {"title", "辅助问诊"},
                          {"moduleBinding", {{"moduleId", "inquiry-copilot"}}}},
                     "辅助问诊")},
        {"开始录音采集病史。", "这是录音采集页面。", answerState(recorderDocument(), "录音采集")},
    };
    return seededChatSession(QStringLiteral("e8c3b2"), QStringLiteral("场景界面演示"),
                             QList<SeededTurn>(std::begin(turns), std::end(turns)), 7 * 60 * 1000);
}

}  // namespace devserver
