#include "velmora/core/scenario/models/scenario_ui_document.h"

#include <gtest/gtest.h>

#include <QSet>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;
using velmora::ScenarioUiDocumentMode;
using velmora::ScenarioUiFieldType;
using velmora::ScenarioUiKind;

ScenarioUiDocument readDocument(const char* text) {
    return ScenarioUiDocument::fromJson(Json::parse(text));
}

QStringList documentIdsOf(const QList<Json>& maps) {
    QStringList ids;
    for (const Json& map : maps) ids.append(QString::fromStdString(map.value("id", "?")));
    return ids;
}

// `levels` lists nested in one another below the document's "layout".
Json nestedDocument(int levels) {
    Json inner = Json::array();
    for (int i = 1; i < levels; ++i) inner = Json::array({std::move(inner)});
    return Json{{"kind", "scenarioApp"}, {"layout", std::move(inner)}};
}

TEST(ScenarioUiDocumentTest, OutsideTreesAreBoundedInDepthAndSize) {
    // The document map is the first level.
    EXPECT_NO_THROW(ScenarioUiDocument::fromJson(nestedDocument(127)));
    EXPECT_THROW(ScenarioUiDocument::fromJson(nestedDocument(128)), framework::JsonFormatError);

    const auto withMaps = [](int count) {
        Json components = Json::array();
        for (int i = 0; i < count; ++i) components.push_back(Json::object());
        return Json{{"kind", "scenarioApp"}, {"components", std::move(components)}};
    };
    // The document and the list count too.
    EXPECT_NO_THROW(ScenarioUiDocument::fromJson(withMaps(19'998)));
    EXPECT_THROW(ScenarioUiDocument::fromJson(withMaps(19'999)), framework::JsonFormatError);
}

TEST(ScenarioUiDocumentTest, ModeAndValidationAreDecidedWhenRead) {
    const auto nonMap = ScenarioUiDocument::fromJson(Json::array({1}));
    EXPECT_EQ(nonMap.mode(), ScenarioUiDocumentMode::legacy);
    EXPECT_EQ(nonMap.json(), Json::object());

    const auto legacy = readDocument(R"({"kind": "form", "layout": {"type": "stack",
        "children": [{}, {}]}, "title": " 随访 "})");
    EXPECT_EQ(legacy.mode(), ScenarioUiDocumentMode::legacy);
    EXPECT_TRUE(legacy.validation().errors.isEmpty());
    EXPECT_FALSE(legacy.hasBlockingValidationErrors());
    EXPECT_EQ(legacy.title(), QStringLiteral("随访"));
    EXPECT_EQ(legacy.documentKind(), QStringLiteral("form"));

    const auto blocked = readDocument(R"({"kind": "scenarioApp"})");
    EXPECT_EQ(blocked.mode(), ScenarioUiDocumentMode::app);
    EXPECT_TRUE(blocked.hasBlockingValidationErrors());
    // A copy shares the decoded form.
    const ScenarioUiDocument copy = blocked;
    EXPECT_EQ(&copy.validation(), &blocked.validation());
}

TEST(ScenarioUiDocumentTest, TheComponentIndexFollowsTheNestingKeysAndTheLastIdWins) {
    const auto document = readDocument(R"({
        "schemaVersion": "1.0",
        "layout": {"id": "dup", "type": "card", "children": [{"id": "untyped", "children": [
            {"key": "nested", "type": "text"}]}]},
        "components": [{"id": "dup", "type": "text", "from": "components"}],
        "screens": [{"id": "main", "type": "screen", "regions": {
            "footer": [{"id": "in-region", "type": "text"}],
            "children": [{"id": "dup", "type": "button", "from": "screens"}]}}]})");
    const auto& index = document.componentIndex();
    EXPECT_EQ(QSet<QString>(index.keyBegin(), index.keyEnd()),
              (QSet<QString>{"dup", "nested", "main"}));
    ASSERT_NE(document.resolveComponent(QStringLiteral("dup")), nullptr);
    EXPECT_EQ((*document.resolveComponent(QStringLiteral("dup")))["from"], "screens");
    EXPECT_EQ(document.resolveComponent(QStringLiteral("in-region")), nullptr);
    EXPECT_EQ(&document.componentIndex(), &index);
}

TEST(ScenarioUiDocumentTest, ActionsAndFieldsAreCollectedOnceInWalkOrder) {
    const auto document = readDocument(R"({
        "schemaVersion": "1.0",
        "actions": [{"id": "top"}],
        "fields": [{"key": "topField"}],
        "layout": {"actions": [{"id": "a", "label": "A"}, "skipped"], "children": [
            {"id": "n", "type": "number", "label": "数量"},
            {"label": "no binding"}]},
        "screens": [{"actions": [{"id": "a", "label": "A"}, {"label": "A", "id": "a"}],
            "regions": {"footer": [{"key": "hidden"}]}}]})");
    EXPECT_EQ(documentIdsOf(document.collectActions()), (QStringList{"top", "a", "a"}));
    // The same text, whether a number was stored signed or unsigned, is one map.
    Json signedOne{{"id", "n"}, {"count", qint64(1)}};
    Json unsignedOne{{"id", "n"}, {"count", quint64(1)}};
    const auto numbers = ScenarioUiDocument::fromJson(Json{
        {"actions", Json::array({signedOne, unsignedOne, Json{{"id", "n"}, {"count", 1.0}}})}});
    EXPECT_EQ(numbers.collectActions().size(), 2);
    EXPECT_EQ(documentIdsOf(document.collectFields()), (QStringList{"n", "?"}));
    EXPECT_EQ(document.collectFields().last()["key"], "topField");

    const auto spec = document.previewSpec();
    ASSERT_EQ(spec.fields.size(), 2);
    EXPECT_EQ(spec.fields[0].key, QStringLiteral("value"));
    EXPECT_EQ(spec.fields[0].type, ScenarioUiFieldType::number);
    EXPECT_EQ(spec.fields[0].label, QStringLiteral("数量"));
    EXPECT_EQ(spec.actions.size(), 3);
}

TEST(ScenarioUiDocumentTest, ThePreviewOfAnAppDocumentReadsItsLayoutTolerantly) {
    struct Case {
        const char* layout;
        ScenarioUiKind kind;
        bool compact;
    };
    const Case cases[] = {
        {R"({"kind": "panel", "children": [{"key": "f"}], "compact": "TRUE "})",
         ScenarioUiKind::form, true},
        {R"({"type": " Table ", "compact": 1})", ScenarioUiKind::table, false},
        {R"({"renderer": "markdown", "compact": "no"})", ScenarioUiKind::markdown, false},
        {R"({"type": "split", "compact": false})", ScenarioUiKind::panel, false},
    };
    for (const Case& c : cases) {
        Json document{{"schemaVersion", "1.0"}, {"layout", Json::parse(c.layout)}};
        const auto spec = ScenarioUiDocument::fromJson(document).previewSpec();
        EXPECT_EQ(spec.kind, c.kind) << c.layout;
        EXPECT_EQ(spec.compact, c.compact) << c.layout;
    }
}

TEST(ScenarioUiDocumentTest, ThePreviewCarriesStyleTextsAndDocumentMetadata) {
    const auto document = readDocument(R"({
        "schemaVersion": 1, "kind": "scenarioApp", "title": " 随访 ", "description": "说明",
        "entry": "main", "layoutPreset": "dashboard", "layoutOptions": {},
        "theme": {"preset": "clinic", "density": "compact"}, "variants": {"card": "flat"},
        "bindings": {"data": " state.data "}, "capabilities": {"upload": true},
        "metadata": {"screenCount": 9, "owner": "x"},
        "layout": {"type": "pageShell", "widget": " kpi ", "subtitle": " 副标题 ",
            "theme": {"accent": "teal"}, "layoutOptions": {"gap": 4}, "showRawJson": "true"},
        "screens": [{"id": "main"}, "skipped"]})");
    const auto spec = document.previewSpec();
    EXPECT_EQ(spec.renderer, QStringLiteral("kpi"));
    EXPECT_EQ(spec.title, QStringLiteral("随访"));
    EXPECT_EQ(spec.subtitle, QStringLiteral("副标题"));
    EXPECT_EQ(spec.dataPath, QStringLiteral("state.data"));
    EXPECT_TRUE(spec.showRawJson);
    // The layout's own theme wins over the document's.
    EXPECT_EQ(spec.style.accent, QStringLiteral("teal"));
    EXPECT_EQ(spec.style.preset, std::nullopt);
    EXPECT_EQ(spec.style.variants.value(QStringLiteral("card")), QStringLiteral("flat"));
    EXPECT_EQ(spec.style.metadata.dump(),
              R"({"schemaVersion":"1","documentKind":"scenarioApp","entry":"main",)"
              R"("capabilities":{"upload":true}})");
    EXPECT_EQ(spec.metadata.dump(),
              R"({"screenCount":1,"owner":"x","schemaVersion":"1","documentKind":"scenarioApp",)"
              R"("entry":"main","layoutPreset":"dashboard","layoutOptions":{"gap":4},)"
              R"("bindings":{"data":" state.data "},"capabilities":{"upload":true},)"
              R"("theme":{"preset":"clinic","density":"compact"},"variants":{"card":"flat"},)"
              R"("componentCount":0})");
}

TEST(ScenarioUiDocumentTest, ALegacyPreviewIsTheStrictFlatSpec) {
    EXPECT_EQ(readDocument(R"({"kind": "card", "title": "卡片"})").previewSpec().kind,
              ScenarioUiKind::card);
    EXPECT_THROW(readDocument(R"({"kind": "card", "compact": "yes"})").previewSpec(),
                 framework::JsonTypeError);
}

TEST(ScenarioUiDocumentTest, TheModuleBindingFallsBackToTheModuleMap) {
    EXPECT_EQ(readDocument(R"({"module": {"id": " "}})").typedModuleBinding(), std::nullopt);
    const auto document = readDocument(R"({"moduleBinding": {}, "module": {"id": "free-chat"}})");
    EXPECT_EQ(document.moduleBinding(), (Json{{"id", "free-chat"}}));
    ASSERT_TRUE(document.typedModuleBinding());
    EXPECT_EQ(document.typedModuleBinding()->moduleId, QStringLiteral("free-chat"));
}

TEST(ScenarioUiDocumentTest, TheRuntimeDocumentIsCompiledOnceAndShared) {
    const Json stored{{"kind", "scenarioApp"}, {"layoutPreset", "top-tabs"}, {"title", "标签"}};
    const auto document = ScenarioUiDocument::fromJson(stored);
    const auto runtime = document.runtimeDocument();
    EXPECT_EQ(runtime, document.runtimeDocument());
    EXPECT_EQ(runtime, ScenarioUiDocument(document).runtimeDocument());
    EXPECT_EQ(runtime->json(),
              velmora::ScenarioLayoutTemplateRegistry::compileRuntimeDocument(stored));
    EXPECT_EQ(&document.runtimeJson(), &runtime->json());
    EXPECT_EQ(runtime->mode(), ScenarioUiDocumentMode::app);
    EXPECT_EQ(runtime->screens().size(), 1);
    EXPECT_FALSE(runtime->hasBlockingValidationErrors());
    EXPECT_EQ(document.json(), stored);

    // A document that compiles to itself shares its JSON and findings with its runtime form.
    const auto authored = ScenarioUiDocument::fromJson(runtime->json());
    EXPECT_EQ(&authored.runtimeDocument()->json(), &authored.json());
    EXPECT_EQ(authored.runtimeDocument()->validation(), authored.validation());
}

}  // namespace
