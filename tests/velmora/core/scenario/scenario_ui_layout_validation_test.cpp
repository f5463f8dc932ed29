#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;

struct LayoutValidationCase {
    const char* name;
    const char* document;
    QStringList errors;
    QStringList warnings = {};
};

void expectFindings(const LayoutValidationCase& c) {
    SCOPED_TRACE(c.name);
    const auto result = ScenarioUiDocument::validateLayoutJson(Json::parse(c.document));
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(result.warnings, c.warnings);
}

// A module-bound app document skips the template checks, so only the node walk speaks.
std::string boundDocument(const char* layout) {
    return std::string(
               R"({"kind": "scenarioApp", "moduleBinding": {"moduleId": "m"}, "layout": )") +
           layout + "}";
}

const QString kNestedShell = QStringLiteral(
    "。当前 layoutPreset 是冻结模板壳，页面内容只能放在模板槽位里，不能在 tab/content/body/section "
    "里再包一层 pageShell、screen 或 layout。");

TEST(ScenarioUiLayoutValidationTest, DocumentLevelTemplateErrors) {
    const LayoutValidationCase cases[] = {
        {"a legacy spec is not validated",
         R"({"kind": "form", "layout": {"type": "stack",
            "children": [{}, {}]}})",
         {}},
        {"a fixed module needs no preset but is still walked",
         R"({"kind": "scenarioApp", "module": {"id": "intake"}, "layout": {"dataSource": "x"}})",
         {},
         {"$.layout 使用 dataSource。当前 Runtime 更推荐使用 items/bind/value/content "
          "绑定列表数据；dataSource 可能无法按预期驱动列表项。"}},
        {"a binding to another kind of module",
         R"({"kind": "scenarioApp", "layoutPreset": "dashboard",
             "moduleBinding": {"moduleId": "intake", "kind": "plugin"}})",
         {"ui/layout.json 的 moduleBinding 缺少有效的 moduleId。"}},
        {"no preset",
         R"({"kind": "scenarioApp", "moduleBinding": {"moduleId": " "}})",
         {"ui/layout.json 缺少 layoutPreset，无法进行模板优先生成。"}},
        {"an unknown preset",
         R"({"kind": "scenarioApp", "layoutPreset": " Wizard "})",
         {"ui/layout.json 的 layoutPreset 不在模板注册表: Wizard"}},
        {"a preset on the layout root counts",
         R"({"kind": "scenarioApp", "layout": {"type": "pageShell", "layoutPreset": "wizard"}})",
         {}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
    EXPECT_EQ(ScenarioUiDocument::templateBackedDocumentError(Json{{"kind", "form"}}),
              QStringLiteral("ui/layout.json 不是当前 Runtime 可执行的 Scenario App 文档。"));
}

TEST(ScenarioUiLayoutValidationTest, TemplateTargetsMustStayInsideTheirWhitelists) {
    const LayoutValidationCase cases[] = {
        {"a root without a type",
         R"({"kind": "scenarioApp", "layoutPreset": "dashboard", "layout": {"id": "r"}})",
         {"$.layout 缺少 type，无法作为模板实例化根节点。"}},
        {"a replaced root",
         R"({"kind": "scenarioApp", "layoutPreset": "dashboard", "layout": {"type": "split"}})",
         {"$.layout 的根布局类型必须是 pageShell / page-shell，但当前是 `split`。该 archetype "
          "的模板壳不能被替换成其他根容器。"}},
        {"foreign screen keys",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard",
             "screens": [{"type": "screen", "foo": 1, "id": "s", "bar": null}]})",
         {"$.screens[0] 含有不在 screen 白名单里的字段：foo, bar。screen "
          "只应承载页面级元数据、viewport、regions/layout/components 等结构信息。"}},
        {"a screen without a type",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard", "screens": [{"id": "s"}]})",
         {"$.screens[0] 的 type 必须是 `screen`，当前是 `null`。"}},
        {"invented regions",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard", "screens": ["skipped",
             {"type": " Screen ", "regions": {"steps": [], "sidebar": [], "rail": []}}]})",
         {"$.screens[1].regions 含有不在当前 archetype 白名单里的区域：sidebar, "
          "rail。请只使用该模板允许的区域名，不要发明新的 screen region。"}},
        {"foreign component keys, only the first target error",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard",
             "components": [{"type": "card", "regions": {}}, {"id": "x"}]})",
         {"$.components[0] 含有不在 component 白名单里的字段：regions。components "
          "只应承载可复用片段的 children/fields/actions/items 等字段，不要混入 "
          "screen/regions/layout 壳字段。"}},
        {"a component without a type",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard", "components": [{"id": "x"}]})",
         {"$.components[0] 缺少 type，不能作为可复用组件定义。"}},
        {"a page shell as a component",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard",
             "components": [{"type": "pageShell"}]})",
         {"$.components[0] 的组件根类型 `pageShell` 不在当前模板白名单中。请使用该 archetype "
          "的推荐语义容器或叶子组件，不要引入页面壳级别的根节点。"}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
}

