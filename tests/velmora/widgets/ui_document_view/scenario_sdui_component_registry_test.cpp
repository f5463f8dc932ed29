#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>
#include <QTextDocumentFragment>
#include <QWidget>

#include "framework/core/json/json_text_form.h"
#include "support/log_capture.h"
#include "support/print_to.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_bindings.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_context.h"

namespace {

using framework::Json;
using velmora::ScenarioSduiComponentContext;
using Registry = velmora::ScenarioSduiComponentRegistry;

// The type names as written, in the table's order of builders.
const QStringList kTypeNames = {"layout",
                                "panel",
                                "card",
                                "detail",
                                "container",
                                "group",
                                "table",
                                "custom",
                                "builtin.assessment_panel",
                                "builtin.report_interpretation_panel",
                                "builtin.inquiry_workbench_panel",
                                "builtin.document_workbench_panel",
                                "builtin.record_pipeline_panel",
                                "builtin.mdt_orchestrator_panel",
                                "builtin.business_artifact_panel",
                                "builtin.asset_import_panel",
                                "header",
                                "pageShell",
                                "page-shell",
                                "section",
                                "assessment.report",
                                "clinical.transcriptPanel",
                                "report.section",
                                "surface",
                                "empty.guided",
                                "success.summary",
                                "media.imageCapture",
                                "media.fileCapture",
                                "media.analysisStatus",
                                "clinical.asrWorkbench",
                                "screen",
                                "region",
                                "stickyFooter",
                                "sticky-footer",
                                "toolbar",
                                "workflow.primaryActionBar",
                                "hero",
                                "assessment.intro",
                                "report.heroSummary",
                                "listItem",
                                "list-item",
                                "spacer",
                                "space",
                                "gap",
                                "horizontal-spacer",
                                "vertical-spacer",
                                "divider",
                                "separator",
                                "hr",
                                "vertical-divider",
                                "v-divider",
                                "divider-vertical",
                                "placeholder",
                                "unknown",
                                "componentRef",
                                "component-ref",
                                "text",
                                "textarea",
                                "markdown",
                                "json",
                                "button",
                                "button-group",
                                "form",
                                "number",
                                "checkbox",
                                "checkbox-group",
                                "multiselect",
                                "multi-select",
                                "stack",
                                "scrollArea",
                                "vertical",
                                "horizontal",
                                "image",
                                "image-upload",
                                "image-preview",
                                "tabs",
                                "split",
                                "grid",
                                "select",
                                "segmented",
                                "markdownList",
                                "tagList",
                                "checklist",
                                "status.progress",
                                "assessment.progress",
                                "report.evidenceList",
                                "asrRecorder",
                                "upload",
                                "progress",
                                "list",
                                "clinical.hintFeed",
                                "search.resultList",
                                "dashboard.metricGrid",
                                "review.diffPanel",
                                "preview",
                                "alert",
                                "notice.semantic",
                                "assessment.disclaimer",
                                "clinical.riskAlert",
                                "document",
                                "structured_result_card"};

TEST(ComponentRegistryTest, TableHoldsEveryNameAndItsNormalisedKey) {
    ASSERT_EQ(kTypeNames.size(), 101);
    QSet<QString> expected(kTypeNames.begin(), kTypeNames.end());
    for (const QString& name : kTypeNames)
        expected.insert(velmora::ScenarioDomainComponentRegistry::_normalizedTypeKey(name));
    const QList<QString> keys = Registry::typeKeys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), expected);
    EXPECT_EQ(expected.size(), 140);
    EXPECT_EQ(expected.size() - kTypeNames.size(), 39);
    for (const QString& name : kTypeNames)
        EXPECT_TRUE(Registry::supports(name)) << name.toStdString();
}

TEST(ComponentRegistryTest, SupportsMatchesKeysAsWrittenOnly) {
    const struct {
        QString type;
        bool supported;
    } cases[] = {
        {" text ", true},
        {"pageshell", true},
        {"Page_Shell", false},
        {"report.herosummary", true},
        {"REPORT.heroSummary", false},
        {"nothing", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Registry::supports(c.type), c.supported) << c.type.toStdString();
}

class RegistryBuildTest : public ::testing::Test {
protected:
    QWidget* build(const Json& node, std::optional<QString> mode = std::nullopt) {
        document =
            std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
                Json{{"kind", "app"}, {"components", components}}));
        render.document = document;
        render.previewMode = std::move(mode);
        const ScenarioSduiComponentContext context(node, document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        return Registry::buildComponent(&host, context);
    }
    QWidget* buildValueOf(const Json& value, std::optional<QString> mode) {
        build(Json{{"type", "spacer"}}, mode);
        const ScenarioSduiComponentContext context(Json::object(), document->componentIndex(), 0,
                                                   QStringLiteral("$.layout"), render);
        return Registry::buildValue(&host, context, value, QStringLiteral("$.layout.value"));
    }
    // The placeholder box: the one holding its type line directly.
    static bool isPlaceholder(QWidget* w) {
        return w->findChild<QLabel*>("scenarioPlaceholderType", Qt::FindDirectChildrenOnly);
    }
    // The object names of the widgets below `root`, in creation order.
    static QStringList names(QWidget* root) {
        QStringList found;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty()) found << w->objectName();
        }
        if (!root->objectName().isEmpty()) found.prepend(root->objectName());
        return found;
    }
    // The shown text of the labels below `root`, rich text as plain text.
    static QStringList texts(QWidget* root) {
        QStringList found;
        const auto shown = [](QLabel* label) {
            return label->textFormat() == Qt::RichText
                       ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                       : label->text();
        };
        if (auto* label = qobject_cast<QLabel*>(root)) found << shown(label);
        for (QLabel* label : root->findChildren<QLabel*>()) found << shown(label);
        return found;
    }

    Json components = Json::array();
    QWidget host;
    velmora::ScenarioUiRenderContext render;
    std::shared_ptr<velmora::ScenarioUiDocument> document;
};

