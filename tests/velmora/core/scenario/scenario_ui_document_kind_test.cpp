#include <gtest/gtest.h>

#include "framework/core/json/json.h"
#include "velmora/core/scenario/layout/scenario_layout_template_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"

namespace {

using framework::Json;
using velmora::ScenarioUiDocument;

TEST(ScenarioUiDocumentKindTest, AppDocumentsAreToldFromLegacySpecs) {
    struct Case {
        const char* document;
        bool app;
    };
    const Case cases[] = {
        {R"({"kind": "scenarioApp"})", true},
        {R"({"kind": "App"})", false},
        {R"({"kind": "App", "schemaVersion": "1.0", "components": []})", true},
        {R"({"kind": " app "})", true},
        {R"({"kind": "  ", "type": "app"})", true},
        {R"({"type": "app"})", true},
        {R"({"kind": "form", "type": "app"})", false},
        {R"({"schemaVersion": "1.0", "layout": null})", true},
        {R"({"schemaVersion": 2, "screens": "not a list"})", true},
        {R"({"schemaVersion": "1.0", "fields": []})", false},
        {R"({"screens": [], "layout": {}})", false},
        {R"({"schemaVersion": null, "layout": {}})", false},
        {R"({})", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScenarioUiDocument::isAppDocument(Json::parse(c.document)), c.app) << c.document;
    }
}

TEST(ScenarioUiDocumentKindTest, ModuleBindingsNeedAModuleIdAndBindOnlyFixedModules) {
    struct Case {
        const char* document;
        const char* moduleId;  // nullptr: no binding
        bool bound;
    };
    const Case cases[] = {
        {R"({"module": {"id": "  "}})", nullptr, false},
        {R"({"module": "free-chat"})", nullptr, false},
        {R"({"moduleBinding": {}, "module": {"id": "free-chat"}})", "free-chat", true},
        {R"({"moduleBinding": {"moduleId": "intake"}, "module": {"id": "free-chat"}})", "intake",
         true},
        {R"({"moduleBinding": {"moduleId": "intake", "kind": "customModule"}})", "intake", false},
        // A mistyped lock flag makes the binding unreadable rather than the document.
        {R"({"moduleBinding": {"moduleId": "intake", "lockUi": "yes"}})", nullptr, false},
    };
    for (const Case& c : cases) {
        const Json document = Json::parse(c.document);
        const auto binding = ScenarioUiDocument::_moduleBindingForDocument(document);
        ASSERT_EQ(binding.has_value(), c.moduleId != nullptr) << c.document;
        if (binding) {
            EXPECT_EQ(binding->moduleId, QString::fromUtf8(c.moduleId));
        }
        EXPECT_EQ(ScenarioUiDocument::isModuleBoundDocument(document), c.bound) << c.document;
    }
}

TEST(ScenarioUiDocumentKindTest, MapReadersGiveAnEmptyMapForAnythingButAMap) {
    using Registry = velmora::ScenarioLayoutTemplateRegistry;
    for (const Json& value : {Json::array({1}), Json("text"), Json(nullptr), Json(3)}) {
        EXPECT_EQ(Registry::_mapOf(&value), Json::object()) << value.dump();
        EXPECT_EQ(Registry::_asList(&value), value.is_array() ? value : Json::array());
    }
    EXPECT_EQ(Registry::_mapOf(nullptr), Json::object());
    const Json map{{"a", Json{{"b", 1}}}};
    EXPECT_EQ(Registry::_mapOf(&map), map);
    const Json number = 7;
    const Json blank = " ";
    EXPECT_EQ(Registry::_stringOf(&number), QStringLiteral("7"));
    EXPECT_EQ(Registry::_stringOf(&blank), std::nullopt);
}

}  // namespace