TEST(ScenarioUiLayoutValidationTest, TemplateShellsSlotsAndReferences) {
    const LayoutValidationCase cases[] = {
        {"a screen among a page shell's children",
         R"({"kind": "scenarioApp", "layoutPreset": "wizard", "layout": {"type": "pageShell",
             "children": [{"type": "Screen"}]}, "screens": [{"type": "screen", "layout": "r"}]})",
         {"$.layout.children[0] 出现了嵌套的模板壳 `screen`" + kNestedShell}},
        {"a page shell as a pane of a split root",
         R"({"kind": "scenarioApp", "layoutPreset": "master-detail", "layout": {"type": "split",
             "children": [{"type": "scrollArea"}, {"type": "pageShell", "children": [
             {"type": "section", "children": [{"type": "page-shell"}]}]}]}})",
         {"$.layout.children[1].children[0].children[0] 出现了嵌套的模板壳 `page-shell`" +
          kNestedShell}},
        {"six shells in a row",
         R"({"kind": "scenarioApp", "layoutPreset": "scaffold", "layout": {"type": "pageShell",
             "children": [{"type": "section", "children": [{"type": "Card", "children": [
             {"type": "panel", "children": [{"type": "container", "children": [
             {"type": "surface", "children": [{"type": "text"}]}]}]}]}]}]}})",
         {"$.layout.children[0].children[0].children[0].children[0].children[0] "
          "的模板实例化壳链过深：pageshell -> section -> card -> panel -> container -> "
          "surface。当前模板应保持冻结壳，只在既有槽位内填充内容，不要再继续叠加 "
          "pageShell、card、panel、container、surface 等外层包装。"}},
        {"an untyped map starts the chain again",
         R"({"kind": "scenarioApp", "layoutPreset": "scaffold", "layout": {"type": "pageShell",
             "children": [{"type": "section", "children": [{"type": "card", "slot": {
             "children": [{"type": "panel", "children": [{"type": "container", "children": [
             {"type": "surface"}]}]}]}}]}]}})",
         {}},
        {"a page shell in a tab's content",
         R"({"kind": "scenarioApp", "layoutPreset": "top-tabs", "layout": {"type": "pageShell",
             "children": [{"type": "tabs", "items": [], "children": [{"title": "a",
             "child": {"type": "vertical", "children": [{"type": "pageShell"}]}}]}]}})",
         {"$.layout.children[0].items[0].content.children[0] 出现了不允许的嵌套模板壳 "
          "`pageshell`。tab content 必须直接承载页面内容，不能再包 pageShell、screen 或 layout。"}},
        {"a reference without a target",
         R"({"kind": "scenarioApp", "layoutPreset": "scaffold", "layout": {"type": "pageShell",
             "children": [{"type": "componentRef", "ref": " "}]}})",
         {"$.layout.children[0] 的 componentRef 缺少 ref。"}},
        {"a dangling reference",
         R"({"kind": "scenarioApp", "layoutPreset": "scaffold", "layout": {"type": "pageShell",
             "children": [{"type": "component-ref", "target": "ghost"},
             {"type": "componentRef", "componentId": "known"}]},
             "components": [{"id": "known", "type": "card"}]})",
         {"$.layout.children[0] 引用的 componentRef `ghost` 在文档中不存在。"}},
        {"a reference to a screen's nested key",
         R"({"kind": "scenarioApp", "layoutPreset": "scaffold", "layout": {"type": "pageShell",
             "children": [{"type": "componentRef", "ref": "deep"}]},
             "screens": [{"type": "screen", "components": [{"slot": {"key": "deep"}}]}]})",
         {}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
}