TEST_F(RegistryBuildTest, TypesFindTheirBuildersThroughTheNormalisedKey) {
    const QString product = QStringLiteral("productPreview");
    // A mixed-case type with an underscore or dots reaches its builder; an unknown one the
    // placeholder, which names the type; a node without type is a panel.
    EXPECT_FALSE(names(build(Json{{"type", "Page_Shell"}, {"children", Json::array()}}, product))
                     .contains("scenarioPlaceholderType"));
    EXPECT_FALSE(names(build(Json{{"type", "REPORT.HeroSummary"}}, product))
                     .contains("scenarioPlaceholderType"));
    QWidget* unknown = build(Json{{"type", "no-such-type"}});
    EXPECT_TRUE(isPlaceholder(unknown));
    EXPECT_EQ(unknown->objectName(), "$.layout");
    EXPECT_TRUE(texts(unknown).contains("Unknown component: no-such-type"));
    QWidget* untyped = build(Json{{"title", "标题"}});
    EXPECT_FALSE(isPlaceholder(untyped));
    EXPECT_TRUE(texts(untyped).contains("标题"));
    EXPECT_EQ(untyped->property("scenarioPath").toString(), "$.layout");
}

TEST_F(RegistryBuildTest, HiddenNodeBuildsAnEmptyBox) {
    QWidget* hidden = build(Json{{"type", "text"}, {"text", "秘密"}, {"showIf", "ui.never"}});
    EXPECT_EQ(hidden->size(), QSize(0, 0));
    EXPECT_TRUE(texts(hidden).isEmpty());
}

TEST_F(RegistryBuildTest, ValuesShowAsComponentsJsonBlocksOrText) {
    components = Json::array({{{"id", "badge"}, {"type", "text"}, {"text", "新"}}});
    const QString product = QStringLiteral("productPreview");
    const struct {
        Json value;
        std::optional<QString> mode;
        QString shows;  // an object name or a text
    } cases[] = {
        {Json{{"a", 1}}, std::nullopt, "scenarioJsonBlock"},
        {Json{{"a", 1}}, product, "scenarioJsonBlock"},
        // Only a "type" naming a registered builder: a JSON block in the workbench view.
        {Json{{"type", "divider"}}, std::nullopt, "scenarioJsonBlock"},
        // Built as a component, named by its place.
        {Json{{"type", "divider"}}, product, "$.layout.value"},
        {Json::array({"badge", "badge"}), product, "新"},
        {Json(true), product, "true"},
        {Json(3), product, "3"},
        {Json("form.name"), product, "form.name"},
    };
    for (const auto& c : cases) {
        QWidget* view = buildValueOf(c.value, c.mode);
        const QStringList shown = names(view) + texts(view);
        EXPECT_TRUE(shown.contains(c.shows))
            << c.value.dump() << " " << shown.join(u'|').toStdString();
    }
    QWidget* list =
        build(Json{{"type", "section"}, {"value", Json::array({"badge", "badge"})}}, product);
    EXPECT_EQ(texts(list).count("新"), 2);
}

