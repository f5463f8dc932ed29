#pragma once

#include <QString>
#include <memory>

#include "devserver/fixtures/demo_scenario_package.h"
#include "framework/platform/service_locator.h"
#include "support/auth_store_fixture.h"

namespace velmora {
class AgentExecutionStore;
class MessageStore;
class ResourceRegistry;
class ToolManager;
class WorkspaceStore;
}  // namespace velmora

namespace creative_testing {

using Variant = devserver::CreativeBenchScenarioPackage::Variant;

// The card-workflow bench's launch road for real: the demo account logged in through the
// stand-in, the account's folders and database below a fresh HOME, the global agent stores in a
// locator of the test's own, and a resource registry over the path service.
class CreativeLaunchTest : public testing_support::AuthStoreTest {
protected:
    CreativeLaunchTest();
    ~CreativeLaunchTest() override;
    void SetUp() override;
    void TearDown() override;

    // Logs in and opens the account database as the post-login step does; the account id.
    QString loginAccount();
    // Installs the stand-in's seeded release for the edition (the creative-bench package with
    // it) through the harness sync.
    void syncSeededRelease();
    // Writes a variant of the package below the system scenarios (or the account's).
    void installVariant(Variant variant, bool intoAccount = false);
    // Preloads the registry for the logged-in account and the demo tenant.
    void preloadRegistry();
    QString systemScenariosDir() const;

    framework::ServiceLocator locator;
    std::shared_ptr<velmora::WorkspaceStore> workspaceStore;
    std::shared_ptr<velmora::ToolManager> tools;
    std::shared_ptr<velmora::AgentExecutionStore> execution;
    std::shared_ptr<velmora::MessageStore> messages;
    std::unique_ptr<velmora::ResourceRegistry> registry;

private:
    QTemporaryDir _home;
    QByteArray _savedHome;
};

}  // namespace creative_testing