TEST(ScenarioUiLayoutValidationTest, NodeCombinationsTheLayoutEngineCannotLayOut) {
    const QString heavy = QStringLiteral(
        "，且位于横向滚动上下文中。该组合通常会触发 width/QSizePolicy::Expanding "
        "约束问题，当前已阻止渲染。");
    const QString expand =
        QStringLiteral(" 内声明了 expand/fill 语义，这会触发 Qt 的零尺寸或 flex 布局错误。");
    const std::string layouts[] = {
        boundDocument(R"({"type": "horizontal", "children": [{"type": "card"}]})"),
        boundDocument(
            R"({"type": "horizontal", "children": [{"type": "scrollArea", "axis": "column",
            "children": [{"type": "card"}]}]})"),
        boundDocument(R"({"type": "horizontal", "children": [{"type": "vertical",
            "children": [{"type": "card"}]}]})"),
        boundDocument(R"({"type": "scrollArea", "axis": "row", "children": [{"flex": 1}]})"),
        boundDocument(R"({"type": "scrollArea", "style": {"overflowX": "Scroll"},
            "children": [{"type": "split", "axis": "vertical"}]})"),
        boundDocument(
            R"({"type": "horizontal", "items": [{"type": "split", "direction": "vertical"}]})"),
        boundDocument(
            R"({"type": "horizontal", "children": [{"type": "Stack", "children": [{}, {}]}]})"),
        boundDocument(R"({"type": "scrollArea", "children": [{"style": {"width": "100%"}},
            {"position": {"fill": true}}, {"fit": "EXPAND"}]})"),
    };
    const LayoutValidationCase cases[] = {
        {"a card in a horizontal", layouts[0].c_str(), {"$.layout.children[0] 是 card" + heavy}},
        // The scroll area is itself heavy, but shields the card.
        {"a vertical scroll area between",
         layouts[1].c_str(),
         {"$.layout.children[0] 是 scrollArea" + heavy}},
        {"a vertical between",
         layouts[2].c_str(),
         {"$.layout.children[0] 是 vertical" + heavy,
          "$.layout.children[0].children[0] 是 card" + heavy}},
        {"flex under a row-axis scroll area",
         layouts[3].c_str(),
         {"$.layout.children[0] 在滚动上下文 $.layout" + expand}},
        {"a split vertical only through its axis",
         layouts[4].c_str(),
         {"$.layout.children[0] 使用横向 split，但它位于横向滚动上下文中。split 的内部会使用 "
          "QSizePolicy::Expanding，当前组合容易导致布局失败。",
          "$.layout.children[0] 是 split" + heavy},
         {"$.layout.style 使用了偏 Web/CSS 的布局字段：overflowX。当前 Qt SDUI Runtime "
          "只会执行其中一部分语义，建议改成组件 type、direction、axis、width/height 或 Runtime "
          "支持的字段。"}},
        {"a vertical split inside a horizontal",
         layouts[5].c_str(),
         {"$.layout.items[0] 是 split" + heavy}},
        {"a capital Stack gets the heavy check only",
         layouts[6].c_str(),
         {"$.layout.children[0] 是 Stack" + heavy}},
        {"every expansion hint counts",
         layouts[7].c_str(),
         {"$.layout.children[0] 在滚动上下文 $.layout" + expand,
          "$.layout.children[1] 在滚动上下文 $.layout" + expand,
          "$.layout.children[2] 在滚动上下文 $.layout" + expand}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
}

TEST(ScenarioUiLayoutValidationTest, StacksNeedASizeOrOneUnpositionedChild) {
    const QString multiple = QStringLiteral(
        " 的 Stack 包含多个非定位子节点但没有明确尺寸。Stack "
        "不会按纵向/横向排列子节点，容易生成重叠或无尺寸命中区域；请改为 "
        "vertical/horizontal/split，或为 Stack 提供明确尺寸和定位。");
    const QString fillOnly = QStringLiteral(
        " 的 Stack 只有 QSizePolicy::Expanding / 定位子节点且没有明确尺寸，容易生成 zero-size "
        "QStackedLayout。");
    const QString expand = QStringLiteral(
        " 在滚动上下文 $.layout 内声明了 expand/fill 语义，这会触发 Qt 的零尺寸或 flex 布局错误。");
    const QString scrolled = QStringLiteral(
        " 位于滚动上下文中并使用 fill "
        "定位子节点，但没有明确尺寸，这类结构通常会直接触发布局失败。");
    const std::string layouts[] = {
        boundDocument(R"({"type": "stack", "children": [{"type": "text"}, {"type": "image"}]})"),
        boundDocument(R"({"type": "stack", "width": 200, "children": [{}, {}]})"),
        boundDocument(R"({"type": "stack", "style": {"height": 80}, "children": [{}, {}]})"),
        boundDocument(R"({"type": "stack", "children": [{"fill": true}]})"),
        boundDocument(R"({"type": "scrollArea", "children": [{"type": "stack",
            "children": [{"position": {"fill": true}}]}]})"),
        boundDocument(R"({"type": "scrollArea", "children": [{"type": "stack", "fit": "loose",
            "children": [{"position": {"fill": true}}]}]})"),
        boundDocument(R"({"type": "stack", "children": [{"left": null}, {"top": 4}]})"),
        boundDocument(R"({"type": "stack", "fit": "expand", "height": 10, "children": []})"),
    };
    const LayoutValidationCase cases[] = {
        {"two plain children", layouts[0].c_str(), {"$.layout" + multiple}},
        {"a width on the stack", layouts[1].c_str(), {}},
        {"a height in its style", layouts[2].c_str(), {}},
        {"a fill child only", layouts[3].c_str(), {"$.layout" + fillOnly}},
        {"a fill child in a scroll area",
         layouts[4].c_str(),
         {"$.layout.children[0]" + fillOnly, "$.layout.children[0]" + scrolled,
          "$.layout.children[0].children[0]" + expand}},
        {"a loose fit in a scroll area",
         layouts[5].c_str(),
         {"$.layout.children[0]" + fillOnly, "$.layout.children[0].children[0]" + expand}},
        {"positioned children only",
         layouts[6].c_str(),
         {},
         {"$.layout 的 Stack 没有非定位子节点和明确尺寸，建议至少提供一个撑开尺寸的主内容节点。"}},
        {"an expanding fit",
         layouts[7].c_str(),
         {"$.layout 使用 "
          "QStackedLayout::StackAll，这会在滚动预览里放大无界约束问题，当前已阻止渲染。"}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
}

TEST(ScenarioUiLayoutValidationTest, RuntimeCompatibilityWarnings) {
    const std::string layouts[] = {
        boundDocument(R"({"style": {"display": "flex", "color": "red", "gap": 4}})"),
        boundDocument(R"({"children": [{"viewport": "Locked"}, {"viewport": " sticky "},
            {"viewport": 3}]})"),
        boundDocument(R"({"showIf": {"and": ["rule.a", {"foo": 1, "not": {"bar": 2}}]},
            "enabledIf": [{"equals": {"baz": 1}}], "requires": {"qux": 1}})"),
    };
    const LayoutValidationCase cases[] = {
        {"web style keys",
         layouts[0].c_str(),
         {},
         {"$.layout.style 使用了偏 Web/CSS 的布局字段：display, gap。当前 Qt SDUI Runtime "
          "只会执行其中一部分语义，建议改成组件 type、direction、axis、width/height 或 Runtime "
          "支持的字段。"}},
        {"unknown viewports",
         layouts[1].c_str(),
         {},
         {"$.layout.children[1].viewport 使用了未知值 `sticky`。当前 Runtime 只识别 `scroll` 和 "
          "`fixed`，未知值会回退为 `scroll`。",
          "$.layout.children[2].viewport 使用了未知值 `3`。当前 Runtime 只识别 `scroll` 和 "
          "`fixed`，未知值会回退为 `scroll`。"}},
        {"unknown condition operators",
         layouts[2].c_str(),
         {},
         {"$.layout.showIf.and[1] 使用了当前 Runtime 不识别的条件操作符 "
          "`foo`，该条件可能会被错误地当成 "
          "true。",
          "$.layout.showIf.and[1].not 使用了当前 Runtime 不识别的条件操作符 "
          "`bar`，该条件可能会被错误地当成 "
          "true。",
          "$.layout.enabledIf[0].equals 使用了当前 Runtime 不识别的条件操作符 "
          "`baz`，该条件可能会被错误地当成 "
          "true。"}},
    };
    for (const LayoutValidationCase& c : cases) expectFindings(c);
}

TEST(ScenarioUiLayoutValidationTest, EveryTemplateDocumentPassesItsOwnValidation) {
    for (const char* preset :
         {"scaffold", "split-left-right", "split-left-center-right", "fixed-asr-bottom",
          "chat-left-workspace-right", "top-tabs", "bottom-tabs", "dashboard", "wizard",
          "document-reader", "review-console", "search-results", "master-detail"}) {
        const auto document =
            ScenarioUiDocument::fromJson(Json{{"layoutPreset", preset}, {"kind", "scenarioApp"}});
        EXPECT_EQ(document.runtimeDocument()->validation(),
                  velmora::ScenarioUiLayoutValidationResult::empty())
            << preset;
    }
}

}  // namespace