TEST_F(RegistryBuildTest, ReferenceCyclesDrawThePlaceholderOfTheRepeatedNode) {
    components = Json::array({
        {{"id", "a"}, {"type", "section"}, {"title", "甲"}, {"value", "b"}},
        {{"id", "b"}, {"type", "componentRef"}, {"ref", "a"}},
        {{"id", "self"}, {"type", "componentRef"}, {"ref", "self"}},
    });
    // The cut node shows its own type and JSON, once, where the cycle closes.
    const struct {
        const char* start;
        const char* type;
        const char* id;
    } cases[] = {{"a", "Unknown component: section", "\"a\""},
                 {"self", "Unknown component: componentRef", "\"self\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        QWidget* view = build(Json{{"type", "componentRef"}, {"ref", c.start}});
        QList<QWidget*> placeholders;
        for (QWidget* w : view->findChildren<QWidget*>())
            if (isPlaceholder(w)) placeholders << w;
        if (isPlaceholder(view)) placeholders.prepend(view);
        ASSERT_EQ(placeholders.size(), 1);
        const QStringList shown = texts(placeholders[0]);
        EXPECT_TRUE(shown.contains(c.type)) << shown.join(u'|').toStdString();
        EXPECT_TRUE(shown.join(u'|').contains(c.id)) << shown.join(u'|').toStdString();
    }
    EXPECT_TRUE(texts(build(Json{{"type", "componentRef"}, {"ref", "missing"}}))
                    .contains("未能解析 componentRef: missing"));
}

// A repeated component with children is cut once: its placeholder does not build the children
// again, which would enter the cycle anew at every level (and twice per level here).
TEST_F(RegistryBuildTest, ReferenceCycleThroughChildrenIsCutWhereItCloses) {
    components =
        Json::array({{{"id", "loop"},
                      {"type", "section"},
                      {"title", "环"},
                      {"children", Json::array({{{"type", "componentRef"}, {"ref", "loop"}},
                                                {{"type", "componentRef"}, {"ref", "loop"}}})}}});
    QWidget* view = build(Json{{"type", "componentRef"}, {"ref", "loop"}});
    QList<QWidget*> placeholders;
    for (QWidget* w : view->findChildren<QWidget*>())
        if (isPlaceholder(w)) placeholders << w;
    ASSERT_EQ(placeholders.size(), 2);
    for (QWidget* placeholder : placeholders) {
        EXPECT_TRUE(texts(placeholder).contains("Unknown component: section"));
        EXPECT_TRUE(texts(placeholder).join(u'|').contains("\"loop\""));
    }
}

TEST_F(RegistryBuildTest, PlaceholderNamesTheTypeShowsTitleLineJsonAndBuildsChildren) {
    const struct {
        Json node;
        QString line;
        int builtChildren;
    } cases[] = {
        {Json{{"type", "badge"}, {"title", "B"}}, "B", 0},
        {Json{{"type", "badge"}, {"title", "B"}, {"description", "说明"}}, "B · 说明", 0},
        {Json{{"type", "badge"}}, "badge", 0},
        {Json{{"type", "no-such"},
              {"title", "T"},
              {"children", Json::array({{{"type", "text"}, {"text", "一"}},
                                        {{"type", "text"}, {"text", "二"}}})}},
         "T", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.dump());
        QWidget* view = build(c.node);
        ASSERT_TRUE(isPlaceholder(view));
        const QString type = framework::json::textForm(c.node.at("type"));
        EXPECT_EQ(view->findChild<QLabel*>("scenarioPlaceholderType")->text(),
                  "Unknown component: " + type);
        EXPECT_EQ(view->findChild<QLabel*>("scenarioPlaceholderLine")->text(), c.line);
        auto* json = view->findChild<QLabel*>("scenarioPlaceholderJson");
        EXPECT_TRUE(json->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(texts(json).join(QString()), velmora::ScenarioSduiBindings::_jsonEncode(c.node));
        const QStringList shown = texts(view);
        EXPECT_EQ(shown.count("一") + shown.count("二"), c.builtChildren);
    }
}

TEST_F(RegistryBuildTest, NodesBelowTheDepthCapShowAsOnePlaceholderWithTheirJson) {
    // A chain of panels twice as deep as the cap, the innermost holding a text.
    Json node = {{"type", "text"}, {"text", "最深处"}};
    for (int i = 0; i < 2 * Registry::kMaxNodeDepth; ++i)
        node = Json{{"type", "panel"}, {"children", Json::array({node})}};
    // The workbench shows the cut JSON; a product view a sentence, the JSON going to the log.
    for (const bool workbench : {true, false}) {
        SCOPED_TRACE(workbench);
        testing_support::LogCapture log;
        QWidget* view = build(
            node, workbench ? QStringLiteral("debugPreview") : QStringLiteral("productPreview"));
        QList<QWidget*> placeholders;
        for (QWidget* w : view->findChildren<QWidget*>())
            if (isPlaceholder(w)) placeholders << w;
        ASSERT_EQ(placeholders.size(), 1);
        EXPECT_EQ(texts(placeholders[0]).join(u'|').contains("最深处"), workbench);
        EXPECT_FALSE(texts(view).contains("最深处")) << "the deep text is never shown as text";
        EXPECT_EQ(log.contains(QStringLiteral("最深处")), !workbench);
    }
}

TEST_F(RegistryBuildTest, OneBuildStopsExpandingAtTheNodeLimit) {
    Json children = Json::array();
    for (int i = 0; i < Registry::kMaxBuiltNodes + 2; ++i) children.push_back({{"type", "hr"}});
    QWidget* view =
        build(Json{{"type", "panel"}, {"children", children}}, QStringLiteral("productPreview"));
    // The panel itself is the first node.
    EXPECT_EQ(texts(view).count("未能解析 componentRef"), 3);
}

}  // namespace
