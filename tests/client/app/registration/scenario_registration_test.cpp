#include "client/app/registration/scenario_registration.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "client/app/app_fixture.h"
#include "velmora/core/path/unified_path_service.h"
#include "velmora/core/plugin/plugin_loader.h"
#include "velmora/core/registry/resource_registry.h"
#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/core/scenario/scenario_resolver.h"
#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

namespace {

using testing_support::runTask;

class ScenarioRegistrationTest : public testing_support::AppTest {};

TEST_F(ScenarioRegistrationTest, EachLookupResolvesOverTheRegistryRegisteredThen) {
    runTask(client::CompositionRoot::bootstrap({client::scenarioRegistration()}, {}));
    auto& locator = framework::getIt();
    velmora::VelmicScenario scenario;
    scenario.id = QStringLiteral("s");
    scenario.agentId = QStringLiteral("planner");

    const auto before = locator.get<velmora::ScenarioResolver>()->resolve(scenario, std::nullopt);
    EXPECT_FALSE(before.agent);
    EXPECT_EQ(before.errors, QList<QString>{"Scenario \"s\" references missing agent \"planner\""});

    auto registry = std::make_shared<velmora::ResourceRegistry>(
        velmora::UnifiedPathService::instance(), std::make_shared<velmora::PluginLoader>());
    velmora::VelmicAgent planner;
    planner.id = planner.name = QStringLiteral("planner");
    registry->registerRuntimeAgent(planner);
    locator.registerSingleton(registry);
    const auto after = locator.get<velmora::ScenarioResolver>()->resolve(scenario, std::nullopt);
    ASSERT_TRUE(after.agent);
    EXPECT_EQ(after.agent->id, QStringLiteral("planner"));
    EXPECT_NE(locator.get<velmora::ScenarioResolver>(), locator.get<velmora::ScenarioResolver>());
}

// The chat draws every scenario UI through the renderer registry: app documents as documents,
// flat UI records in their panel.
TEST_F(ScenarioRegistrationTest, RegistersTheRendererRegistryForTheChat) {
    runTask(client::CompositionRoot::bootstrap({client::scenarioRegistration()}, {}));
    auto& locator = framework::getIt();
    ASSERT_TRUE(locator.isRegistered<velmora::IScenarioUiRenderer>());
    velmora::ScenarioUiRenderContext context;
    context.document =
        std::make_shared<velmora::ScenarioUiDocument>(velmora::ScenarioUiDocument::fromJson(
            framework::Json{{"kind", "app"}, {"layoutPreset", "dashboard"}}));
    std::unique_ptr<QWidget> drawn(locator.get<velmora::IScenarioUiRenderer>()->build(context));
    ASSERT_NE(drawn, nullptr);
    EXPECT_STREQ(drawn->metaObject()->className(), "velmora::ScenarioSduiDocumentView");
    context.document = std::make_shared<velmora::ScenarioUiDocument>(
        velmora::ScenarioUiDocument::fromJson(framework::Json{{"renderer", "form"}}));
    context.spec = std::make_shared<velmora::ScenarioUiSpec>(context.document->previewSpec());
    std::unique_ptr<QWidget> flat(locator.get<velmora::IScenarioUiRenderer>()->build(context));
    ASSERT_NE(flat, nullptr);
    EXPECT_STREQ(flat->metaObject()->className(), "velmora::ScenarioUiPanel");
}

}  // namespace
