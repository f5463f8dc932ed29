#include <QHash>
#include <initializer_list>

#include "framework/core/json/json_text_form.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/utils/scenario_value_coercion.h"

namespace velmora {

using framework::Json;

namespace {

// A layout node: id, type, the further keys in order, then its children.
// Children come as an initializer list: a braced single Json would copy, not make a list.
Json templateNode(const char* id, const char* type, const Json& further = Json::object(),
                  std::initializer_list<Json> children = {}) {
    Json node{{"id", id}, {"type", type}};
    for (auto it = further.begin(); it != further.end(); ++it) node[it.key()] = it.value();
    Json list = Json::array();
    for (const Json& child : children) list.push_back(child);
    node["children"] = std::move(list);
    return node;
}

// A tab strip carries items, each a title and a content node, instead of children.
Json templateTabs(const char* id, std::initializer_list<Json> items) {
    Json list = Json::array();
    for (const Json& item : items) list.push_back(item);
    return Json{{"id", id}, {"type", "tabs"}, {"items", std::move(list)}};
}

Json templateTab(const char* title, Json content) {
    return Json{{"title", title}, {"content", std::move(content)}};
}

Json titled(const QString& title, const QString& description) {
    return Json{{"title", title}, {"description", description}};
}

Json titledAs(const char* title) { return Json{{"title", title}}; }

Json expanded() { return Json{{"expand", true}}; }

Json horizontalSplit(std::initializer_list<int> ratios) {
    Json list = Json::array();
    for (int ratio : ratios) list.push_back(ratio);
    return Json{{"direction", "horizontal"}, {"ratios", std::move(list)}};
}

// The document around a template's layout tree: one screen "main", default state, bindings,
// fallback rules and the preset in the metadata.
Json appDocument(const QString& description, Json layout, const Json& options,
                 const QString& presetId, const QString& title) {
    const QString documentTitle =
        title.trimmed().isEmpty() ? QStringLiteral("Scenario UI") : title.trimmed();
    layout["title"] = documentTitle;
    layout["layoutPreset"] = presetId;
    if (!options.empty()) layout["layoutOptions"] = options;

    Json screen{{"id", "main"},
                {"type", "screen"},
                {"title", documentTitle},
                {"viewport", presetId == QLatin1String("dashboard") ? "scroll" : "fixed"}};
    const auto rootId = layout.find("id");
    screen["layout"] = rootId != layout.end() && !rootId->is_null()
                           ? framework::json::textForm(*rootId)
                           : QStringLiteral("layout");
    if (presetId == QLatin1String("fixed-asr-bottom"))
        screen["regions"] = Json{{"footer", Json::array()}};

    Json document{{"schemaVersion", "1.0"}, {"kind", "scenarioApp"}, {"title", documentTitle}};
    if (!description.trimmed().isEmpty()) document["description"] = description.trimmed();
    document["entry"] = "main";
    document["layoutPreset"] = presetId;
    if (!options.empty()) document["layoutOptions"] = options;
    document["layout"] = std::move(layout);
    document["screens"] = Json::array({std::move(screen)});
    document["state"] = Json{{"form", Json::object()},
                             {"ui", Json{{"screen", "main"}}},
                             {"workflow", Json::object()},
                             {"hint_cards", Json::array()},
                             {"transcript", ""},
                             {"char_threshold", 100},
                             {"char_count", 0}};
    document["events"] = Json::object();
    document["actions"] = Json::array();
    document["components"] = Json::array();
    document["bindings"] =
        Json{{"form", "state.form"}, {"ui", "state.ui"}, {"workflow", "state.workflow"}};
    document["capabilities"] = Json::object();
    document["rules"] = Json::object();
    document["fallback"] =
        Json{{"missingCapability", "readonly"}, {"unknownComponent", "showPlaceholder"}};
    Json metadata{{"layoutPreset", presetId}};
    if (!options.empty()) metadata["layoutOptions"] = options;
    document["metadata"] = std::move(metadata);
    return document;
}

// Stamps the template's catalogue entry on the document's metadata and layout root.
void applyTemplateMetadata(Json& document, const ScenarioLayoutTemplateDefinition& definition) {
    const auto stamp = [&definition](Json& map, bool withBestFor) {
        map["templateId"] = definition.id;
        map["templateMode"] = definition.templateMode;
        map["templateArchetype"] = definition.archetype;
        if (!definition.visualIntent.trimmed().isEmpty())
            map["visualIntent"] = definition.visualIntent.trimmed();
        if (withBestFor && !definition.bestFor.isEmpty())
            map["bestFor"] = textListJson(definition.bestFor);
        if (!definition.designDefaults.empty()) map["designDefaults"] = definition.designDefaults;
        if (!definition.slotRoles.empty()) map["slotRoles"] = definition.slotRoles;
    };
    Json metadata = ScenarioLayoutTemplateRegistry::_mapOf(&document["metadata"]);
    stamp(metadata, true);
    document["metadata"] = std::move(metadata);
    Json layout = ScenarioLayoutTemplateRegistry::_mapOf(&document["layout"]);
    if (!layout.empty()) {
        stamp(layout, false);
        document["layout"] = std::move(layout);
    }
}

using Builder = ScenarioLayoutTemplateDefinition::DocumentBuilder;

ScenarioLayoutTemplateDefinition templateOf(const char* id, const char* title,
                                            const char* description, const char* archetype,
                                            const char* viewport, bool recommended,
                                            Json defaultOptions, const char* visualIntent,
                                            QStringList bestFor, Json designDefaults,
                                            Json slotRoles, Builder builder) {
    ScenarioLayoutTemplateDefinition definition;
    definition.id = QString::fromUtf8(id);
    definition.title = QString::fromUtf8(title);
    definition.description = QString::fromUtf8(description);
    definition.archetype = QString::fromUtf8(archetype);
    definition.visualIntent = QString::fromUtf8(visualIntent);
    definition.bestFor = std::move(bestFor);
    definition.designDefaults = std::move(designDefaults);
    definition.slotRoles = std::move(slotRoles);
    definition.viewport = QString::fromUtf8(viewport);
    definition.recommended = recommended;
    definition.defaultLayoutOptions = std::move(defaultOptions);
    const QString presetId = definition.id;
    definition.documentBuilder = [presetId, builder = std::move(builder)](
                                     const QString& t, const QString& d, const Json& options) {
        return appDocument(d, builder(t, d, options), options, presetId, t);
    };
    return definition;
}

ScenarioLayoutTemplateDefinition scaffoldTemplate() {
    return templateOf(
        "scaffold", "通用 Scaffold", "标准业务页骨架，头部、正文、底栏分离。",
        "fixed-height-workbench", "fixed", true, Json::object(), "general product scaffold",
        {QStringLiteral("business page"), QStringLiteral("guided task"),
         QStringLiteral("single page workflow")},
        Json{{"heroVariant", "compact"},
             {"bodyVariant", "contentFirst"},
             {"footerVariant", "primaryActionRail"}},
        Json{{"hero", "page anchor"},
             {"body", "main content slot"},
             {"footer", "primary action rail"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.scaffold", "pageShell", titled(t, d),
                {templateNode("layout.scaffold.hero", "hero", titled(t, d)),
                 templateNode("layout.scaffold.body", "section", titledAs("主要内容")),
                 templateNode("layout.scaffold.footer", "stickyFooter")});
        });
}

ScenarioLayoutTemplateDefinition splitLeftRightTemplate() {
    // The panes weigh 1 : 2 like the other two-pane splits; leftWidth stays an option for the
    // renderer.
    return templateOf(
        "split-left-right", "左右布局", "左导航、右详情的标准双栏页面。", "split-workspace",
        "fixed", true, Json{{"leftWidth", 320}}, "navigation list with detail preview",
        {QStringLiteral("master-detail"), QStringLiteral("content browsing"),
         QStringLiteral("inspection")},
        Json{{"leftPane", "navigation"}, {"rightPane", "detail"}},
        Json{{"left", "master pane"}, {"right", "detail pane"}},
        [](const QString&, const QString&, const Json&) {
            return templateNode(
                "layout.split.left-right", "split", horizontalSplit({1, 2}),
                {templateNode("layout.split.left-right.left", "surface", titledAs("左侧")),
                 templateNode("layout.split.left-right.right", "surface", titledAs("右侧"))});
        });
}

ScenarioLayoutTemplateDefinition splitLeftCenterRightTemplate() {
    return templateOf(
        "split-left-center-right", "左中右布局", "左侧上下文、中间主工作区、右侧检查器。",
        "split-workspace", "fixed", false, Json{{"leftWidth", 260}, {"rightWidth", 340}},
        "three-pane workspace",
        {QStringLiteral("editor"), QStringLiteral("inspector"), QStringLiteral("review workspace")},
        Json{{"leftPane", "context"},
             {"centerPane", "primary workspace"},
             {"rightPane", "inspector"}},
        Json{
            {"left", "context pane"}, {"center", "primary work area"}, {"right", "inspector pane"}},
        [](const QString&, const QString&, const Json&) {
            return templateNode(
                "layout.split.left-center-right", "split", horizontalSplit({1, 2, 1}),
                {templateNode("layout.split.lcr.left", "surface", titledAs("左侧")),
                 templateNode("layout.split.lcr.center", "pageShell", titledAs("主工作区")),
                 templateNode("layout.split.lcr.right", "surface", titledAs("右侧"))});
        });
}

ScenarioLayoutTemplateDefinition fixedAsrBottomTemplate() {
    return templateOf(
        "fixed-asr-bottom", "固定底部 ASR",
        "冻结模板壳：标题区、主体滚动区和底部固定录音条，只允许在模板槽位内填充内容。",
        "fixed-height-workbench", "fixed", true, Json{{"charThreshold", 100}},
        "clinical assistant with transcript and fixed recorder rail",
        {QStringLiteral("inquiry assistant"), QStringLiteral("transcript review"),
         QStringLiteral("guided analysis")},
        Json{{"heroVariant", "statusBanner"},
             {"bodyVariant", "streamFeed"},
             {"footerVariant", "fixedRecorderRail"}},
        Json{{"hero", "status and title anchor"},
             {"body", "transcript and insight feed"},
             {"footer", "recorder and action rail"}},
        [](const QString& t, const QString& d, const Json& options) {
            const auto threshold = options.find("charThreshold");
            Json recorder{
                {"id", "layout.fixed.asr.bottom.footer.recorder"},
                {"type", "asrRecorder"},
                {"title", "实时录音"},
                {"description", "开始、暂停、继续和停止录音。"},
                {"language", "zh-CN"},
                {"charThreshold",
                 threshold != options.end() && !threshold->is_null() ? *threshold : Json(100)},
                {"bindings", Json{{"transcript", "state.transcript"}}}};
            return templateNode(
                "layout.fixed.asr.bottom", "pageShell", titled(t, d),
                {templateNode("layout.fixed.asr.bottom.hero", "hero", titled(t, d)),
                 templateNode("layout.fixed.asr.bottom.body", "scrollArea", expanded(),
                              {templateNode("layout.fixed.asr.bottom.summary", "section",
                                            titledAs("转写与结果"))}),
                 templateNode("layout.fixed.asr.bottom.footer", "stickyFooter", Json::object(),
                              {templateNode("layout.fixed.asr.bottom.footer.bar", "toolbar",
                                            titledAs("录音控制"), {recorder})})});
        });
}

ScenarioLayoutTemplateDefinition chatLeftWorkspaceRightTemplate() {
    return templateOf(
        "chat-left-workspace-right", "左对话右工作区", "对话流和编辑工作区并列。",
        "split-workspace", "fixed", false, Json{{"chatWidth", 380}},
        "chat thread plus workspace editor",
        {QStringLiteral("copilot"), QStringLiteral("chat driven workflow"),
         QStringLiteral("co-editing")},
        Json{{"leftPane", "conversation"}, {"rightPane", "workspace"}},
        Json{{"left", "conversation pane"}, {"right", "workspace pane"}},
        [](const QString&, const QString&, const Json&) {
            return templateNode(
                "layout.chat.workspace", "split", horizontalSplit({1, 2}),
                {templateNode(
                     "layout.chat.workspace.left", "pageShell", titledAs("对话"),
                     {templateNode("layout.chat.workspace.left.body", "scrollArea", expanded())}),
                 templateNode("layout.chat.workspace.right", "pageShell", titledAs("工作区"),
                              {templateNode("layout.chat.workspace.right.body", "section",
                                            titledAs("编辑与预览"))})});
        });
}

// A tab's content without an id: a section titled like its tab.
Json tabSection(const char* title) {
    return Json{{"type", "section"}, {"title", title}, {"children", Json::array()}};
}

ScenarioLayoutTemplateDefinition topTabsTemplate() {
    return templateOf(
        "top-tabs", "头部多 Tab", "顶部切换视图，正文分区展示。", "multi-view", "fixed", false,
        Json::object(), "top tabbed product views",
        {QStringLiteral("overview/detail switch"), QStringLiteral("segmented page groups")},
        Json{{"tabsVariant", "topNav"}, {"bodyVariant", "singleSlot"}},
        Json{{"hero", "page anchor"}, {"tabs", "view switcher"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.top.tabs", "pageShell", titled(t, d),
                {templateNode("layout.top.tabs.hero", "hero", titled(t, d)),
                 templateTabs("layout.top.tabs.tabs", {templateTab("概览", tabSection("概览")),
                                                       templateTab("详情", tabSection("详情"))})});
        });
}

ScenarioLayoutTemplateDefinition bottomTabsTemplate() {
    return templateOf(
        "bottom-tabs", "底部多 Tab", "底部导航控制多视图切换。", "multi-view", "fixed", false,
        Json::object(), "bottom navigation multi-view product",
        {QStringLiteral("mobile navigation"), QStringLiteral("task grouping")},
        Json{{"tabsVariant", "bottomNav"}, {"bodyVariant", "singleSlot"}},
        Json{{"body", "primary content slot"}, {"footer", "bottom nav slot"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.bottom.tabs", "pageShell", titled(t, d),
                {templateNode("layout.bottom.tabs.body", "section", titledAs("主内容")),
                 templateNode("layout.bottom.tabs.footer", "stickyFooter", Json::object(),
                              {templateTabs("layout.bottom.tabs.tabs",
                                            {templateTab("首页", tabSection("首页")),
                                             templateTab("工作", tabSection("工作"))})})});
        });
}

ScenarioLayoutTemplateDefinition dashboardTemplate() {
    return templateOf(
        "dashboard", "Dashboard", "KPI、状态、趋势和待办概览。", "dashboard", "scroll", true,
        Json::object(), "overview dashboard with metric cards",
        {QStringLiteral("ops monitoring"), QStringLiteral("summary center"),
         QStringLiteral("control room")},
        Json{{"heroVariant", "compactSummary"},
             {"metricVariant", "cardGrid"},
             {"bodyVariant", "stackedInsights"}},
        Json{{"hero", "summary anchor"}, {"metrics", "metric grid"}, {"todo", "action queue"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.dashboard", "pageShell", titled(t, d),
                {templateNode("layout.dashboard.hero", "hero", titled(t, d)),
                 templateNode(
                     "layout.dashboard.metrics", "grid", Json{{"minTileWidth", 220}},
                     {templateNode("layout.dashboard.metric.a", "surface", titledAs("指标 A")),
                      templateNode("layout.dashboard.metric.b", "surface", titledAs("指标 B")),
                      templateNode("layout.dashboard.metric.c", "surface", titledAs("指标 C")),
                      templateNode("layout.dashboard.metric.d", "surface", titledAs("指标 D"))}),
                 templateNode("layout.dashboard.todo", "section", titledAs("待办"))});
        });
}

ScenarioLayoutTemplateDefinition wizardTemplate() {
    return templateOf(
        "wizard", "Wizard", "分步录入和审核确认。", "multi-step-flow", "fixed", true,
        Json::object(), "guided step flow with commit rail",
        {QStringLiteral("onboarding"), QStringLiteral("intake"), QStringLiteral("analysis flow")},
        Json{{"heroVariant", "intro"},
             {"tabsVariant", "stepper"},
             {"footerVariant", "stickyActions"}},
        Json{
            {"hero", "step intro"}, {"steps", "step navigator"}, {"footer", "primary action rail"}},
        [](const QString& t, const QString& d, const Json&) {
            const Json spaced{{"spacing", 12}};
            return templateNode(
                "layout.wizard", "pageShell", titled(t, d),
                {templateNode("layout.wizard.hero", "hero", titled(t, d)),
                 templateTabs("layout.wizard.steps",
                              {templateTab("步骤 1",
                                           templateNode("layout.wizard.step1", "vertical", spaced)),
                               templateTab("步骤 2",
                                           templateNode("layout.wizard.step2", "vertical", spaced)),
                               templateTab("步骤 3", templateNode("layout.wizard.step3", "vertical",
                                                                  spaced))}),
                 templateNode("layout.wizard.footer", "stickyFooter")});
        });
}

ScenarioLayoutTemplateDefinition documentReaderTemplate() {
    return templateOf(
        "document-reader", "Document Reader", "文档阅读、目录与批注联动。", "document-viewer",
        "fixed", true, Json{{"tocWidth", 280}}, "reading surface with toc and notes panes",
        {QStringLiteral("document review"), QStringLiteral("spec reading"),
         QStringLiteral("annotation")},
        Json{{"leftPane", "toc"}, {"centerPane", "reader"}, {"rightPane", "notes"}},
        Json{{"toc", "table of contents"}, {"body", "reading pane"}, {"notes", "annotation pane"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.document.reader", "split", horizontalSplit({1, 2, 1}),
                {templateNode("layout.document.reader.toc", "surface", titledAs("目录")),
                 templateNode("layout.document.reader.body", "pageShell", titled(t, d),
                              {templateNode("layout.document.reader.body.content", "scrollArea",
                                            expanded())}),
                 templateNode("layout.document.reader.notes", "surface", titledAs("批注"))});
        });
}

ScenarioLayoutTemplateDefinition reviewConsoleTemplate() {
    return templateOf(
        "review-console", "Review Console", "审查、调试和差异比对。", "review-console", "fixed",
        true, Json::object(), "review workspace with validation and diff focus",
        {QStringLiteral("audit"), QStringLiteral("validation"), QStringLiteral("debug review")},
        Json{{"heroVariant", "statusSummary"}, {"detailVariant", "auditStream"}},
        Json{{"hero", "summary anchor"},
             {"summary", "review summary"},
             {"detail", "validation and diff detail"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.review.console", "pageShell", titled(t, d),
                {templateNode("layout.review.console.hero", "hero", titled(t, d)),
                 templateNode("layout.review.console.summary", "surface", titledAs("审查结论")),
                 templateNode("layout.review.console.detail", "scrollArea", expanded())});
        });
}

ScenarioLayoutTemplateDefinition searchResultsTemplate() {
    return templateOf(
        "search-results", "Search Results", "搜索、筛选、列表和详情预览。", "search-results",
        "fixed", false, Json{{"resultWidth", 360}},
        "search flow with filter list and detail preview",
        {QStringLiteral("search browsing"), QStringLiteral("catalog review"),
         QStringLiteral("lookup")},
        Json{{"headerVariant", "queryBar"},
             {"bodyVariant", "resultsSplit"},
             {"detailVariant", "previewPanel"}},
        Json{{"hero", "query and filters anchor"}, {"main", "results and detail split"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.search.results", "pageShell", titled(t, d),
                {templateNode("layout.search.results.hero", "hero", titled(t, d)),
                 templateNode("layout.search.results.main", "split", horizontalSplit({1, 1}),
                              {templateNode("layout.search.results.list", "scrollArea", expanded()),
                               templateNode("layout.search.results.detail", "surface",
                                            titledAs("详情预览"))})});
        });
}

ScenarioLayoutTemplateDefinition masterDetailTemplate() {
    return templateOf(
        "master-detail", "Master Detail", "列表驱动的主从式页面。", "master-detail", "fixed", true,
        Json{{"masterWidth", 320}}, "master list with linked detail pane",
        {QStringLiteral("list browsing"), QStringLiteral("record inspection"),
         QStringLiteral("selection detail")},
        Json{{"masterPane", "list"}, {"detailPane", "detail"}},
        Json{{"master", "list pane"}, {"detail", "detail pane"}},
        [](const QString& t, const QString& d, const Json&) {
            return templateNode(
                "layout.master.detail", "split", horizontalSplit({1, 2}),
                {templateNode("layout.master.detail.master", "scrollArea", expanded()),
                 templateNode("layout.master.detail.detail", "pageShell", titled(t, d))});
        });
}

}  // namespace

Json ScenarioLayoutTemplateDefinition::createDocument(const QString& description,
                                                      const Json& layoutOptions,
                                                      const QString& title) const {
    Json options = defaultLayoutOptions;
    if (layoutOptions.is_object()) {
        for (auto it = layoutOptions.begin(); it != layoutOptions.end(); ++it)
            options[it.key()] = it.value();
    }
    Json document = documentBuilder(title, description, options);
    applyTemplateMetadata(document, *this);
    return document;
}

Json ScenarioLayoutTemplateDefinition::toJson() const {
    return Json{{"id", id},
                {"title", title},
                {"description", description},
                {"archetype", archetype},
                {"templateMode", templateMode},
                {"visualIntent", visualIntent},
                {"bestFor", textListJson(bestFor)},
                {"designDefaults", designDefaults},
                {"slotRoles", slotRoles},
                {"viewport", viewport},
                {"recommended", recommended},
                {"defaultLayoutOptions", defaultLayoutOptions},
                {"constraints",
                 ScenarioLayoutTemplateRegistry::constraintsForArchetype(archetype).toJson()}};
}

const QList<ScenarioLayoutTemplateDefinition>& ScenarioLayoutTemplateRegistry::definitions() {
    static const QList<ScenarioLayoutTemplateDefinition> table{scaffoldTemplate(),
                                                               splitLeftRightTemplate(),
                                                               splitLeftCenterRightTemplate(),
                                                               fixedAsrBottomTemplate(),
                                                               chatLeftWorkspaceRightTemplate(),
                                                               topTabsTemplate(),
                                                               bottomTabsTemplate(),
                                                               dashboardTemplate(),
                                                               wizardTemplate(),
                                                               documentReaderTemplate(),
                                                               reviewConsoleTemplate(),
                                                               searchResultsTemplate(),
                                                               masterDetailTemplate()};
    return table;
}

const ScenarioLayoutTemplateDefinition* ScenarioLayoutTemplateRegistry::find(const QString& id) {
    static const QHash<QString, const ScenarioLayoutTemplateDefinition*> index = [] {
        QHash<QString, const ScenarioLayoutTemplateDefinition*> byId;
        for (const ScenarioLayoutTemplateDefinition& definition : definitions())
            byId.insert(definition.id, &definition);
        return byId;
    }();
    const QString key = id.trimmed();
    return key.isEmpty() ? nullptr : index.value(key, nullptr);
}

std::optional<Json> ScenarioLayoutTemplateRegistry::buildDocument(const QString& id,
                                                                  const QString& description,
                                                                  const Json& layoutOptions,
                                                                  const QString& title) {
    const ScenarioLayoutTemplateDefinition* definition = find(id);
    if (!definition) return std::nullopt;
    return definition->createDocument(description, layoutOptions, title);
}

const ScenarioLayoutTemplateConstraints* ScenarioLayoutTemplateRegistry::constraintsFor(
    const QString& id) {
    const ScenarioLayoutTemplateDefinition* definition = find(id);
    return definition ? &constraintsForArchetype(definition->archetype) : nullptr;
}

std::optional<QString> ScenarioLayoutTemplateRegistry::_stringOf(const Json* value) {
    const std::optional<QString> text = asTextForm(value);
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

Json ScenarioLayoutTemplateRegistry::_mapOf(const Json* value) {
    return value && value->is_object() ? *value : Json::object();
}

Json ScenarioLayoutTemplateRegistry::_asList(const Json* value) {
    return value && value->is_array() ? *value : Json::array();
}

}  // namespace velmora
